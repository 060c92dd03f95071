/*
 * Checks what tapping a single event row opens. A progress note is pushed on a phone, wrapped in
 * its own form-sheet navigation on a pad, and opens nothing without a navigation controller. An
 * image attachment opens the full-screen viewer from memory or from its best address, and every
 * other row opens nothing. Tests that loop over cases call start again, so each case begins with a
 * fresh store. A last test checks that two closures share one throttle through a LastRun box.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "EventTableFixture.h"
#include "conversation/EncounterViewController.h"
#include "records/ProgressNoteViewController.h"
#include "support/ui/TableDriver.h"
#include "uikit/viewer/ImageViewController.h"

namespace halvoran::conversation {
namespace event_table_selection_test {

using event_table_fixture::EventTableTest;

// An image attachment: a picture in memory, or addresses of the large rendition and of its own.
std::shared_ptr<const model::ImageAttachment> attachment(std::optional<std::string> large,
                                                         std::optional<std::string> own,
                                                         bool picture = false) {
  // Builds the attachment: a large rendition only when `large` is given, `own` stored as it is
  // even when absent, and a 4 by 4 clear image only when `picture` is set.
  auto image = std::make_shared<model::ImageAttachment>();
  if (large) {
    auto rendition = std::make_shared<model::Attachment>();
    rendition->url = large;
    image->large = rendition;
  }
  image->url = std::move(own);
  if (picture)
    image->image =
        std::make_shared<const ui::Image>(ui::Image::solidColor(ui::Color::clear(), {4, 4}));
  return image;
}

class EventTableSelectionTest : public EventTableTest {
 protected:
  // Shows `event` as the only row and taps it (row 0) or its separator (row 1).
  void tap(event_table_fixture::EventPtr event, std::size_t row = 0) {
    // The screen is opened on the first tap only; later taps reuse it.
    if (!screen) open();
    load({std::move(event)}, true);
    // Row 1 is the separator that follows the event's row.
    ui::test_support::tapRow(*screen->tableView(), {0, row});
    // Pumping runs the queued work, so any push or presentation has happened before the caller
    // checks.
    ui::test_support::pump();
  }
  std::shared_ptr<uikit::ImageViewController> viewer() const {
    return std::dynamic_pointer_cast<uikit::ImageViewController>(screen->presentedViewController());
  }
};

TEST_F(EventTableSelectionTest, AProgressNoteIsPushedOnAPhone) {
  const auto note = message(7, 0, model::StreamEventType::progressNote);
  tap(note);
  const auto shown = std::dynamic_pointer_cast<records::ProgressNoteViewController>(
      navigation->topViewController());
  ASSERT_NE(shown, nullptr);
  // The note is expected to be the same pointer, and the patient and plan name are expected to
  // come from the active stream in the store.
  EXPECT_EQ(shown->progressNote(), note);
  const auto stream = store->state()->activeStream->stream.value();
  EXPECT_EQ(shown->patient(), stream->patient);
  EXPECT_EQ(shown->plan(), stream->plan.name);
  EXPECT_EQ(navigation->presentedViewController(), nullptr);
}

TEST_F(EventTableSelectionTest, AProgressNoteComesUpAsAFormSheetInItsOwnNavigationOnAPad) {
  ui::test_support::setIdiom(ui::UserInterfaceIdiom::pad);
  tap(message(7, 0, model::StreamEventType::progressNote));
  const auto wrapper =
      std::dynamic_pointer_cast<ui::NavigationController>(navigation->presentedViewController());
  ASSERT_NE(wrapper, nullptr);
  EXPECT_EQ(wrapper->modalPresentationStyle(), ui::ModalPresentationStyle::formSheet);
  EXPECT_NE(
      std::dynamic_pointer_cast<records::ProgressNoteViewController>(wrapper->topViewController()),
      nullptr);
  EXPECT_EQ(navigation->modalPresentationStyle(), ui::ModalPresentationStyle::automatic)
      << "the conversation's own navigation keeps its style";
  // On the pad the note is not pushed: the conversation's navigation keeps the screen on top.
  EXPECT_EQ(navigation->topViewController(), screen);
}

TEST_F(EventTableSelectionTest, AProgressNoteNeedsANavigationController) {
  open(false);
  tap(message(7, 0, model::StreamEventType::progressNote));
  // open(false) leaves the screen as the window's root, so there is nothing to push onto, and
  // nothing may be presented instead.
  EXPECT_EQ(screen->presentedViewController(), nullptr);
  EXPECT_EQ(window->rootViewController(), screen);
}

TEST_F(EventTableSelectionTest, AMessagePictureOpensTheViewerFromMemoryOrItsBestAddress) {
  struct Case {
    const char* name;
    std::shared_ptr<const model::ImageAttachment> image;
    std::optional<std::string> loads;  // none: the picture in memory
  };
  // Order of preference: a picture in memory wins even when a large address exists, then the large
  // rendition's address beats the attachment's own, then the own address is used alone.
  const Case cases[] = {
      {"a picture", attachment("https://img.test/large.jpg", std::nullopt, true), std::nullopt},
      {"a large rendition", attachment("https://img.test/large.jpg", "https://img.test/own.jpg"),
       "https://img.test/large.jpg"},
      {"an address only", attachment(std::nullopt, "https://img.test/own.jpg"),
       "https://img.test/own.jpg"},
  };
  for (const auto& c : cases) {
    // Each case starts the store afresh and clears the loader log, so loads.back() is the address
    // this tap requested.
    start(opened("s1"));
    loader->clearLog();
    auto event = std::make_shared<model::StreamEvent>(*message(3));
    event->metadata = model::ImageAttachmentContent{c.image};
    tap(event);
    const auto shown = viewer();
    ASSERT_NE(shown, nullptr) << c.name;
    EXPECT_EQ(shown->modalPresentationStyle(), ui::ModalPresentationStyle::fullScreen);
    EXPECT_EQ(shown->accessibilityLabel(), "Full screen photo. Tap to dismiss");
    const auto loads = loader->entries(ui::test_support::FakeImageLoader::Entry::Kind::load);
    if (c.loads) {
      ASSERT_FALSE(loads.empty()) << c.name;
      EXPECT_EQ(loads.back().address, *c.loads) << c.name;
    } else {
      EXPECT_NE(shown->imageView()->image(), std::nullopt) << c.name;
    }
  }
}

TEST_F(EventTableSelectionTest, OtherRowsAndUnusableAddressesOpenNothing) {
  struct Case {
    const char* name;
    model::StreamEventType type;
    model::EventContent metadata;
    std::size_t row;
  };
  // Each case must leave the screen on top with nothing presented. The cases cover unparseable or
  // absent addresses, message content that is not a picture, a non-message type, a picture on an
  // automated message, and row 1 of a progress note, which is its separator.
  const Case cases[] = {
      {"an address that is not one", model::StreamEventType::message,
       model::ImageAttachmentContent{attachment(std::nullopt, "not an address")}, 0},
      {"no address at all", model::StreamEventType::message,
       model::ImageAttachmentContent{attachment(std::nullopt, std::nullopt)}, 0},
      {"a message without picture", model::StreamEventType::message, std::monostate{}, 0},
      {"an action notice", model::StreamEventType::message, model::ActionContent{}, 0},
      {"an encounter note", model::StreamEventType::encounter, std::monostate{}, 0},
      {"a picture of another type", model::StreamEventType::automatedMessage,
       model::ImageAttachmentContent{attachment(std::nullopt, "https://img.test/own.jpg")}, 0},
      {"the separator", model::StreamEventType::progressNote, std::monostate{}, 1},
  };
  for (const auto& c : cases) {
    start(opened("s1"));
    auto event = std::make_shared<model::StreamEvent>(*message(3, 0, c.type));
    event->metadata = c.metadata;
    tap(event, c.row);
    EXPECT_EQ(screen->presentedViewController(), nullptr) << c.name;
    EXPECT_EQ(navigation->presentedViewController(), nullptr) << c.name;
    EXPECT_EQ(navigation->topViewController(), screen) << c.name;
  }
}

TEST(EncounterThrottle, RunsAtMostOncePerIntervalOnTheSharedBox) {
  const ui::test_support::UiEnvironment env;
  // Sharing one LastRun box makes both closures a single throttle: a run through either one starts
  // the 2.0 s interval for both.
  const auto box = std::make_shared<EncounterViewController::LastRun>();
  int runs = 0;
  const auto throttled = EncounterViewController::throttle(box, 2.0, [&] { ++runs; });
  const auto twin = EncounterViewController::throttle(box, 2.0, [&] { runs += 10; });
  throttled();
  EXPECT_EQ(runs, 1) << "the first call runs";
  // On the advanced clock, both closures are held back at 1.9 s. At 2.0 s the twin runs and adds
  // 10, making 11, and the box now records that run, so the next call through throttled is
  // refused.
  ui::test_support::advance(1.9);
  throttled();
  twin();
  EXPECT_EQ(runs, 1) << "1.9 s later";
  ui::test_support::advance(0.1);
  twin();
  EXPECT_EQ(runs, 11) << "2.0 s later, through the shared box";
  throttled();
  EXPECT_EQ(runs, 11);
}

}  // namespace event_table_selection_test
}  // namespace halvoran::conversation
