/*
 * Tests the subscriber ID capture screen by opening it in the styled navigation controller over a
 * real store and a scripted network session. Each test drives the text field, buttons and store
 * through helper calls, then checks four things: the screen's look, the requests sent, the
 * analytics events recorded, and whether the screen is still presented. The fixture's store starts
 * with stream "s1" waiting in subscriber-verify, and setStream pushes later versions so the
 * screen's reaction to the store can be seen. Looped cases dismiss the screen before the next one
 * opens.
 */
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "conversation/subscriber/SubscriberIDCaptureViewController.h"
#include "core/analytics/AnalyticsSender.h"
#include "core/state/MainStore.h"
#include "core/state/app/AppState.h"
#include "core/state/conversation/EventStreamAction.h"
#include "core/state/conversation/EventStreamState.h"
#include "model/Encounter.h"
#include "model/MembershipStream.h"
#include "platform/ui/control/BarButtonItem.h"
#include "platform/ui/controller/MailComposeViewController.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/navigation/NavigationItem.h"
#include "platform/ui/values/Image.h"
#include "support/Layers.h"
#include "support/net/FakeURLSession.h"
#include "support/state/StateFixtures.h"
#include "support/ui/ControllerDriver.h"
#include "support/ui/RecordingHud.h"
#include "support/ui/ScriptedScreenRig.h"
#include "support/ui/TextDriver.h"
#include "support/ui/UiDriver.h"
#include "uikit/controllers/StyledNavigation.h"
#include "uikit/viewer/ImageViewController.h"

namespace halvoran::conversation {
namespace subscriber_id_capture_test {

namespace drive = ui::test_support;
using Status = model::QueueStatus::Status;

// Stands in for the analytics sender and keeps each event in the order the screen sent it, so a
// test can compare it with expected JSON.
class RecordingAnalytics final : public core::AnalyticsSender {
 public:
  // Events only accumulate; tests that loop over cases clear `events` themselves.
  void trackSegmentEvent(const boost::json::object& event) override { events.push_back(event); }
  std::vector<boost::json::object> events;
};

// The stream "s1" of patient 101 in `status` (no queue status when none).
std::shared_ptr<const model::MembershipStream> streamIn(std::optional<Status> status,
                                                        std::string id = "s1") {
  // The made stream is copied out of its pointer so its queue status can be changed before it is
  // frozen as a const shared stream.
  auto stream = *halvoran::test_support::makeStream(id, 101);
  if (status) {
    auto queue = std::make_shared<model::QueueStatus>();
    queue->status = *status;
    stream.queueStatus = std::move(queue);
  } else {
    // Clearing the queue status explicitly gives the "no queue status" case, whatever makeStream
    // put there.
    stream.queueStatus = nullptr;
  }
  return std::make_shared<const model::MembershipStream>(std::move(stream));
}

// Only the card address and description vary; the subscriber ID "kept-out" is set so a test can
// check the plan's ID never reaches the field.
model::PayorPlan planWith(std::optional<std::string> cardUrl,
                          std::optional<std::string> cardDescription) {
  model::PayorPlan plan;
  plan.name = "Gold";
  plan.subscriberId = "kept-out";
  plan.copayMessage = "Your copay is $20.";
  auto payor = std::make_shared<model::Payor>();
  payor->name = "Acme Health";
  payor->subscriberIdDisplayLabel = "Member ID";
  payor->cardImageUrl = std::move(cardUrl);
  payor->cardImageDescription = std::move(cardDescription);
  plan.payor = std::move(payor);
  return plan;
}

// The real main store and effects over a scripted session, the patient signed in with the stream
// "s1" open in "subscriber-verify", and a key window whose root presents the screen as the
// conversation does: in the styled navigation controller, full screen.
class SubscriberIDCaptureTest : public ::testing::Test {
 protected:
  // Patient 101 signed in with "s1" in subscriber-verify, the one status that lets the opened
  // screen stay up.
  static App::State waitingState() {
    auto state = halvoran::test_support::signedIn(halvoran::test_support::makePatient(101));
    state.activeStream = EventStream::State(streamIn(Status::subscriberVerify));
    return state;
  }

  std::shared_ptr<SubscriberIDCaptureViewController> open(
      model::PayorPlan plan = planWith(std::nullopt, std::nullopt), bool dependent = false) {
    // Presented full screen inside the styled navigation controller, then settled so the
    // presentation and the screen's first store reading finish before the test inspects it; the
    // screen itself is returned, not its navigation controller.
    auto screen = SubscriberIDCaptureViewController::make(std::move(plan), dependent, analytics_);
    auto navigation = uikit::styled(screen);
    navigation->setModalPresentationStyle(ui::ModalPresentationStyle::fullScreen);
    presenter_->present(navigation, false);
    drive::settle();
    return screen;
  }
  // The screen closing itself shows up here as the fixture's root presenting nothing.
  bool shown() const { return presenter_->presentedViewController() != nullptr; }
  // A new version of the open stream "s1"; none closes it (for good: cases without it go last).
  void setStream(std::shared_ptr<const model::MembershipStream> stream) {
    // Settling after the dispatch lets the screen's store observation run before the caller
    // asserts on it.
    store_->dispatch(stream ? EventStream::Action::updateStream(std::move(stream))
                            : EventStream::Action::setActiveStream(std::nullopt));
    drive::settle();
  }
  std::vector<std::string> sent() const { return rig_.sent(); }

  // "Editing, enabled", "Editing, disabled" or "Verifying", with any look that fits neither.
  static std::string look(const SubscriberIDCaptureViewController& screen) {
    // "Verifying" needs all four signals at once: the note visible, the button loading, disabled
    // and titled "VERIFYING". "Editing" needs the note hidden, no spinner and "VERIFY". Anything
    // in between, such as a hidden note with a loading button, reads "mixed", so a half-updated
    // screen fails the comparison.
    const auto& button = *screen.verifyButton();
    const bool noteShown = !screen.loadingMessageLabel()->isHidden();
    if (noteShown && button.loading() && !button.isEnabled() && button.title() == "VERIFYING") {
      return "Verifying";
    }
    if (!noteShown && !button.loading() && button.title() == "VERIFY") {
      return button.isEnabled() ? "Editing, enabled" : "Editing, disabled";
    }
    return "mixed";
  }

  const drive::UiEnvironment env_;
  const drive::InstalledRecordingHud hud_;
  // Members initialise in declaration order, so env_ must come before the rig that takes its
  // runtime.
  halvoran::test_support::ScriptedScreenRig rig_{env_.runtime(), waitingState()};
  // Both references alias the rig's own members and stay valid as long as rig_.
  const std::shared_ptr<testing_net::FakeURLSession>& session_ = rig_.session;
  const std::shared_ptr<AppStore>& store_ = rig_.store;
  const std::shared_ptr<RecordingAnalytics> analytics_ = std::make_shared<RecordingAnalytics>();
  const ui::ViewControllerPtr presenter_ = std::make_shared<ui::ViewController>();
  // The key window keeps presenter_ as its root, so the screens it presents count as shown.
  const std::shared_ptr<ui::Window> window_ = drive::makeKeyWindow(presenter_);
};

TEST_F(SubscriberIDCaptureTest, EveryEditIsAppliedWhereItWasMadeAndTheButtonFollowsTheText) {
  struct Case {
    const char* name;
    std::string start;  // typed first, caret at its end
    std::optional<ui::Range16> caret;
    std::optional<std::pair<ui::Range16, std::string>> edit;  // after the caret moved
    std::string typed;                                        // at the caret, last
    std::string text;
    bool enabled;
  };
  // Worked edits: "AB12" with range {1,2} replaced by "zz" gives "Azz2"; "abc" with {2,1} cleared
  // gives "ab"; in the last case the insertion point falls between the two UTF-16 halves of the
  // emoji and the expected text is the emoji unchanged. Whitespace-only and empty text leave the
  // button disabled; " new " is kept untrimmed and enables it.
  const std::vector<Case> cases{
      {"typed at the end", "AB", std::nullopt, std::nullopt, "12", "AB12", true},
      {"inserted after moving the caret", "AB12", ui::Range16{2, 0}, std::nullopt, "x", "ABx12",
       true},
      {"a selection replaced", "AB12", std::nullopt, std::pair{ui::Range16{1, 2}, "zz"}, "", "Azz2",
       true},
      {"pasted over the text", "old", std::nullopt, std::pair{ui::Range16{0, 3}, " new "}, "",
       " new ", true},
      {"a range deleted", "A-12", std::nullopt, std::pair{ui::Range16{1, 2}, ""}, "", "A2", true},
      {"three letters and a backspace", "abc", std::nullopt, std::pair{ui::Range16{2, 1}, ""}, "",
       "ab", true},
      {"spaces only", "   ", std::nullopt, std::nullopt, "", "   ", false},
      {"everything deleted", "ab", std::nullopt, std::pair{ui::Range16{0, 2}, ""}, "", "", false},
      {"an emoji and a combining mark", "e\u0301", std::nullopt, std::nullopt, "\U0001F600",
       "e\u0301\U0001F600", true},
      {"a range splitting a surrogate pair", "\U0001F600", std::nullopt,
       std::pair{ui::Range16{1, 0}, "x"}, "", "\U0001F600", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case opens a new screen, so every case starts from an empty, disabled field.
    const auto screen = open();
    auto& field = *screen->subscriberIDTextField();
    ASSERT_TRUE(drive::focus(field));
    EXPECT_EQ(look(*screen), "Editing, disabled");
    drive::type(field, c.start);
    if (c.caret) field.userSelect(*c.caret);
    if (c.edit) drive::replace(field, c.edit->first, c.edit->second);
    drive::type(field, c.typed);
    EXPECT_EQ(field.text(), c.text);
    // "everything deleted" expects "" here, so an emptied field must still yield an ID of ""
    // rather than none.
    EXPECT_EQ(screen->subscriberID().value_or("<none>"), c.text);
    EXPECT_EQ(screen->verifyButton()->isEnabled(), c.enabled);
    // Dismissed so the next case opens onto a presenter with nothing shown.
    presenter_->dismiss(false);
    drive::settle();
  }
}

// The typed text, with outer spaces and a quote, must be sent exactly as typed, JSON-escaped. A
// 500 answer must bring the screen back to enabled editing, keep the text and leave the screen
// open.
TEST_F(SubscriberIDCaptureTest, VerifySendsTheTypedIdAndAFailureReturnsToEditing) {
  const auto screen = open();
  drive::focus(*screen->subscriberIDTextField());
  drive::type(*screen->subscriberIDTextField(), " A-12\"x ");
  // Scripted before the tap so the request this tap sends gets this answer.
  session_->script(testing_net::httpAnswer(500, R"({"errors":["no"]})"));
  ASSERT_TRUE(drive::tap(*screen->verifyButton()));
  EXPECT_EQ(look(*screen), "Verifying");
  // While the check runs the button is disabled, so the driver's tap reports it could not tap.
  EXPECT_FALSE(drive::tap(*screen->verifyButton())) << "no second check while one runs";
  // Settling delivers the scripted answer; until then the screen stays in Verifying.
  drive::settle();
  EXPECT_EQ(sent(),
            std::vector<std::string>{R"(POST rte/benefit_check {"subscriber_id":" A-12\"x "})"});
  EXPECT_EQ(look(*screen), "Editing, enabled");
  EXPECT_EQ(screen->subscriberIDTextField()->text(), " A-12\"x ");
  EXPECT_TRUE(shown());
}

TEST_F(SubscriberIDCaptureTest, AfterASuccessTheNextStreamVersionDecides) {
  struct Case {
    const char* name;
    // The outer none means no open stream; an inner none means a stream without a queue status.
    std::optional<std::optional<Status>> next;  // none: no open stream
    bool closes;
  };
  const std::vector<Case> cases{
      {"still subscriber-verify", Status::subscriberVerify, false},
      {"assigned", Status::assigned, true},
      {"off-hours", Status::offHours, true},
      {"pre-assigned", Status::preAssigned, true},
      {"unassigned", Status::unassigned, true},
      {"no queue status", std::optional<Status>{}, true},
      {"no open stream", std::nullopt, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case first puts "s1" back in subscriber-verify, since the previous case moved it on;
    // the closing case is listed last.
    setStream(streamIn(Status::subscriberVerify));
    const auto screen = open();
    drive::focus(*screen->subscriberIDTextField());
    drive::type(*screen->subscriberIDTextField(), "M-1");
    session_->script(testing_net::httpAnswer(200, "{}"));
    ASSERT_TRUE(drive::tap(*screen->verifyButton()));
    drive::settle();
    // A 200 answer alone does not finish the flow; the screen keeps showing Verifying until the
    // store's next version of the stream arrives.
    EXPECT_EQ(look(*screen), "Verifying") << "a success waits for the stream";
    EXPECT_TRUE(shown());
    setStream(c.next ? streamIn(*c.next) : nullptr);
    // Only a stream still in subscriber-verify keeps the screen open; every other status, a
    // missing queue status or no stream closes it.
    EXPECT_EQ(shown(), !c.closes);
    if (!c.closes) {
      EXPECT_EQ(look(*screen), "Editing, enabled");
    }
    // The spinner is off in every case, including when the screen has closed.
    EXPECT_FALSE(screen->verifyButton()->loading());
    presenter_->dismiss(false);
    drive::settle();
  }
}

// If the open stream is no longer waiting, or there is none, the screen closes during the first
// settle. The null stream goes second because nothing reopens it.
TEST_F(SubscriberIDCaptureTest, OpeningWithoutAStreamStillWaitingClosesAtOnce) {
  setStream(streamIn(Status::assigned));
  open();
  EXPECT_FALSE(shown());
  setStream(nullptr);
  open();
  EXPECT_FALSE(shown());
}

// Style and text-size changes rebuild the screen's views. The typed text and the Verifying state
// must carry over, and the network answer must update the rebuilt button rather than the discarded
// one.
TEST_F(SubscriberIDCaptureTest, ARebuildKeepsTheTextAndTheStateAndTheAnswerReachesTheShownButton) {
  const auto screen = open();
  drive::focus(*screen->subscriberIDTextField());
  drive::type(*screen->subscriberIDTextField(), "ID 7");
  const auto firstField = screen->subscriberIDTextField();
  drive::setStyle(ui::UserInterfaceStyle::dark);
  ASSERT_NE(screen->subscriberIDTextField(), firstField) << "the views are made anew";
  EXPECT_EQ(screen->subscriberIDTextField()->text(), "ID 7");
  EXPECT_EQ(look(*screen), "Editing, enabled");

  // A 500 answer, so the later settle returns the screen to editing.
  session_->script(testing_net::httpAnswer(500));
  ASSERT_TRUE(drive::tap(*screen->verifyButton()));
  const auto firstButton = screen->verifyButton();
  // Changing the text size while the check runs replaces the button mid-flight.
  drive::setContentSizeCategory(ui::ContentSizeCategory::accessibilityLarge);
  ASSERT_NE(screen->verifyButton(), firstButton);
  EXPECT_EQ(look(*screen), "Verifying");
  EXPECT_EQ(screen->subscriberIDTextField()->text(), "ID 7");
  drive::settle();
  EXPECT_EQ(look(*screen), "Editing, enabled") << "the answer reaches the button shown now";
  // The style and text size are put back to light and large once the test is done.
  drive::setStyle(ui::UserInterfaceStyle::light);
  drive::setContentSizeCategory(ui::ContentSizeCategory::large);
}

// Cancel records one "exit_action" event. Its patient_type follows the dependent flag, its
// activity_type is "verify_insurance", and it carries stream_id only while a stream is open. The
// stream in the store is left untouched.
TEST_F(SubscriberIDCaptureTest, CancelReportsTheExitAndCloses) {
  struct Case {
    bool dependent;
    bool stream;
    std::string json;
  };
  const std::vector<Case> cases{
      {true, true,
       R"({"event_name":"exit_action","metadata":{"patient_type":"dependent","activity_type":"verify_insurance","stream_id":"s1"}})"},
      {false, true,
       R"({"event_name":"exit_action","metadata":{"patient_type":"patient","activity_type":"verify_insurance","stream_id":"s1"}})"},
      {false, false,
       R"({"event_name":"exit_action","metadata":{"patient_type":"patient","activity_type":"verify_insurance"}})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    // Cleared per case so the size check below sees only this case's event.
    analytics_->events.clear();
    // Reopens "s1" waiting, since the stream-less case clears it; that case is listed last.
    setStream(streamIn(Status::subscriberVerify));
    const auto screen = open(planWith(std::nullopt, std::nullopt), c.dependent);
    if (c.stream) {
      const auto cancel = screen->navigationItem()->leftBarButtonItem();
      ASSERT_TRUE(cancel);
      EXPECT_EQ(cancel->systemItem(), ui::BarButtonSystemItem::cancel);
      ASSERT_TRUE(drive::tap(*cancel));
    } else {
      // The stream closing closes the screen, silently; a Cancel that comes after still reports.
      setStream(nullptr);
      EXPECT_FALSE(shown());
      EXPECT_TRUE(analytics_->events.empty());
      // The screen is already gone, so the cancel handler is called directly rather than tapped.
      screen->didTapCancelButton();
    }
    drive::settle();
    ASSERT_EQ(analytics_->events.size(), 1U);
    // Compared as parsed JSON, so key order does not matter; the serialized event is printed on
    // failure.
    EXPECT_EQ(boost::json::value(analytics_->events[0]), boost::json::parse(c.json))
        << boost::json::serialize(analytics_->events[0]);
    EXPECT_FALSE(shown());
    EXPECT_EQ(store_->state()->activeStream->stream.value() != nullptr, c.stream)
        << "the stream's status is left as it is";
  }
}

// The card picture appears only with both an address and a description. With it, the ID section
// gets a fourth arranged view, the image sits in that view, it carries the description as its
// accessibility label, and it is at most 230 points tall. A tap opens a full-screen viewer only
// once an image has loaded.
TEST_F(SubscriberIDCaptureTest, TheCardPictureShowsOnlyWithAnAddressAndADescription) {
  struct Case {
    const char* name;
    std::optional<std::string> url;
    std::optional<std::string> description;
    bool shown;
  };
  const std::vector<Case> cases{
      {"both", "https://cards.example.test/card.png", "A sample card", true},
      {"no description", "https://cards.example.test/card.png", std::nullopt, false},
      {"no address", std::nullopt, "A sample card", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto screen = open(planWith(c.url, c.description));
    const auto& section = screen->subscriberIDStackView()->arrangedSubviews();
    ASSERT_EQ(section.size(), c.shown ? 4U : 3U);
    EXPECT_EQ(screen->insuranceCardImageView() != nullptr, c.shown);
    if (c.shown) {
      const auto& image = *screen->insuranceCardImageView();
      EXPECT_EQ(image.accessibilityLabel(), "A sample card");
      EXPECT_EQ(image.superview(), section[3]);
      EXPECT_LE(image.frame().height(), 230);
      // No picture loaded yet: a tap opens nothing.
      screen->imageViewTapped();
      EXPECT_FALSE(screen->presentedViewController());
      // A 600×900 white image stands in for a loaded picture so the next tap has something to
      // show.
      screen->insuranceCardImageView()->setImage(
          ui::Image::solidColor(ui::Color::white(), {600, 900}));
      screen->imageViewTapped();
      drive::settle();
      const auto viewer =
          std::dynamic_pointer_cast<uikit::ImageViewController>(screen->presentedViewController());
      ASSERT_TRUE(viewer);
      EXPECT_EQ(viewer->accessibilityLabel(), "Full screen image. Tap to dismiss");
      EXPECT_EQ(viewer->modalPresentationStyle(), ui::ModalPresentationStyle::fullScreen);
      // Closes the viewer first, then the screen is dismissed from the presenter.
      screen->dismiss(false);
      drive::settle();
    }
    presenter_->dismiss(false);
    drive::settle();
  }
}

// The main stack holds nine views, and the first eight are checked in order. The labels take the
// copay message and payor name from the plan, and the ID label is the payor's display label
// followed by " *".
TEST_F(SubscriberIDCaptureTest, TheSectionsReadInOrderAndTheBackgroundEndsEditing) {
  const auto screen = open(planWith("https://cards.example.test/card.png", "A sample card"));
  EXPECT_EQ(screen->navigationItem()->title(), "Verify Health Insurance");
  const auto& main = screen->stackView()->arrangedSubviews();
  ASSERT_EQ(main.size(), 9U);
  const std::vector<std::shared_ptr<ui::View>> order{screen->topLabel(),
                                                     screen->copayLabel(),
                                                     screen->providerStackView(),
                                                     screen->requiredFieldsLabel(),
                                                     screen->subscriberIDStackView(),
                                                     screen->loadingMessageLabel(),
                                                     screen->verifyButton(),
                                                     screen->supportEmailButton()};
  for (std::size_t i = 0; i < order.size(); ++i) EXPECT_EQ(main[i], order[i]) << i;
  EXPECT_EQ(screen->topLabel()->text(),
            "Before starting your chat, you will need to verify your Member ID.");
  EXPECT_EQ(screen->copayLabel()->text(), "Your copay is $20.");
  EXPECT_EQ(screen->providerTitleLabel()->text(), "Health Insurance Provider");
  EXPECT_EQ(screen->providerLabel()->text(), "Acme Health");
  EXPECT_EQ(screen->requiredFieldsLabel()->text(), "Fields marked with (*) are required.");
  EXPECT_EQ(screen->subscriberIDLabel()->text(), "Member ID *");
  EXPECT_EQ(screen->insuranceCardLabel()->text(),
            "Your Member ID can be found on your health insurance card.");
  EXPECT_TRUE(screen->subscriberIDTextField()->text().empty()) << "the plan's ID is not shown";
  EXPECT_TRUE(screen->loadingMessageLabel()->isHidden());

  auto& field = *screen->subscriberIDTextField();
  ASSERT_TRUE(drive::focus(field));
  // A background tap takes focus off the field.
  screen->backgroundViewTapped();
  EXPECT_FALSE(field.isFirstResponder());
}

// The screen presents exactly the composer object it is handed.
TEST_F(SubscriberIDCaptureTest, TheSupportLinePresentsTheComposerItHandsOver) {
  const auto screen = open();
  const auto composer = std::make_shared<ui::MailComposeViewController>();
  screen->presentMailComposer(composer);
  drive::settle();
  EXPECT_EQ(screen->presentedViewController(), composer);
}

// While shown, the screen holds one store subscription; dismissing it drops that subscription.
TEST_F(SubscriberIDCaptureTest, TheStoreIsObservedOnlyWhileTheScreenIsShown) {
  const auto screen = open();
  EXPECT_EQ(screen->cancellables().size(), 1U);
  presenter_->dismiss(false);
  drive::settle();
  EXPECT_TRUE(screen->cancellables().empty());
}

}  // namespace subscriber_id_capture_test
}  // namespace halvoran::conversation
