/*
 * Tests the Submit path of the e-mail collection modal with the real store and effects over a
 * scripted HTTP session, checking the requests as recorded text lines. The fixture builds the form
 * and presents it over a root controller in a key window. It also registers a delegate that counts
 * successful updates and notes whether the modal was already leaving when told. Fields are filled
 * by focusing, typing and ending editing, and drive::settle runs pending UI work before each
 * check. A recording HUD captures the progress and success messages.
 */
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <memory>
#include <string>
#include <vector>

#include "core/state/app/AppState.h"
#include "forms/modal/AMModalFormBuilder.h"
#include "forms/modal/AMModalModel.h"
#include "forms/modal/AMModalVC.h"
#include "platform/ui/controller/AlertController.h"
#include "support/Layers.h"
#include "support/state/StateFixtures.h"
#include "support/ui/ControllerDriver.h"
#include "support/ui/RecordingHud.h"
#include "support/ui/ScriptedScreenRig.h"
#include "support/ui/TextDriver.h"
#include "support/ui/UiDriver.h"

namespace halvoran::forms {
namespace am_modal_submission_test {

namespace drive = ui::test_support;

// Hears the successful update, and whether the modal was already on its way out then.
class HeardUpdate final : public settings::EditProfileFieldViewControllerDelegate {
 public:
  // Read at the moment of the callback: true if the modal is being dismissed or no longer has a
  // presenter, which shows the dismissal began before the delegate heard.
  void didUpdateField() override {
    ++updates;
    dismissedFirst = modal && (modal->isBeingDismissed() || !modal->presentingViewController());
  }
  int updates = 0;
  bool dismissedFirst = false;
  std::shared_ptr<AMModalVC> modal;
};

// The e-mail form in the modal over a root in a key window, the real store and effects on a
// scripted session.
class AMModalSubmissionTest : public ::testing::Test {
 protected:
  // Builds and presents the modal, wires up the delegate and settles, so each test starts with the
  // modal on screen.
  AMModalSubmissionTest() {
    const auto form = AMModalFormBuilder::ssoEmailCollectionForm();
    modal_ = AMModalVC::make(
        form.screen, std::make_shared<AMModalModel>(form.actionMessages, FormModel::Answers{}, 0));
    modal_->setDelegate(heard_);
    heard_->modal = modal_;
    root_->present(modal_, false);
    drive::settle();
  }
  // Drops the delegate's reference to the modal before the fixture's members are destroyed.
  ~AMModalSubmissionTest() override { heard_->modal.reset(); }

  // Fills field i: focus, type, then end editing on the modal's view so the text is committed to
  // the model.
  void enter(std::size_t i, const std::string& text) {
    const auto field = std::dynamic_pointer_cast<ActionMessageTextInputFieldView>(
                           modal_->page().fieldViews().at(i))
                           ->textField();
    ASSERT_TRUE(drive::focus(*field));
    drive::type(*field, text);
    drive::endEditing(*modal_->view());
  }
  const std::shared_ptr<uikit::FancyButton>& submit() const {
    return modal_->page().screenButtons().at(0);
  }
  // Recorded lines read "PUT profile " followed by the JSON body, which is parsed from the first
  // "{". If fewer than i+1 lines exist, the expectation fails and the result is JSON null.
  boost::json::value sentBody(std::size_t i) const {
    const auto sent = rig_.sent();
    EXPECT_GT(sent.size(), i);
    if (sent.size() <= i) return nullptr;
    EXPECT_TRUE(sent[i].starts_with("PUT profile ")) << sent[i];
    return boost::json::parse(sent[i].substr(sent[i].find('{')));
  }

  // Members initialize in declaration order: env_ exists before rig_ uses its runtime, and root_
  // exists before window_ and before the modal presented over it.
  const drive::UiEnvironment env_;
  const drive::InstalledRecordingHud hud_;
  // A signed-in state for patient 101, running on the environment's runtime.
  halvoran::test_support::ScriptedScreenRig rig_{
      env_.runtime(), halvoran::test_support::signedIn(halvoran::test_support::makePatient(101))};
  const ui::ViewControllerPtr root_ = std::make_shared<ui::ViewController>();
  const std::shared_ptr<ui::Window> window_ = drive::makeKeyWindow(root_);
  const std::shared_ptr<HeardUpdate> heard_ = std::make_shared<HeardUpdate>();
  std::shared_ptr<AMModalVC> modal_;
};

// Only the address travels, silently; Submit loads until the answer and ignores taps meanwhile;
// success closes the modal, then tells the delegate once.
TEST_F(AMModalSubmissionTest, SuccessSendsTheAddressOnceThenClosesAndTellsTheDelegate) {
  enter(0, "ann@example.com");
  enter(1, "ann@example.com");
  ASSERT_TRUE(submit()->isEnabled());
  // One 200 answer is scripted for the single PUT that is expected.
  rig_.session->script(testing_net::httpAnswer(200));
  ASSERT_TRUE(drive::tap(*submit()));
  // Loading starts at the tap, before the answer is handled, so the second tap below meets a
  // button that is already loading.
  EXPECT_TRUE(submit()->loading());
  submit()->sendActions(ui::touchUpInside);  // a second tap meanwhile
  drive::settle();
  // The ignored second tap leaves exactly one request.
  ASSERT_EQ(rig_.sent().size(), 1U);
  EXPECT_EQ(sentBody(0), boost::json::parse(R"({"email":"ann@example.com"})"));
  EXPECT_FALSE(root_->presentedViewController());
  EXPECT_EQ(heard_->updates, 1);
  // The dismissal had already begun when didUpdateField ran.
  EXPECT_TRUE(heard_->dismissedFirst);
  EXPECT_EQ(hud_->calls,
            (std::vector<std::string>{"show", "succeed:Your information was updated"}));
}

// A failure shows the error's title and message over the modal, which keeps its answers; Submit
// sends again afterwards. Nothing reaches the application's error state.
TEST_F(AMModalSubmissionTest, FailureShowsTheErrorAndKeepsTheModal) {
  enter(0, "ann@example.com");
  enter(1, "ann@example.com");
  // A 422 answer whose error_message becomes the alert's message below.
  rig_.session->script(
      testing_net::httpAnswer(422, R"({"error_message":"That address is taken"})"));
  ASSERT_TRUE(drive::tap(*submit()));
  drive::settle();
  const auto alert = drive::presentedAlert();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->title(), "Oops, something went wrong");
  EXPECT_EQ(alert->message(), "That address is taken");
  EXPECT_EQ(alert->presentingViewController(), modal_);
  EXPECT_EQ(root_->presentedViewController(), modal_);
  EXPECT_EQ(heard_->updates, 0);
  // The failure stays inside the modal, and the store's sdkError remains empty.
  EXPECT_FALSE(rig_.store->state()->sdkError.value());
  EXPECT_TRUE(drive::tapAlertAction("OK"));
  drive::settle();
  EXPECT_FALSE(submit()->loading());
  EXPECT_TRUE(submit()->isEnabled());
  // Both answers survive the failure, so the retry sends again without retyping.
  EXPECT_EQ(modal_->model()->formResults().size(), 2U);
  rig_.session->script(testing_net::httpAnswer(200));
  ASSERT_TRUE(drive::tap(*submit()));
  drive::settle();
  EXPECT_EQ(rig_.sent().size(), 2U);
  EXPECT_EQ(heard_->updates, 1);
}

// A button of another action only ends editing.
TEST_F(AMModalSubmissionTest, OtherButtonOnlyEndsEditing) {
  // A screen with only the form's first field and a single "Later" button whose action is "close".
  const auto screen = std::make_shared<const model::ActionMessages::Form::Screen>(
      model::ActionMessages::Form::Screen::make(
          std::nullopt, std::nullopt, std::nullopt,
          {AMModalFormBuilder::ssoEmailCollectionForm().screen->fields[0]},
          {{"Later", "close", true}}));
  const auto form = AMModalFormBuilder::ssoEmailCollectionForm();
  const auto other = AMModalVC::make(
      screen, std::make_shared<AMModalModel>(form.actionMessages, FormModel::Answers{}, 0));
  // The fixture's modal is dismissed so that the other one can be presented over the same root.
  modal_->dismiss(false);
  drive::settle();
  root_->present(other, false);
  drive::settle();
  const auto field =
      std::dynamic_pointer_cast<ActionMessageTextInputFieldView>(other->page().fieldViews().at(0))
          ->textField();
  ASSERT_TRUE(drive::focus(*field));
  drive::type(*field, "ann@example.com");
  ASSERT_TRUE(drive::tap(*other->page().screenButtons().at(0)));
  drive::settle();
  // Tapping the button takes focus from the field and records the answer, but sends nothing and
  // leaves the modal presented.
  EXPECT_FALSE(field->isFirstResponder());
  EXPECT_EQ(other->model()->formResults().at("email"), FormAnswer("ann@example.com"));
  EXPECT_TRUE(rig_.sent().empty());
  EXPECT_EQ(root_->presentedViewController(), other);
}

}  // namespace am_modal_submission_test
}  // namespace halvoran::forms
