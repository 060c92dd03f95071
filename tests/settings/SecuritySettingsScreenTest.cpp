// The security settings screen over the real store and effects on a scripted session, pushed in a
// key window, with a recording HUD.
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/state/app/AppAction.h"
#include "forms/settings/AMSecSettingsModel.h"
#include "forms/settings/SettingsAMFormScreen.h"
#include "model/Patient.h"
#include "model/helpers/StringHelpers.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/navigation/NavigationItem.h"
#include "platform/ui/values/Font.h"
#include "settings/rows/FormInputCells.h"
#include "settings/security/SecuritySettingsVC.h"
#include "support/Layers.h"
#include "support/model/Fixtures.h"
#include "support/net/FakeURLSession.h"
#include "support/state/StateFixtures.h"
#include "support/ui/ControllerDriver.h"
#include "support/ui/RecordingHud.h"
#include "support/ui/ScriptedScreenRig.h"
#include "support/ui/TableDriver.h"
#include "support/ui/UiDriver.h"
#include "uikit/theme/Styles.h"

namespace halvoran::settings {
namespace security_settings_screen_test {

namespace drive = ui::test_support;
namespace fixtures = halvoran::test_support;
using Strings = std::vector<std::string>;
using testing_net::httpAnswer;

// Copies fixture patient 101 with its address, two-step phone and channel replaced. Each call
// makes a new object, so every sign-in dispatches a new user.
std::shared_ptr<const model::Patient> patient(std::string email,
                                              std::optional<std::string> mfaPhone = std::nullopt,
                                              std::optional<std::string> channel = std::nullopt) {
  auto made = std::make_shared<model::Patient>(*fixtures::makePatient(101));
  made->email = std::move(email);
  made->mfaPhoneNumber = std::move(mfaPhone);
  made->mfaChannel = std::move(channel);
  return made;
}

// The profile as the service answers it, with this address.
std::string profileWith(const std::string& email) {
  // The fixture profile JSON with its email replaced, used as the scripted answer to a profile
  // reload.
  auto profile = boost::json::parse(halvoran::fixtures::kPatient).as_object();
  profile["email"] = email;
  return boost::json::serialize(profile);
}

// The password row's value; it stays the same for every user.
const std::string kPasswordMask = "**********";

// How the list shows a two-step phone number.
std::string phoneShown(const std::string& number) {
  // An empty string when the number cannot be formatted.
  return model::formatAsFullPhoneNumber(number).value_or("");
}

// The address a row holds; "<not an e-mail row>" for another kind.
std::string emailIn(const FormFieldInput& row) {
  // get_if returns null for other kinds, so the marker is returned instead of an exception being
  // thrown.
  const auto* email = std::get_if<field_type::Email>(&row.fieldType());
  return email ? email->text : "<not an e-mail row>";
}

// The rows as the settings list makes them: e-mail, password, two-step phone, and a row of
// another kind.
std::vector<FormFieldInputPtr> securityRows() {
  // "stale" and "old" are replaced as soon as the first state refreshes the rows; the text row
  // keeps "Ada".
  return {FormFieldInput::make("email", "Email", false, FieldType::email("stale")),
          FormFieldInput::make("password", "Password", false, FieldType::password(kPasswordMask)),
          FormFieldInput::make("mfa_phone_number", "MFA Phone", false, FieldType::mfaPhone("old")),
          FormFieldInput::make("first_name", "First Name", false, FieldType::text("Ada"))};
}

// Members initialize in declaration order, so env comes before rig, and rig starts signed in with
// a phone and the "call" channel.
class SecuritySettingsScreenTest : public ::testing::Test {
 protected:
  void open(std::vector<FormFieldInputPtr> rows = securityRows()) {
    // Keeps the same row pointers the screen gets, so a test can change a row behind the screen's
    // back and compare identities.
    fields = rows;
    screen = SecuritySettingsVC::make(std::move(rows));
    navigation->pushViewController(screen, false);
    drive::settle();
    layOut();
  }
  void layOut() {
    // A 3000-point-tall frame lays out every row, so cellForRow returns a cell for each.
    screen->tableView()->setFrame({{0, 0}, {390, 3000}});
    screen->tableView()->layoutIfNeeded();
  }
  std::shared_ptr<AMFormInputCell> cell(std::size_t index) {
    layOut();
    return std::dynamic_pointer_cast<AMFormInputCell>(screen->tableView()->cellForRow({0, index}));
  }
  // The value each row shows.
  Strings shown() {
    Strings values;
    for (std::size_t i = 0; i < fields.size(); ++i) {
      const auto row = cell(i);
      const auto content = row ? row->contentConfiguration() : std::nullopt;
      values.push_back(content ? content->secondaryText.value_or("") : "<none>");
    }
    return values;
  }
  void signIn(std::shared_ptr<const model::Patient> user) {
    // Passing nullptr signs the patient out.
    rig.store->dispatch(core::App::Action::updateCurrentUser(std::move(user)));
    drive::settle();
  }
  std::shared_ptr<forms::SettingsAMFormScreen> presentedForm() const {
    const auto wrapper =
        std::dynamic_pointer_cast<ui::NavigationController>(navigation->presentedViewController());
    if (!wrapper) return nullptr;
    // These checks run on every presented form: a form sheet of 500 by 500.
    EXPECT_EQ(wrapper->modalPresentationStyle(), ui::ModalPresentationStyle::formSheet);
    EXPECT_EQ(wrapper->preferredContentSize(), (ui::Size{500, 500}));
    return std::dynamic_pointer_cast<forms::SettingsAMFormScreen>(wrapper->topViewController());
  }
  void closeForm() {
    // Dismissal is not animated, and the settle lets it finish before the next step.
    navigation->dismiss(false);
    drive::settle();
  }

  const drive::UiEnvironment env;
  const drive::InstalledRecordingHud hud;
  fixtures::ScriptedScreenRig rig{
      env.runtime(), fixtures::signedIn(patient("ada@clinic.test", "+15551234567", "call"))};
  std::vector<FormFieldInputPtr> fields;
  std::shared_ptr<SecuritySettingsVC> screen;
  const std::shared_ptr<ui::NavigationController> navigation =
      ui::NavigationController::make(std::make_shared<ui::ViewController>());
  const std::shared_ptr<ui::Window> window = drive::makeKeyWindow(navigation);
};

TEST_F(SecuritySettingsScreenTest, TheListShowsTheRowsGivenInOneSectionUnderAnEmptyHeader) {
  open();
  auto& table = *screen->tableView();
  EXPECT_EQ(screen->numberOfSections(table), 1U);
  // Section 1 does not exist, yet it is still asked about: it gives no rows, no header, zero
  // height and a non-form cell.
  EXPECT_EQ(screen->numberOfRowsInSection(table, 0), 4U);
  EXPECT_EQ(screen->numberOfRowsInSection(table, 1), 0U);
  EXPECT_EQ(table.numberOfRows(0), 4U);
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const auto row = cell(i);
    ASSERT_TRUE(row) << i;
    // Compares pointers: the cells hold the caller's rows, not copies.
    EXPECT_EQ(row->fieldInput(), fields[i]) << "the caller's own row objects";
    EXPECT_EQ(row->reuseIdentifier(), "AMFormInputTableViewCell");
  }
  EXPECT_EQ(screen->viewForHeaderInSection(table, 0), screen->mainSectionHeader());
  EXPECT_EQ(screen->viewForHeaderInSection(table, 1), nullptr);
  EXPECT_EQ(screen->heightForHeaderInSection(table, 0), ui::TableView::automaticDimension);
  EXPECT_EQ(screen->heightForHeaderInSection(table, 1), 0);
  EXPECT_TRUE(std::dynamic_pointer_cast<AMFormInputCell>(screen->cellForRowAt(table, {0, 0})));
  EXPECT_FALSE(std::dynamic_pointer_cast<AMFormInputCell>(screen->cellForRowAt(table, {1, 0})));
  EXPECT_EQ(screen->mainSectionHeader()->label()->text(), "");
  EXPECT_EQ(table.style(), ui::TableViewStyle::insetGrouped);
  EXPECT_EQ(table.estimatedRowHeight(), 160);
  EXPECT_EQ(table.estimatedSectionHeaderHeight(), 35);
  EXPECT_EQ(table.refreshControl(), screen->refreshControl());
  EXPECT_EQ(screen->view()->backgroundColor(),
            uikit::Styles::color(uikit::Styles::Color::backgroundDark));
  EXPECT_TRUE(screen->backButton()) << "a phone goes back with the arrow";
}

TEST_F(SecuritySettingsScreenTest, TheRowsShowThePatientsAddressAndTwoStepPhone) {
  open();
  struct Case {
    const char* what;
    std::string email;
    std::optional<std::string> mfaPhone;
    Strings shown;
  };
  // Only a lowercase example.com address shows as "Set Email"; the capitalized domain is shown as
  // is. No address or no phone shows "", and the text row keeps "Ada".
  const std::vector<Case> cases{
      {"own address and phone",
       "ada@clinic.test",
       "+15551234567",
       {"ada@clinic.test", kPasswordMask, phoneShown("+15551234567"), "Ada"}},
      {"a placeholder address",
       "a@example.com",
       std::nullopt,
       {"Set Email", kPasswordMask, "", "Ada"}},
      {"the placeholder domain in capitals",
       "a@EXAMPLE.COM",
       std::nullopt,
       {"a@EXAMPLE.COM", kPasswordMask, "", "Ada"}},
      {"no address", "", "+15550000000", {"", kPasswordMask, phoneShown("+15550000000"), "Ada"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    signIn(patient(c.email, c.mfaPhone));
    EXPECT_EQ(shown(), c.shown);
  }
}

TEST_F(SecuritySettingsScreenTest, EachNewVersionOfTheUserRefreshesTheRowsOnce) {
  open();
  EXPECT_EQ(shown().front(), "ada@clinic.test") << "the first state refreshes";
  // The row is changed locally, then an unrelated action is dispatched with the same user.
  fields[0]->setFieldType(FieldType::email("changed here"));
  rig.store->dispatch(core::App::Action::reachabilityChanged(true));
  drive::settle();
  EXPECT_EQ(emailIn(*fields[0]), "changed here") << "the same version again changes nothing";
  // A new user object counts as a new version and refreshes the rows.
  signIn(patient("new@clinic.test"));
  EXPECT_EQ(shown().front(), "new@clinic.test");
  // Covered by another screen it stops listening, and catches up when it shows again.
  navigation->pushViewController(std::make_shared<ui::ViewController>(), false);
  drive::settle();
  fields[0]->setFieldType(FieldType::email("changed here"));
  signIn(patient("later@clinic.test"));
  // Still covered, so the new user has not reached the rows.
  EXPECT_EQ(emailIn(*fields[0]), "changed here");
  navigation->popViewController(false);
  drive::settle();
  // Showing the screen again applies the latest user.
  EXPECT_EQ(shown().front(), "later@clinic.test");
}

TEST_F(SecuritySettingsScreenTest, RowsOpenTheirFormsInAFormSheetByTheirKind) {
  struct Case {
    const char* what;
    ui::UserInterfaceIdiom idiom;
    std::size_t row;
    std::optional<std::string> channel;
    std::string form;
    std::string action;
    std::optional<std::string> preselected;
  };
  const auto phone = ui::UserInterfaceIdiom::phone;
  const auto pad = ui::UserInterfaceIdiom::pad;
  // preselected is the radio value the phone form must start with: "sms" when the patient has no
  // channel, otherwise the patient's own channel.
  const std::vector<Case> cases{
      {"e-mail on a phone", phone, 0, std::nullopt, "securitySettingsChangeEmail",
       "localSecuritySettingsUpdateEmail", std::nullopt},
      {"password on a phone", phone, 1, std::nullopt, "securitySettingsChangeEmail",
       "localSecuritySettingsChangePassword", std::nullopt},
      {"phone without a channel", phone, 2, std::nullopt, "mfaChangePhoneNumber",
       "mfaUpdatePhoneNumber", "sms"},
      {"e-mail on a pad", pad, 0, std::nullopt, "securitySettingsChangeEmail",
       "localSecuritySettingsUpdateEmail", std::nullopt},
      {"password on a pad", pad, 1, std::nullopt, "securitySettingsChangeEmail",
       "localSecuritySettingsChangePassword", std::nullopt},
      {"phone by call on a pad", pad, 2, "call", "mfaChangePhoneNumber", "mfaUpdatePhoneNumber",
       "call"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The idiom is set before the screen is made, and the user before it opens. The back button
    // exists only on a phone, while a left bar item exists on both.
    drive::setIdiom(c.idiom);
    signIn(patient("ada@clinic.test", "+15551234567", c.channel));
    open();
    EXPECT_EQ(screen->backButton() != nullptr, c.idiom == phone);
    EXPECT_EQ(screen->navigationItem()->leftBarButtonItem() != nullptr, true);
    ASSERT_TRUE(drive::tapRow(*screen->tableView(), {0, c.row}));
    drive::settle();
    const auto form = presentedForm();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->model()->actionMessages().name, c.form);
    ASSERT_EQ(form->formScreen()->buttons.size(), 1U);
    EXPECT_EQ(form->formScreen()->buttons[0].action, c.action);
    EXPECT_EQ(form->delegate(), screen);
    // The form model's patient index is 0 for these forms.
    EXPECT_EQ(form->model()->currentPatient(), 0);
    // Answers start empty except for the preselected channel.
    EXPECT_TRUE(form->model()->formResults().empty() || c.preselected);
    const auto model = std::dynamic_pointer_cast<forms::AMSecSettingsModel>(form->model());
    ASSERT_TRUE(model);
    // A freshly opened form has no verification item yet.
    EXPECT_FALSE(model->mfaVerificationItem());
    if (c.preselected) {
      const auto& channel = form->formScreen()->fields.at(2);
      ASSERT_TRUE(channel.value);
      EXPECT_EQ(channel.value->stringValue, c.preselected);
      const auto answer = model->formResults().find("mfa_channel");
      ASSERT_NE(answer, model->formResults().end());
      ASSERT_TRUE(answer->second.text());
      EXPECT_EQ(*answer->second.text(), *c.preselected) << "the option is preselected";
    }
    // Its success callback takes the HUD down.
    hud->calls.clear();
    form->model()->succsessCallback()();
    drive::pump();
    // Clearing the record first means exactly this one dismissal is counted.
    EXPECT_EQ(hud->calls, Strings{"dismiss"});
    closeForm();
    // Dismissing the form and popping the screen leaves a clean stack for the next case's push.
    navigation->popViewController(false);
    drive::settle();
  }
}

TEST_F(SecuritySettingsScreenTest, LockedRowsOtherKindsAndNoPatientOpenNothing) {
  auto rows = securityRows();
  // Row 1 is locked and row 3 is a text row; taps on either present nothing.
  rows[1]->setDisabled(true);
  open(rows);
  for (const std::size_t row : {1U, 3U}) {
    drive::tapRow(*screen->tableView(), {0, row});
    drive::settle();
    EXPECT_FALSE(navigation->presentedViewController()) << row;
  }
  // A row named "password" but of numeric type opens nothing, and neither does a null row.
  screen->openForm(FormFieldInput::make("password", "Password", false, FieldType::numeric("1")));
  screen->openForm(nullptr);
  drive::settle();
  EXPECT_FALSE(navigation->presentedViewController());
  // Signed out meanwhile: taps open nothing and the rows stay.
  const auto before = shown();
  // After signing out the rows keep their values and taps open no form.
  signIn(nullptr);
  EXPECT_EQ(shown(), before);
  for (const std::size_t row : {0U, 2U}) {
    drive::tapRow(*screen->tableView(), {0, row});
    drive::settle();
    EXPECT_FALSE(navigation->presentedViewController()) << row;
  }
}

TEST_F(SecuritySettingsScreenTest, WithoutANavigationControllerNothingIsPresented) {
  screen = SecuritySettingsVC::make(securityRows());
  // Keeping the window in a local holds the screen as its root, with no navigation controller
  // around it.
  const auto own = drive::makeKeyWindow(screen);
  drive::settle();
  screen->openForm(screen->securityFields().front());
  drive::settle();
  EXPECT_FALSE(screen->presentedViewController());
}

TEST_F(SecuritySettingsScreenTest, APullAndAChangedFieldReloadTheProfileWithoutTheHud) {
  open();
  struct Case {
    const char* what;
    bool pull;
    int status;
    std::string body;
    std::string email;
  };
  // Cases run in order on one screen, so each expected address follows the previous case. A failed
  // pull keeps the first address, a failed reload keeps the pulled one, and a placeholder answer
  // shows "Set Email".
  const std::vector<Case> cases{
      {"a failed pull", true, 500, R"({"errors": ["down"]})", "ada@clinic.test"},
      {"a pull", true, 200, profileWith("pulled@clinic.test"), "pulled@clinic.test"},
      {"a failed reload", false, 500, R"({"errors": ["down"]})", "pulled@clinic.test"},
      {"a changed field", false, 200, profileWith("a@example.com"), "Set Email"},
  };
  // Counts earlier requests so that each case must add exactly one profile GET.
  std::size_t requests = rig.sent().size();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    rig.session->script(httpAnswer(c.status, c.body));
    hud->calls.clear();
    if (c.pull) {
      ASSERT_TRUE(drive::pullToRefresh(*screen->tableView()));
      EXPECT_TRUE(screen->refreshControl()->isRefreshing());
    } else {
      screen->didUpdateField();
    }
    drive::settle();
    // The refresh control stops whether the reload succeeded or failed.
    EXPECT_FALSE(screen->refreshControl()->isRefreshing());
    ASSERT_EQ(rig.sent().size(), ++requests);
    EXPECT_TRUE(rig.sent().back().starts_with("GET profile")) << rig.sent().back();
    // Neither a pull nor a field change shows the HUD.
    EXPECT_TRUE(hud->calls.empty());
    EXPECT_EQ(shown().front(), c.email);
  }
}

TEST_F(SecuritySettingsScreenTest, ASizeTransitionReloadsOnceItHasCompleted) {
  open();
  // The row is changed before the transition; the cell must not show the change until the
  // transition has completed.
  fields[0]->setFieldType(FieldType::email("redrawn"));
  drive::transitionToSize({844, 390});
  const auto content = cell(0)->contentConfiguration();
  ASSERT_TRUE(content);
  EXPECT_EQ(content->secondaryText, "ada@clinic.test") << "not before the transition completes";
  drive::settle();
  EXPECT_EQ(shown().front(), "redrawn");
}

TEST_F(SecuritySettingsScreenTest, ATextSizeChangeResizesTheHeaderAndRedrawsTheRows) {
  open();
  for (const auto category :
       {ui::ContentSizeCategory::accessibilityExtraLarge, ui::ContentSizeCategory::small}) {
    // A different value per size makes each pass prove the rows were redrawn.
    const std::string redrawn = category == ui::ContentSizeCategory::small ? "size S" : "size XL";
    fields[0]->setFieldType(FieldType::email(redrawn));
    drive::setContentSizeCategory(category);
    const auto body = ui::Font::preferredFont(ui::TextStyle::body).pointSize();
    const auto& font = screen->mainSectionHeader()->label()->font();
    // The header font is two points below the body text style at the new size, in regular weight.
    EXPECT_EQ(font.pointSize(), body - 2);
    EXPECT_EQ(font.weight(), ui::FontWeight::regular);
    EXPECT_EQ(shown().front(), redrawn);
  }
}

TEST_F(SecuritySettingsScreenTest, TheTableHeightFollowsItsContentUnderTheEdgePins) {
  open();
  auto& table = *screen->tableView();
  // Exactly one height constraint sits on the table: the screen's own. It has priority 250 and a
  // constant equal to the content height.
  const auto heights = drive::constraintsOf(table, ui::LayoutAttribute::height);
  ASSERT_EQ(heights.size(), 1U);
  EXPECT_EQ(heights[0], screen->tableHeightConstraint());
  EXPECT_EQ(heights[0]->priority(), ui::LayoutPriority{250});
  EXPECT_EQ(heights[0]->constant(), table.contentSize().height);
  EXPECT_GT(table.contentSize().height, 0);
}

TEST_F(SecuritySettingsScreenTest, TheScreenGoesWhenItsNavigationLetsGo) {
  open();
  // With the test's reference dropped, popping must leave nothing else holding the screen.
  const std::weak_ptr<SecuritySettingsVC> weak = screen;
  screen.reset();
  navigation->popViewController(false);
  drive::settle();
  EXPECT_TRUE(weak.expired());
}

}  // namespace security_settings_screen_test
}  // namespace halvoran::settings
