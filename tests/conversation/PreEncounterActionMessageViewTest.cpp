/*
 * Tests the pre-encounter card on the onboarding fixture. The fixture wires the card to a fake
 * panel, and the panel to the fake screen through a weak link. Tapping "ANSWER QUESTIONS" fetches
 * the named action message through the scripted session with the HUD shown around the load. The
 * tap reports an analytics event, and on success the form is presented from the screen's
 * controller inside a navigation controller. Each test scripts the service answers before tapping.
 * Some tests call `restart` to change the signed-in user or close the stream, and they keep the
 * same card, panel and screen.
 */
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "OnboardingFixture.h"
#include "conversation/onboarding/PreEncounterActionMessageView.h"
#include "forms/assessment/AssessmentsViewController.h"
#include "platform/ui/controller/NavigationController.h"
#include "support/state/StateFixtures.h"
#include "support/ui/UiDriver.h"

namespace halvoran::conversation {
namespace pre_encounter_card_test {

using test_support::FakeStreamScreen;
using test_support::OnboardingTest;
using testing_net::httpAnswer;

// The smallest form the card accepts: a name, a header and no screens.
constexpr std::string_view kForm =
    R"({"name": "pre_visit_intake", "header": "Before your visit", "form": {"screens": []}})";
// As `sent` reports it, with the API root removed; `model_id` is the stream id.
const std::string kFetch =
    "GET streams/stream-1/action_messages/pre_visit_intake?model_id=stream-1";

using FakePanel = test_support::FakeQueuePanel;

class PreEncounterActionMessageViewTest : public OnboardingTest {
 protected:
  PreEncounterActionMessageViewTest() {
    panel->screen = screen_;
    card->setDelegate(panel);
    // Patient 101 is the signed-in user, so the card treats the stream as the patient's own.
    card->configure(halvoran::test_support::makePatient(101), 7, "stream-1", "pre_visit_intake");
  }

  void tap() {
    ASSERT_TRUE(ui::test_support::tap(*card->enterChatButton()));
    // Pumping lets the load and any presentation finish before the test checks them.
    ui::test_support::pump();
  }
  std::shared_ptr<forms::AssessmentsViewController> presentedAssessment() const {
    const auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(
        screen_->controller->presentedViewController());
    if (!navigation) return nullptr;
    return std::dynamic_pointer_cast<forms::AssessmentsViewController>(
        navigation->topViewController());
  }

  // `analytics_` belongs to the base fixture, which is built first, so it exists here.
  std::shared_ptr<PreEncounterActionMessageView> card =
      PreEncounterActionMessageView::make(analytics_);
  std::shared_ptr<FakePanel> panel = std::make_shared<FakePanel>();
};

TEST_F(PreEncounterActionMessageViewTest, ATapWithoutTheWholeChainOrAStreamDoesNothing) {
  struct Case {
    const char* name;
    bool withPanel;
    bool withScreen;
    std::optional<std::string> streamId;
  };
  for (const auto& c :
       {Case{"no panel", false, true, "stream-1"}, Case{"no screen", true, false, "stream-1"},
        Case{"no stream on the screen", true, true, std::nullopt}}) {
    SCOPED_TRACE(c.name);
    // A fresh panel so each case breaks exactly one link in the chain.
    auto otherPanel = std::make_shared<FakePanel>();
    if (c.withScreen) otherPanel->screen = screen_;
    screen_->id = c.streamId;
    // A null delegate stands for the missing panel.
    card->setDelegate(c.withPanel ? otherPanel : nullptr);
    tap();
    // A broken chain stops the tap before the request, the HUD and the analytics event.
    EXPECT_TRUE(sent().empty());
    EXPECT_TRUE(hud_->calls.empty());
    EXPECT_TRUE(analytics_->events.empty());
  }
}

TEST_F(PreEncounterActionMessageViewTest, TheFormOpensFullScreenOnAPhoneAndAsASheetOnAPad) {
  struct Case {
    ui::UserInterfaceIdiom idiom;
    ui::ModalPresentationStyle style;
  };
  for (const auto& c : {Case{ui::UserInterfaceIdiom::phone, ui::ModalPresentationStyle::fullScreen},
                        Case{ui::UserInterfaceIdiom::pad, ui::ModalPresentationStyle::formSheet}}) {
    SCOPED_TRACE(int(c.idiom));
    ui::test_support::setIdiom(c.idiom);
    // One answer per tap; a case without one would have no response to load.
    session_->script(httpAnswer(200, std::string(kForm)));
    tap();
    const auto assessment = presentedAssessment();
    ASSERT_NE(assessment, nullptr);
    // The form is opened without sending the stream id.
    EXPECT_FALSE(assessment->shouldSendStreamId());
    EXPECT_EQ(assessment->actionMessages().name, "pre_visit_intake");
    EXPECT_EQ(screen_->controller->presentedViewController()->modalPresentationStyle(), c.style);
    EXPECT_EQ(hud_->calls, (std::vector<std::string>{"show", "dismiss"}));
    // Dismissing and clearing the HUD calls lets the next case start with nothing presented.
    screen_->controller->dismiss(false);
    ui::test_support::pump();
    hud_->calls.clear();
  }
  // Both idioms fetch the same path.
  EXPECT_EQ(sent(), (std::vector<std::string>{kFetch, kFetch}));
}

TEST_F(PreEncounterActionMessageViewTest, AFailedLoadPresentsNothingButTheTapIsReported) {
  session_->script(httpAnswer(404, R"({"errors": ["Not found"]})"));
  tap();
  // A failed load presents nothing, but the HUD still shows and dismisses and the tap is still
  // reported.
  EXPECT_EQ(screen_->controller->presentedViewController(), nullptr);
  EXPECT_EQ(hud_->calls, (std::vector<std::string>{"show", "dismiss"}));
  ASSERT_EQ(analytics_->events.size(), 1u);
  EXPECT_EQ(analytics_->events[0], boost::json::parse(R"({
      "event_name": "instream_system_message",
      "metadata": {"page_name": "chat_stream", "activity_type": "pre_encounter_action_message",
                   "stream_id": "stream-1", "detail": "pre_visit_intake"}})"));
}

TEST_F(PreEncounterActionMessageViewTest, EachTapLoadsAgainAndOnlyTheFirstFormIsShown) {
  session_->script(httpAnswer(200, std::string(kForm)));
  session_->script(httpAnswer(200, std::string(kForm)));
  // Both taps happen before the pump, so both loads are in flight together.
  ASSERT_TRUE(ui::test_support::tap(*card->enterChatButton()));
  ASSERT_TRUE(ui::test_support::tap(*card->enterChatButton()));
  ui::test_support::pump();
  EXPECT_EQ(sent(), (std::vector<std::string>{kFetch, kFetch}));
  const auto first = screen_->controller->presentedViewController();
  ASSERT_NE(first, nullptr);
  // The second form is not presented over the first.
  EXPECT_EQ(first->presentedViewController(), nullptr);
  EXPECT_EQ(analytics_->events.size(), 2u);
}

TEST_F(PreEncounterActionMessageViewTest, WithoutAnOpenStreamTheEventCarriesAnEmptyStream) {
  // A new store without an open stream; the card, panel and screen are kept.
  restart({}, true, false);
  tap();
  EXPECT_TRUE(sent().empty());  // the load needs the open stream
  ASSERT_EQ(analytics_->events.size(), 1u);
  // The event is still sent, with an empty stream id.
  EXPECT_EQ(analytics_->events[0].at("metadata").at("stream_id"), "");
}

TEST_F(PreEncounterActionMessageViewTest, TheGreetingFollowsTheStreamAndTheFontsTheTraits) {
  struct Case {
    const char* name;
    std::optional<std::string> displayFirstName;
    std::int64_t streamPatient;
    std::string title;
  };
  // Patient 101 is the signed-in user and gets a greeting that uses the chosen name or else "Ada";
  // patient 202 is a dependent and gets no name.
  for (const auto& c : {Case{"own, chosen name", "Addy", 101, "Hi Addy! Ready for a visit?"},
                        Case{"own, first name", std::nullopt, 101, "Hi Ada! Ready for a visit?"},
                        Case{"dependent", "Addy", 202, "Ready for a visit?"}}) {
    SCOPED_TRACE(c.name);
    // The edit sets the signed-in user's chosen name before the card is configured.
    restart([&c](model::Patient& p) { p.displayFirstName = c.displayFirstName; });
    card->configure(halvoran::test_support::makePatient(c.streamPatient), 9, "stream-9", "intake");
    EXPECT_EQ(card->titleLabel()->text(), c.title);
    EXPECT_EQ(card->isDependent(), c.streamPatient != 101);
    EXPECT_EQ(card->actionMessageName(), "intake");
  }
  EXPECT_EQ(card->descriptionLabel()->text(),
            "We can help you with a multitude of health needs. So we can help you best, please "
            "tell us how we can help you and where you are currently located.");
  EXPECT_EQ(card->enterChatButton()->title(), "ANSWER QUESTIONS");

  screen_->controller->view()->addSubview(card);
  // The largest text size switches fonts, with the title bold at 1.1× the small body size.
  ui::test_support::setContentSizeCategory(ui::ContentSizeCategory::extraExtraExtraLarge);
  EXPECT_EQ(card->titleLabel()->font(), ui::Font::boldSystemFont(smallBody() * 1.1));
  EXPECT_EQ(card->descriptionLabel()->font(), ui::Font::systemFont(smallBody()));
  // At this size the title is shown without the greeting.
  EXPECT_EQ(card->titleLabel()->text(), "Ready for a visit?");

  // With no user signed in, `configure` leaves the name from the earlier configuration.
  restart({}, false);
  card->configure(halvoran::test_support::makePatient(101), 1, "stream-1", "other");
  EXPECT_EQ(card->actionMessageName(), "intake");
}

}  // namespace pre_encounter_card_test
}  // namespace halvoran::conversation
