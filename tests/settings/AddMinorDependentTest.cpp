/*
 * Tests the add-minor-dependent form by pushing it onto a navigation controller in a key window
 * and driving its fields as a user would. Each test checks one area: when the Add button is
 * enabled, the request parameters, the consent text, the layout, and how the screen reacts to the
 * keyboard. The fixture builds the UI environment, a recording HUD, a scripted screen rig signed
 * in with a patient whose registration age is 18, and a recording analytics sender. Each test
 * opens a fresh screen through open(). Values reach the form only when a field ends editing, so
 * the helpers focus, type and then end editing on the window. The device time zone is captured
 * when the fixture is built and restored in its destructor, because some tests change it.
 */
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/analytics/AnalyticsSender.h"
#include "core/state/app/AppAction.h"
#include "core/state/app/AppState.h"
#include "model/Patient.h"
#include "model/helpers/DateHelper.h"
#include "platform/ui/app/NotificationCenter.h"
#include "platform/ui/app/UiNotifications.h"
#include "platform/ui/controller/NavigationController.h"
#include "settings/family/AddMinorDependentViewController.h"
#include "support/Layers.h"
#include "support/model/TestDates.h"
#include "support/state/StateFixtures.h"
#include "support/ui/ControllerDriver.h"
#include "support/ui/RecordingHud.h"
#include "support/ui/ScriptedScreenRig.h"
#include "support/ui/TextDriver.h"
#include "support/ui/UiDriver.h"

namespace halvoran::settings {
namespace add_minor_dependent_test {

namespace drive = ui::test_support;
using namespace std::chrono;

// Keeps every event the screen sends, in order, as JSON objects, so a test can count them and
// compare one against a parsed expected value.
class RecordingAnalytics final : public core::AnalyticsSender {
 public:
  void trackSegmentEvent(const boost::json::object& event) override { events.push_back(event); }
  std::vector<boost::json::object> events;
};

// Builds a signed-in state for patient 101 with the registration age replaced by the argument.
// Passing nullopt gives a user without one, which the heading test uses to empty the heading.
App::State signedInWith(std::optional<std::int64_t> registrationAge) {
  // Dereferencing the fixture and passing it to make_shared copies the patient, so setting
  // registrationAge changes only this copy.
  auto patient = std::make_shared<model::Patient>(*halvoran::test_support::makePatient(101));
  patient->registrationAge = registrationAge;
  return halvoran::test_support::signedIn(std::move(patient));
}

// The form pushed in a key window over the real store and effects on a scripted session; the
// device's zone is given back afterwards.
class AddMinorDependentTest : public ::testing::Test {
 protected:
  // Puts back the zone read into zone_ when the fixture was built, so a test that sets Kiritimati,
  // Honolulu or UTC does not carry it into later tests.
  ~AddMinorDependentTest() override { model::DateHelper::setDeviceTimeZone(zone_); }

  // Makes a new form wired to the recording analytics, pushes it without animation and settles, so
  // the view is loaded and on screen before the test touches it. Every call pushes another screen,
  // so loops pop each one before opening the next.
  std::shared_ptr<AddMinorDependentViewController> open() {
    auto screen = AddMinorDependentViewController::make(analytics_);
    navigation_->pushViewController(screen, false);
    drive::settle();
    return screen;
  }
  // Types `text` into `field` and ends its editing, as leaving the field does.
  void enter(forms::TextInputStackView& field, const std::string& text) {
    // An ASSERT in a void helper returns only from the helper. The typing below needs the field to
    // hold focus to reach it.
    ASSERT_TRUE(drive::focus(*field.textField()));
    drive::type(*field.textField(), text);
    // Ending editing is what commits the typed text; ValuesCountOnlyOnceTheirFieldEndsEditing
    // shows Add stays disabled until this step.
    drive::endEditing(*window_);
  }
  // Picks the birth date through the field's own date picker while the field is focused, then ends
  // editing so the picked date is committed like typed text.
  void pick(AddMinorDependentViewController& screen, platform::Date date) {
    ASSERT_TRUE(drive::focus(*screen.dateOfBirthField()->textField()));
    screen.dateOfBirthField()->datePicker()->userPick(date);
    drive::endEditing(*window_);
  }
  // Fills every field with valid values (Ann, Lee, 1 June 2019, and ZIP 12345 unless another is
  // given) and ticks the agreement box. The box toggles, so calling this on a ticked form unticks
  // it.
  void fill(AddMinorDependentViewController& screen, const std::string& zip = "12345") {
    enter(*screen.firstNameField(), "Ann");
    enter(*screen.lastNameField(), "Lee");
    pick(screen, testing_support::localNoon(2019, 6, 1));
    enter(*screen.zipcodeField(), zip);
    screen.userAgreementView()->checkButtonTapped();
  }
  std::string text(const AddMinorDependentViewController& screen, const char* key) const {
    const auto* value = screen.apiParameters().if_contains(key);
    return value && value->is_string() ? std::string(value->as_string()) : "<none>";
  }

  // Members are built in declaration order. env_ must exist before rig_ takes its runtime, zone_
  // is read before any test changes the zone, and the navigation controller exists before the key
  // window is made around it.
  const drive::UiEnvironment env_;
  const drive::InstalledRecordingHud hud_;
  const std::string zone_ = model::DateHelper::deviceTimeZone();
  // Registration age 18 is what the heading footer turns into "Only children under 18 can be
  // added."
  halvoran::test_support::ScriptedScreenRig rig_{env_.runtime(), signedInWith(18)};
  const std::shared_ptr<RecordingAnalytics> analytics_ = std::make_shared<RecordingAnalytics>();
  const ui::ViewControllerPtr home_ = std::make_shared<ui::ViewController>();
  const std::shared_ptr<ui::NavigationController> navigation_ =
      ui::NavigationController::make(home_);
  const std::shared_ptr<ui::Window> window_ = drive::makeKeyWindow(navigation_);
};

// Each case starts from a fresh screen with Add disabled. The stored values show that trailing
// spaces are trimmed from the first name ("Ann  " gives "Ann"), that a name of only spaces is
// stored empty and keeps Add off, and that the ZIP field refuses a sixth character ("123456"
// stores "12345"). A letter in the ZIP ("12a45") still enables Add.
TEST_F(AddMinorDependentTest, AddIsEnabledOnlyForACompleteFormWithTheBoxTicked) {
  struct Case {
    const char* name;
    std::string first;
    std::string zip;
    bool tick;
    std::string storedFirst;
    std::string storedZip;
    bool enabled;
  };
  const std::vector<Case> cases{
      {"complete", "Ann  ", "12345", true, "Ann", "12345", true},
      {"a name of spaces", "   ", "12345", true, "", "12345", false},
      {"a 4-character ZIP", "Ann", "1234", true, "Ann", "1234", false},
      {"a sixth ZIP character is refused", "Ann", "123456", true, "Ann", "12345", true},
      {"a ZIP with a letter", "Ann", "12a45", true, "Ann", "12a45", true},
      {"the box left unticked", "Ann", "12345", false, "Ann", "12345", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto screen = open();
    EXPECT_FALSE(screen->addDependentButton()->isEnabled());
    enter(*screen->firstNameField(), c.first);
    enter(*screen->lastNameField(), "Lee");
    pick(*screen, testing_support::localNoon(2019, 6, 1));
    enter(*screen->zipcodeField(), c.zip);
    if (c.tick) screen->userAgreementView()->checkButtonTapped();
    EXPECT_EQ(text(*screen, "first_name"), c.storedFirst);
    EXPECT_EQ(text(*screen, "zipcode"), c.storedZip);
    EXPECT_EQ(screen->addDependentButton()->isEnabled(), c.enabled);
    // Pops and settles so the next case opens a clean form instead of stacking screens whose
    // values could leak into it.
    navigation_->popViewController(false);
    drive::settle();
  }
  // Ticking, then unticking.
  const auto screen = open();
  fill(*screen);
  EXPECT_TRUE(screen->addDependentButton()->isEnabled());
  // A second tap on the box unticks it. The parameter then reads false rather than disappearing,
  // as the next two checks expect.
  screen->userAgreementView()->checkButtonTapped();
  EXPECT_FALSE(screen->addDependentButton()->isEnabled());
  EXPECT_EQ(screen->apiParameters().at("agree_to_dependent_care_agreement"), false);
}

// Everything except the ZIP is committed first, so the ZIP, typed while the cursor stays in its
// field, is the only thing that can still hold Add back.
TEST_F(AddMinorDependentTest, ValuesCountOnlyOnceTheirFieldEndsEditing) {
  const auto screen = open();
  enter(*screen->firstNameField(), "Ann");
  enter(*screen->lastNameField(), "Lee");
  pick(*screen, testing_support::localNoon(2019, 6, 1));
  screen->userAgreementView()->checkButtonTapped();
  ASSERT_TRUE(drive::focus(*screen->zipcodeField()->textField()));
  drive::type(*screen->zipcodeField()->textField(), "12345");
  EXPECT_FALSE(screen->addDependentButton()->isEnabled()) << "the cursor is still in the field";
  drive::endEditing(*window_);
  EXPECT_TRUE(screen->addDependentButton()->isEnabled());
}

// The day the field shows is the day sent and named, however far the device is from UTC.
TEST_F(AddMinorDependentTest, TheDayShownIsTheDaySentAndNamed) {
  struct Case {
    const char* zone;
    platform::Date picked;  // 5 May 2025 where the device is
  };
  // Both instants fall on 5 May where the device is, but on different UTC days. 4 May 10:30 UTC
  // plus 14 hours is 5 May 00:30 in Kiritimati, and 6 May 09:30 UTC minus 10 hours is 5 May 23:30
  // in Honolulu. Either way the field, the dob parameter and the consent text must all say 5 May.
  const std::vector<Case> cases{
      {"Pacific/Kiritimati", sys_days{2025y / May / 4} + hours(10) + minutes(30)},  // 00:30, +14
      {"Pacific/Honolulu", sys_days{2025y / May / 6} + hours(9) + minutes(30)},     // 23:30, −10
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.zone);
    // The zone is set before open() so the new screen formats and sends dates in it; the fixture's
    // destructor restores the original.
    model::DateHelper::setDeviceTimeZone(c.zone);
    const auto screen = open();
    enter(*screen->firstNameField(), "Ann");
    enter(*screen->lastNameField(), "Lee");
    pick(*screen, c.picked);
    EXPECT_EQ(screen->dateOfBirthField()->textField()->text(), "05/05/2025");
    EXPECT_EQ(text(*screen, "dob"), "2025-05-05T00:00:00Z");
    EXPECT_EQ(screen->userAgreementView()->config().labelText,
              "By checking this box and proceeding, I confirm that I am the parent or legal "
              "guardian of Ann Lee, born 5/5/2025, and I am authorized to receive their health "
              "information.");
    // The visible label must carry exactly the text the agreement view was configured with, not
    // just the config.
    EXPECT_EQ(screen->userAgreementView()->label()->text(),
              screen->userAgreementView()->config().labelText);
    navigation_->popViewController(false);
    drive::settle();
  }
}

// With nothing entered, the consent falls back to the placeholders "First Name" and "Last Name"
// and the date 1/1/2026 in UTC, the date this test expects.
TEST_F(AddMinorDependentTest, BeforeAnythingIsEnteredTheConsentNamesThePlaceholdersAndToday) {
  model::DateHelper::setDeviceTimeZone("UTC");
  const auto screen = open();
  // Runs validation directly, with no field having ended editing, so the consent label is built
  // from an empty form.
  screen->validateForm();
  EXPECT_EQ(screen->userAgreementView()->config().labelText,
            "By checking this box and proceeding, I confirm that I am the parent or legal "
            "guardian of First Name Last Name, born 1/1/2026, and I am authorized to receive their "
            "health information.");
}

// With a registration age the heading holds its title and footer. After the user is replaced by
// one without a registration age, a newly opened form has an empty heading while keeping its
// nine-item layout.
TEST_F(AddMinorDependentTest, TheHeadingNamesTheRegistrationAgeWhenThereIsOne) {
  auto screen = open();
  ASSERT_EQ(screen->headingContainer()->arrangedSubviews().size(), 2U);
  EXPECT_EQ(screen->headingTitleLabel()->text(), "Let's add a minor dependent!");
  EXPECT_EQ(screen->headingFooterLabel()->text(),
            "Fill in the information below so that you can get care for your minor dependent. "
            "Only children under 18 can be added.");
  // Goes through the store, so the screen reads the updated user from state. The settle lets the
  // action apply before the second screen is made.
  rig_.store->dispatch(
      App::Action::updateCurrentUser(signedInWith(std::nullopt).currentUser.value()));
  drive::settle();
  // The check is on a second screen pushed over the first, built after the user changed.
  screen = open();
  EXPECT_TRUE(screen->headingContainer()->arrangedSubviews().empty());
  // Only the even positions are checked: heading, first name, date of birth, agreement and support
  // container. The odd positions between them are left unchecked.
  const auto& arranged = screen->stackView()->arrangedSubviews();
  ASSERT_EQ(arranged.size(), 9U);
  EXPECT_EQ(arranged[0], screen->headingContainer());
  EXPECT_EQ(arranged[2], screen->firstNameField());
  EXPECT_EQ(arranged[4], screen->dateOfBirthField());
  EXPECT_EQ(arranged[6], screen->userAgreementView());
  EXPECT_EQ(arranged[8], screen->supportContainer());
  // The form has four text fields, with the ZIP's last.
  EXPECT_EQ(screen->textFields().size(), 4U);
  EXPECT_EQ(screen->textFields()[3], screen->zipcodeField()->textField());
}

// The 500 answer keeps the request failing. The test checks that the button shows loading while
// the request runs, that a second touch sent directly to the button during that time starts no
// second request, and that loading ends after the answer.
TEST_F(AddMinorDependentTest, AddLoadsUntilTheAnswerAndIgnoresTapsMeanwhile) {
  const auto screen = open();
  fill(*screen);
  rig_.session->script(testing_net::httpAnswer(500, R"({"errors":["no"]})"));
  ASSERT_TRUE(drive::tap(*screen->addDependentButton()));
  EXPECT_TRUE(screen->addDependentButton()->loading());
  screen->addDependentButton()->sendActions(ui::touchUpInside);  // a second tap meanwhile
  drive::settle();
  const auto sent = rig_.sent();
  ASSERT_EQ(sent.size(), 1U);
  EXPECT_TRUE(sent[0].starts_with("POST dependents "));
  // Only the part from the first '{' is parsed, so method and path are dropped and key order does
  // not matter. The picked local day of 1 June 2019 is sent as midnight UTC of that day.
  EXPECT_EQ(boost::json::parse(sent[0].substr(sent[0].find('{'))),
            boost::json::parse(R"({"first_name":"Ann","last_name":"Lee",
                "dob":"2019-06-01T00:00:00Z","zipcode":"12345",
                "agree_to_dependent_care_agreement":true})"));
  // A single analytics event is expected even though the button received two touches.
  ASSERT_EQ(analytics_->events.size(), 1U) << "one event per request";
  EXPECT_EQ(boost::json::value(analytics_->events[0]),
            boost::json::parse(R"({"event_name":"product_patient_dependent_linking",
                "metadata":{"page_name":"patient_settings",
                            "click_type":"add_minor_dependent_submit"}})"));
  EXPECT_FALSE(screen->addDependentButton()->loading());
  // After a failure the values stay filled, so Add is enabled again for a retry. The HUD was shown
  // once and dismissed once.
  EXPECT_TRUE(screen->addDependentButton()->isEnabled()) << "the values stay after a failure";
  EXPECT_EQ(hud_->calls, (std::vector<std::string>{"show", "dismiss"}));
  // The failure ends in an alert with a Done action; tapping it dismisses the alert.
  EXPECT_TRUE(drive::tapAlertAction("Done"));
}

// On a device with a notch to the side, the form keeps its margins inside the safe area: the
// stack is held against its content view's safe-area guide.
TEST_F(AddMinorDependentTest, TheFormKeepsItsMarginsInsideTheSafeArea) {
  // The stack's superview is the content view whose safe-area guide the stack must be pinned to.
  const auto screen = open();
  const auto& stack = screen->stackView();
  const auto content = stack->superview();
  ASSERT_TRUE(content);
  const std::shared_ptr<ui::LayoutItem> guide = content->safeAreaLayoutGuide();
  const std::pair<ui::LayoutAttribute, ui::CGFloat> edges[] = {
      {ui::LayoutAttribute::top, 15},
      {ui::LayoutAttribute::leading, 20},
      {ui::LayoutAttribute::trailing, -20},
      {ui::LayoutAttribute::bottom, 0},
  };
  // For each edge, exactly one constraint must have the stack as its first item, with the
  // safe-area guide as its second item and the listed constant. Trailing is −20 because it places
  // the stack's trailing edge 20 points inside the guide's.
  for (const auto& [attribute, constant] : edges) {
    // The attribute is traced as an int so a failure names the edge.
    SCOPED_TRACE(static_cast<int>(attribute));
    std::vector<ui::ConstraintPtr> held;
    for (const auto& c : drive::constraintsOf(*stack, attribute)) {
      if (c->firstItem() == stack) held.push_back(c);
    }
    ASSERT_EQ(held.size(), 1U);
    EXPECT_EQ(held[0]->secondItem(), guide);
    EXPECT_EQ(held[0]->constant(), constant);
  }
}

TEST_F(AddMinorDependentTest, TheKeyboardLiftsTheFormOnlyWhileTheScreenIsShown) {
  namespace names = ui::notifications;
  // Every posted notification carries a keyboard end frame of 300 points high whose top is at y
  // 500.
  const auto post = [](const char* name) {
    ui::Notification notification{name, nullptr, {}};
    notification.userInfo[names::keyboardFrameEndKey] = ui::Rect{0, 500, 400, 300};
    ui::NotificationCenter::defaultCenter().post(notification);
  };
  const auto screen = open();
  // With an 800-point frame, the keyboard covers y 500 to 800, which is the 300-point bottom inset
  // expected after will-show.
  screen->scrollView()->setFrame({0, 0, 400, 800});
  ASSERT_TRUE(drive::focus(*screen->zipcodeField()->textField()));
  post(names::keyboardWillShow);
  EXPECT_EQ(screen->scrollView()->contentInset().bottom, 300);
  post(names::keyboardWillHide);
  EXPECT_EQ(screen->scrollView()->contentInset().bottom, 0);
  // Pushing another screen covers this one. A later will-show must leave the inset at 0, because
  // the screen reacts only while it is shown.
  navigation_->pushViewController(std::make_shared<ui::ViewController>(), false);
  drive::settle();
  post(names::keyboardWillShow);
  EXPECT_EQ(screen->scrollView()->contentInset().bottom, 0);
}

}  // namespace add_minor_dependent_test
}  // namespace halvoran::settings
