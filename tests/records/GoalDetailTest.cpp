/*
 * Drives PatientGoalDetailViewController after it is pushed over a home screen in a key window,
 * with every request answered from the scripted session that GoalStoreTest installs. The tests
 * cover the first load and a refresh, the status and date lines, layout for each idiom,
 * orientation and text size, and what each kind of action button does. They also check the care
 * events recorded by RecordingCare and the HUD calls. Each answer must be scripted before the step
 * that sends its request, and a pump or settle lets that answer reach the screen before the
 * expectations run.
 */
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "GoalFixture.h"
#include "forms/assessment/AssessmentsViewController.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/controller/NavigationController.h"
#include "records/goals/PatientGoalDetailViewController.h"
#include "support/ui/ControllerDriver.h"
#include "support/ui/UiDriver.h"

namespace halvoran::records {
namespace goal_detail_test {

using ActionButton = model::IndividualGoal::ActionButton;
using testing_net::httpAnswer;

// An in-progress goal with a single load_action_message button; its end date has passed by the
// clock, so the detail shows it as past due.
const std::string kGoalJson = R"({
  "id": "g1", "title": "Walk daily", "abandonment_reason": "", "provider_name": "Dr Who",
  "status": "in_progress", "category_name": "Fitness", "start_date": "2025-03-01",
  "end_date": "2025-06-30", "created_at": "2025-03-01T10:00:00Z",
  "action_button_body": "How is it going?",
  "action_buttons": [
    {"button_action": "load_action_message", "button_text": "Done",
     "action_message_name": "goal_complete_confirmation", "resource": "m-1"}]})";
// A 404 answer; given to a goal load, it leaves the screen empty.
const net::DataResult kMissing = httpAnswer(404, R"({"errors": ["Not found"]})");
// A minimal assessment model with no screens, named like the abandon button's message.
const std::string kForm = R"({"name": "goal_abandon_with_reason", "form": {"screens": []}})";

using goal_testing::RecordingCare;

// Builds a goal already in display form for showGoal, so no request is needed; its dates are
// already written as M/D/YYYY.
model::IndividualGoal goalWith(std::vector<ActionButton> buttons) {
  model::IndividualGoal goal;
  goal.id = "g1";
  goal.title = "Walk daily";
  goal.startDate = "3/1/2025";
  goal.endDate = "6/30/2025";
  goal.pastDueDate = model::GoalDay::read("2025-06-30").date;  // before the clock's 2026
  goal.actionButtonBody = "What next?";
  goal.actionButtons = std::move(buttons);
  return goal;
}

// The detail pushed over a home screen in a key window.
class GoalDetailTest : public goal_testing::GoalStoreTest {
 protected:
  // The push loads the view, and loading sends the goal request, so the 404 must be scripted
  // first; the pump lets it arrive.
  GoalDetailTest() {
    session_->script(kMissing);  // the load that the push starts
    navigation_->pushViewController(detail_, false);
    ui::test_support::pump();
  }
  // Keeps each URL after "/sdk/v2/" (8 characters), so ".../api/sdk/v2/patients/101/goals/g1"
  // becomes "patients/101/goals/g1"; URLs without that part are kept whole.
  std::vector<std::string> paths() const {
    std::vector<std::string> out;
    for (const auto& request : session_->requests()) {
      const auto at = request.url.find("/sdk/v2/");
      out.push_back(at == std::string::npos ? request.url : request.url.substr(at + 8));
    }
    return out;
  }
  // The asserts only leave this helper, so callers go on after a failed tap; the pump lets the
  // tap's request, answer and navigation finish.
  void tapButton(std::size_t index) {
    ASSERT_LT(index, detail_->actionButtons().size());
    ASSERT_TRUE(ui::test_support::tap(*detail_->actionButtons()[index]));
    ui::test_support::pump();
  }

  // Members are built in declaration order: care_ must exist before detail_ takes it, and home_
  // and navigation_ before window_.
  const std::shared_ptr<RecordingCare> care_ = std::make_shared<RecordingCare>();
  const std::shared_ptr<PatientGoalDetailViewController> detail_ =
      PatientGoalDetailViewController::make(101, "g1", care_);
  const std::shared_ptr<ui::ViewController> home_ = std::make_shared<ui::ViewController>();
  const std::shared_ptr<ui::NavigationController> navigation_ =
      ui::NavigationController::make(home_);
  const std::shared_ptr<ui::Window> window_ = ui::test_support::makeKeyWindow(navigation_);
};

TEST_F(GoalDetailTest, TheGoalLoadsWhenTheViewLoadsAndAFailureLeavesTheScreenEmpty) {
  // The push loaded the view: its goal was not found and the screen stays empty.
  EXPECT_EQ(paths(), std::vector<std::string>{"patients/101/goals/g1"});
  // After the failed load, no goal is kept and no title is set.
  EXPECT_EQ(detail_->goal(), std::nullopt);
  EXPECT_EQ(detail_->titleLabel()->text(), std::nullopt);

  session_->script(httpAnswer(200, kGoalJson));
  // Clears the HUD calls, so only those made by the refresh are compared.
  hud_->calls.clear();
  detail_->refreshView();
  ui::test_support::pump();
  ASSERT_TRUE(detail_->goal().has_value());
  EXPECT_EQ(detail_->titleLabel()->text(), "Walk daily");
  EXPECT_EQ(detail_->navigationItem()->title(), "Walk daily");
  EXPECT_EQ(detail_->providerLabel()->text(), "Dr Who");
  EXPECT_EQ(detail_->datesLabel()->text(), "Start on 3/1/2025\nFinish by 6/30/2025 - Past Due");
  EXPECT_EQ(detail_->actionButtons().size(), 1u);
  // The refresh shows the HUD once and dismisses it twice.
  EXPECT_EQ(hud_->calls, (std::vector<std::string>{"show", "dismiss", "dismiss"}));
}

// The detail's date line keeps " - Past Due" even for a completed goal, unlike the card, so on
// this screen the suffix depends only on the end date.
TEST_F(GoalDetailTest, TheLinesFollowTheGoal) {
  struct Case {
    const char* name;
    model::PatientGoalStatus status;
    std::string reason;
    std::string statusLine;
    bool reasonShown;
  };
  for (const auto& c :
       {Case{"abandoned", model::PatientGoalStatus::inactive, "Too busy", "Status: Inactive", true},
        Case{"completed and overdue", model::PatientGoalStatus::completed, "", "Status: Completed",
             false}}) {
    SCOPED_TRACE(c.name);
    auto goal = goalWith({});
    goal.status = c.status;
    goal.abandonmentReason = c.reason;
    detail_->showGoal(goal);
    EXPECT_EQ(detail_->statusLabel()->text(), c.statusLine);
    // The abandonment reason is shown only for the case that has one.
    EXPECT_EQ(detail_->abandonmentReasonLabel()->isHidden(), !c.reasonShown);
    EXPECT_EQ(detail_->datesLabel()->text(), "Start on 3/1/2025\nFinish by 6/30/2025 - Past Due");
  }
}

// Action buttons are pinned only on a phone held portrait or face up with a non-accessibility text
// size. An accessibility size also turns the provider row vertical.
TEST_F(GoalDetailTest, TheProviderRowAndThePinnedActionsFollowDeviceAndTextSize) {
  struct Case {
    ui::UserInterfaceIdiom idiom;
    ui::DeviceOrientation orientation;
    ui::ContentSizeCategory size;
    bool pinned;
    ui::LayoutAxis providerAxis;
  };
  using O = ui::DeviceOrientation;
  using S = ui::ContentSizeCategory;
  const auto phone = ui::UserInterfaceIdiom::phone;
  const auto h = ui::LayoutAxis::horizontal;
  const std::vector<Case> cases{
      {phone, O::portrait, S::large, true, h},
      {phone, O::faceUp, S::large, true, h},
      {phone, O::landscapeLeft, S::large, false, h},
      {phone, O::faceDown, S::large, false, h},
      {phone, O::portrait, S::accessibilityLarge, false, ui::LayoutAxis::vertical},
      {ui::UserInterfaceIdiom::pad, O::portrait, S::large, false, h},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(int(c.orientation)) + " " + std::to_string(int(c.size)));
    ui::test_support::setIdiom(c.idiom);
    ui::test_support::setOrientation(c.orientation);
    ui::test_support::setContentSizeCategory(c.size);
    // Turning the device alone changes no trait here; the screen asks again on a trait change.
    detail_->traitCollectionDidChange(std::nullopt);
    EXPECT_EQ(detail_->shouldPinActionButtons(), c.pinned);
    // The bottom constraint is active exactly when the buttons are pinned.
    EXPECT_EQ(detail_->fixedBottomConstraint()->isActive(), c.pinned);
    EXPECT_EQ(detail_->providerStackView()->axis(), c.providerAxis);
    // The title font is the body size less 2, times 1.08; a body size of 17 gives 15 × 1.08 = 16.2
    // points.
    EXPECT_DOUBLE_EQ(detail_->titleLabel()->font().pointSize(),
                     (ui::Font::preferredFont(ui::TextStyle::body).pointSize() - 2) * 1.08);
  }
}

// A load_action_message button is drawn as an outline and carries its action as identifier and its
// message name as stored value. Tapping the second navigate button acts on its own stream, 43, not
// the first one's.
TEST_F(GoalDetailTest, ButtonsLookByNameAndEachActsOnItsOwnEntry) {
  detail_->showGoal(goalWith({
      {"navigate", "Chat 42", std::nullopt, "streams/42"},
      {"navigate", "Chat 43", std::nullopt, "streams/43"},
      {"load_action_message", "Stop", "goal_abandon_with_reason", "m-7"},
  }));
  ASSERT_EQ(detail_->actionButtons().size(), 3u);
  const auto& stop = detail_->actionButtons()[2];
  EXPECT_EQ(stop->config(), uikit::FancyButton::Config::outline);
  EXPECT_EQ(stop->accessibilityIdentifier(), "load_action_message");
  EXPECT_EQ(stop->storedValue(), "goal_abandon_with_reason");

  // Answers the messages request that opening the stream sends.
  session_->script(httpAnswer(200, R"({"data": [], "links": {}})"));
  tapButton(1);
  EXPECT_EQ(openStream(), "43");
  EXPECT_EQ(paths().back(), "streams/43/messages?limit=100");
  // Navigating pops the detail back to the home screen and records a start_chat event.
  EXPECT_EQ(navigation_->topViewController(), home_);
  EXPECT_EQ(care_->buttons, std::vector<std::string>{"start_chat"});
}

// For each idiom, a fresh presenter window holds a modal navigation controller with the detail
// pushed onto it.
TEST_F(GoalDetailTest, NavigateOpensTheStreamAndLeavesTheGoals) {
  for (const auto idiom : {ui::UserInterfaceIdiom::phone, ui::UserInterfaceIdiom::pad}) {
    SCOPED_TRACE(int(idiom));
    ui::test_support::setIdiom(idiom);
    const auto presenter = std::make_shared<ui::ViewController>();
    const auto window = ui::test_support::makeKeyWindow(presenter);
    const auto modal = ui::NavigationController::make(std::make_shared<ui::ViewController>());
    presenter->present(modal, false);
    const auto detail = PatientGoalDetailViewController::make(101, "g1", care_);
    // The push loads the view, and the 404 leaves it empty until showGoal fills it.
    session_->script(kMissing);
    modal->pushViewController(detail, false);
    ui::test_support::pump();
    detail->showGoal(goalWith({{"navigate", "Chat", std::nullopt, "streams/42"}}));
    session_->script(httpAnswer(200, R"({"data": [], "links": {}})"));
    ASSERT_TRUE(ui::test_support::tap(*detail->actionButtons()[0]));
    ui::test_support::settle();
    EXPECT_EQ(openStream(), "42");
    // On a pad the modal is dismissed; on a phone it is popped back to its root.
    if (idiom == ui::UserInterfaceIdiom::pad) {
      EXPECT_EQ(presenter->presentedViewController(), nullptr);
    } else {
      EXPECT_EQ(modal->topViewController(), modal->viewControllers().front());
    }
  }
}

// The buttons lack, in order, a stream id, a non-empty stream id, a message name and a resource,
// and the last has an unknown action. None of them sends a request, records an event or opens a
// stream.
TEST_F(GoalDetailTest, TapsWithoutWhatTheirActionNeedsDoNothing) {
  detail_->showGoal(goalWith({
      {"navigate", "A", std::nullopt, "streams"},
      {"navigate", "B", std::nullopt, "streams/"},
      {"load_action_message", "C", std::nullopt, "m-1"},
      {"load_action_message", "D", "goal_complete_confirmation", std::nullopt},
      {"open_settings", "E", "goal_complete_confirmation", "m-1"},
  }));
  const auto before = paths().size();
  for (std::size_t i = 0; i < detail_->actionButtons().size(); ++i) tapButton(i);
  EXPECT_EQ(paths().size(), before);
  EXPECT_TRUE(care_->buttons.empty());
  EXPECT_EQ(openStream(), "");
}

// The abandon button fetches the model at action_messages/<name>/model/<resource> behind the HUD.
// It then presents the assessment in a navigation wrapper, as a form sheet on a pad and full
// screen on a phone, and the assessment does not send a stream id.
TEST_F(GoalDetailTest, AnAssessmentOpensOverTheGoalAndReloadsItWhenSubmitted) {
  for (const auto idiom : {ui::UserInterfaceIdiom::phone, ui::UserInterfaceIdiom::pad}) {
    SCOPED_TRACE(int(idiom));
    ui::test_support::setIdiom(idiom);
    detail_->showGoal(
        goalWith({{"load_action_message", "Stop", "goal_abandon_with_reason", "m-7"}}));
    hud_->calls.clear();
    session_->script(httpAnswer(200, kForm));
    tapButton(0);
    EXPECT_EQ(paths().back(), "action_messages/goal_abandon_with_reason/model/m-7");
    EXPECT_EQ(hud_->calls, (std::vector<std::string>{"show", "dismiss"}));
    const auto wrapper = navigation_->presentedViewController();
    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ(wrapper->modalPresentationStyle(), idiom == ui::UserInterfaceIdiom::pad
                                                     ? ui::ModalPresentationStyle::formSheet
                                                     : ui::ModalPresentationStyle::fullScreen);
    const auto assessment = std::dynamic_pointer_cast<forms::AssessmentsViewController>(
        std::dynamic_pointer_cast<ui::NavigationController>(wrapper)->topViewController());
    ASSERT_NE(assessment, nullptr);
    EXPECT_FALSE(assessment->shouldSendStreamId());

    // A copy of kGoalJson with no action buttons, served to the reload that the assessment's
    // refresh delegate starts.
    auto answered = boost::json::parse(kGoalJson).as_object();
    answered["action_buttons"].as_array().clear();
    session_->script(httpAnswer(200, boost::json::serialize(answered)));
    assessment->refreshDelegate()->refreshView();
    ui::test_support::pump();
    EXPECT_TRUE(detail_->actionButtons().empty());
    // With every button gone, the stack still holds one arranged subview.
    EXPECT_EQ(detail_->actionButtonStackView()->arrangedSubviews().size(), 1u);
    // Dismissing the form lets the next idiom present it again.
    navigation_->dismiss(false);
    ui::test_support::settle();
  }
  // Each abandon tap records "no", once for each idiom.
  EXPECT_EQ(care_->buttons, (std::vector<std::string>{"no", "no"}));
}

// The event is recorded even though the model load fails; a goal_complete_confirmation tap reports
// "yes".
TEST_F(GoalDetailTest, AFailedModelShowsNothingButTheTapIsReported) {
  detail_->showGoal(goalWith({{"load_action_message", "Done", "goal_complete_confirmation", "m"}}));
  session_->script(httpAnswer(404, R"({"errors": ["gone"]})"));
  tapButton(0);
  EXPECT_EQ(navigation_->presentedViewController(), nullptr);
  EXPECT_EQ(care_->buttons, std::vector<std::string>{"yes"});
}

}  // namespace goal_detail_test
}  // namespace halvoran::records
