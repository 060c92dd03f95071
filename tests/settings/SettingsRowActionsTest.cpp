// The settings rows that open a screen: what each opens, under which title, pushed or presented
// as a sheet, and when nothing opens at all.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "core/state/app/AppAction.h"
#include "core/state/app/AppState.h"
#include "model/Customer.h"
#include "model/Patient.h"
#include "platform/foundation/TestSuite.h"
#include "platform/ui/controller/NavigationController.h"
#include "settings/SettingsRowActions.h"
#include "settings/datasharing/DataSharingVC.h"
#include "settings/family/MyFamilyViewController.h"
#include "settings/profile/ProfileViewController.h"
#include "settings/rows/SettingsRows.h"
#include "settings/security/SecuritySettingsVC.h"
#include "support/Layers.h"
#include "support/state/StateFixtures.h"
#include "support/ui/ControllerDriver.h"
#include "support/ui/ScriptedScreenRig.h"
#include "support/ui/UiDriver.h"
#include "uikit/views/StyledTableView.h"

namespace halvoran::settings {
namespace settings_row_actions_test {

namespace drive = ui::test_support;
namespace fixtures = halvoran::test_support;

// A copy of the fixture's dependent 7, so firstName can be set without changing the fixture's
// object. It is used both for the patient's family and for the edit-family-member action.
std::shared_ptr<const model::Dependent> familyMember() {
  auto member = std::make_shared<model::Dependent>(*fixtures::makeDependent(7, "Kim Lee"));
  member->firstName = "Kim";
  return member;
}

// The patient 1 with the family member 7 and, when `withPlan`, one insurance plan.
std::shared_ptr<const model::Patient> patientWith(bool withPlan) {
  // The patient copy holds the member. The optional plan sets only a subscriber id and has no
  // payor.
  auto patient = std::make_shared<model::Patient>(*fixtures::makePatient(1, {familyMember()}));
  patient->firstName = "Ann";
  if (withPlan) {
    auto plan = std::make_shared<model::PayorPlan>();
    plan->subscriberId = "W1";
    patient->payorPlans = {plan};
  }
  return patient;
}

// Each value except patient takes away one thing a row action may need: the user, the navigation
// controller, the plan or the organisation record.
enum class Situation { patient, noPatient, noNavigation, noPlan, noCustomer };

// Used as the label in SCOPED_TRACE. The empty return after the switch only covers values outside
// the enum.
const char* describe(Situation situation) {
  switch (situation) {
    case Situation::patient:
      return "patient";
    case Situation::noPatient:
      return "no patient";
    case Situation::noNavigation:
      return "no navigation controller";
    case Situation::noPlan:
      return "patient without a plan";
    case Situation::noCustomer:
      return "no organisation record";
  }
  return "";
}

// The opener in a navigation controller of a key window (or alone), over the real store.
struct Opening {
  // The rig is built with the state for the situation before the opener goes into a window. Except
  // in noNavigation, the opener is the root of a navigation controller, so a push shows up as
  // navigation->topViewController(). settle lets the window finish showing the opener before any
  // action runs.
  Opening(const std::shared_ptr<platform::Runtime>& runtime, Situation situation)
      : rig(runtime, state(situation)) {
    if (situation != Situation::noNavigation) {
      navigation = ui::NavigationController::make(opener);
      window = drive::makeKeyWindow(navigation);
    } else {
      window = drive::makeKeyWindow(opener);
    }
    drive::settle();
  }

  // noPatient gives a bare state built from a default date, with no user. Every other case is
  // signed in. noCustomer leaves the organisation record unset, and the rest get an empty
  // Customer.
  static core::App::State state(Situation situation) {
    if (situation == Situation::noPatient) return core::App::State(platform::Date{});
    auto state = fixtures::signedIn(patientWith(situation != Situation::noPlan));
    if (situation == Situation::noCustomer) return state;
    state.customer =
        core::Version(core::App::State::CustomerPtr(std::make_shared<const model::Customer>()));
    return state;
  }

  // The screen shown over the opener: pushed, or the root of a presented navigation controller.
  ui::ViewControllerPtr shown(bool& presented) const {
    presented = false;
    if (!navigation) return opener->presentedViewController();
    if (const auto sheet = std::dynamic_pointer_cast<ui::NavigationController>(
            navigation->presentedViewController())) {
      presented = true;
      return sheet->viewControllers().empty() ? nullptr : sheet->viewControllers().front();
    }
    const auto top = navigation->topViewController();
    return top == opener ? nullptr : top;
  }

  fixtures::ScriptedScreenRig rig;
  std::shared_ptr<ui::ViewController> opener = std::make_shared<ui::ViewController>();
  std::shared_ptr<ui::NavigationController> navigation;
  std::shared_ptr<ui::Window> window;
};

// Member initialisers run before the constructor body, so wasTestSuite_ holds the flag's value
// from before the test, and the destructor puts that value back.
class SettingsRowActionsTest : public ::testing::Test {
 protected:
  SettingsRowActionsTest() { platform::setRunningTestSuite(true); }
  ~SettingsRowActionsTest() override { platform::setRunningTestSuite(wasTestSuite_); }

  drive::UiEnvironment env;
  bool wasTestSuite_ = platform::isRunningTestSuite();
};

TEST_F(SettingsRowActionsTest, EachRowOpensItsScreenOrNothing) {
  // The needs* flags name the situations in which the row must open nothing. sheetOnPad means the
  // screen is presented as a form sheet on a pad instead of being pushed. needsCustomer defaults
  // to false, so the entries with seven values do not need the organisation record.
  struct Case {
    const char* name;
    std::function<void(const ui::ViewControllerPtr&)> action;
    const char* title;
    std::function<bool(const ui::ViewControllerPtr&)> isScreen;
    bool needsPatient;
    bool needsPlan;
    bool sheetOnPad;
    bool needsCustomer = false;
  };
  auto isProfile = [](const ui::ViewControllerPtr& c) {
    return std::dynamic_pointer_cast<ProfileViewController>(c) != nullptr;
  };
  // Only security needs the organisation record. Data sharing does not need a patient, so it is
  // the one row that still opens in the noPatient situation.
  const Case cases[] = {
      {"profile", showProfile, "Profile", isProfile, true, false, false},
      {"medical", showMedical, "Medical", isProfile, true, false, false},
      {"insurance", showInsurance, "Insurance", isProfile, true, true, false},
      {"family member",
       [](const ui::ViewControllerPtr& from) { showEditFamilyMember(from, familyMember()); },
       "Edit Family Member", isProfile, true, false, false},
      {"security", showSecurity, "Security",
       [](const ui::ViewControllerPtr& c) {
         return std::dynamic_pointer_cast<SecuritySettingsVC>(c) != nullptr;
       },
       true, false, true, true},
      {"data sharing", showDataSharing, "Data Sharing",
       [](const ui::ViewControllerPtr& c) {
         return std::dynamic_pointer_cast<DataSharingVC>(c) != nullptr;
       },
       false, false, true},
      {"my family", showMyFamily, "My Family",
       [](const ui::ViewControllerPtr& c) {
         return std::dynamic_pointer_cast<MyFamilyViewController>(c) != nullptr;
       },
       true, false, true},
  };
  // 7 rows × 2 idioms × 5 situations = 70 runs, each with a new Opening, so no screen carries over
  // from one run to the next.
  for (const auto& c : cases) {
    for (const bool pad : {false, true}) {
      for (const auto situation :
           {Situation::patient, Situation::noPatient, Situation::noNavigation, Situation::noPlan,
            Situation::noCustomer}) {
        SCOPED_TRACE(std::string(c.name) + (pad ? ", pad, " : ", phone, ") + describe(situation));
        drive::setIdiom(pad ? ui::UserInterfaceIdiom::pad : ui::UserInterfaceIdiom::phone);
        Opening opening(env.runtime(), situation);
        c.action(opening.opener);
        drive::settle();
        bool presented = false;
        const auto screen = opening.shown(presented);
        // The expected outcome comes from the flags, and noNavigation never opens anything. For
        // example, insurance on a phone with noPlan has needsPlan set, so opens is false and
        // screen must be null.
        const bool opens = situation != Situation::noNavigation &&
                           !(c.needsPatient && situation == Situation::noPatient) &&
                           !(c.needsPlan && situation == Situation::noPlan) &&
                           !(c.needsCustomer && situation == Situation::noCustomer);
        // ASSERT ends the whole test at the first mismatch, because the checks below would
        // dereference a null screen.
        ASSERT_EQ(screen != nullptr, opens);
        if (!opens) continue;
        EXPECT_TRUE(c.isScreen(screen));
        EXPECT_EQ(screen->title(), c.title);
        // A sheet is expected only on a pad, and only for rows marked sheetOnPad. For example,
        // security on a phone is pushed, so presented must be false there.
        const bool sheet = pad && c.sheetOnPad;
        EXPECT_EQ(presented, sheet);
        // The opener's navigation controller is expected to report the form-sheet style exactly
        // when a sheet is shown, while the presented controller itself must not.
        EXPECT_EQ(
            opening.navigation->modalPresentationStyle() == ui::ModalPresentationStyle::formSheet,
            sheet);
        if (sheet) {
          EXPECT_NE(opening.navigation->presentedViewController()->modalPresentationStyle(),
                    ui::ModalPresentationStyle::formSheet);
        }
      }
    }
  }
}

// Pushes three editors onto one stack: the profile, then a family member from the profile, then
// insurance from the member. It checks that the header labels differ (legal names only on the
// profile), that each editor has its own picture source, and that the insurance editor has neither
// a save button nor extra inputs.
TEST_F(SettingsRowActionsTest, ProfileEditorsGetTheirRowsAndANewPictureSourceEach) {
  Opening opening(env.runtime(), Situation::patient);
  showProfile(opening.opener);
  drive::settle();
  const auto profile =
      std::dynamic_pointer_cast<ProfileViewController>(opening.navigation->topViewController());
  ASSERT_TRUE(profile);
  ASSERT_TRUE(profile->collection()->extraInputs);
  EXPECT_EQ((*profile->collection()->extraInputs)[1]->displayName(), "Legal First Name");
  EXPECT_TRUE(profile->saveButton());
  // The profile controller is passed as the opener, so the member editor is pushed onto the same
  // navigation controller.
  showEditFamilyMember(profile, familyMember());
  drive::settle();
  const auto member =
      std::dynamic_pointer_cast<ProfileViewController>(opening.navigation->topViewController());
  ASSERT_TRUE(member);
  ASSERT_NE(member, profile);
  ASSERT_TRUE(member->collection()->extraInputs);
  EXPECT_EQ((*member->collection()->extraInputs)[1]->displayName(), "First Name");
  ASSERT_TRUE(member->imagePicker());
  EXPECT_NE(member->imagePicker(), profile->imagePicker());
  showInsurance(member);
  drive::settle();
  const auto insurance =
      std::dynamic_pointer_cast<ProfileViewController>(opening.navigation->topViewController());
  ASSERT_TRUE(insurance);
  EXPECT_FALSE(insurance->saveButton());
  EXPECT_FALSE(insurance->collection()->extraInputs);
}

// Replaces the state's empty organisation record with one whose credentials are editable before
// Security opens. The screen must then list exactly two fields: an editable email and a password
// showing the mask.
TEST_F(SettingsRowActionsTest, SecurityOpensWithTheRowsOfThePatientAndTheOrganisation) {
  Opening opening(env.runtime(), Situation::patient);
  auto customer = std::make_shared<model::Customer>();
  customer->isCredentialsEditable = true;
  opening.rig.store->dispatch(core::App::Action::updateCustomer(customer));
  drive::settle();
  showSecurity(opening.opener);
  drive::settle();
  const auto security =
      std::dynamic_pointer_cast<SecuritySettingsVC>(opening.navigation->topViewController());
  ASSERT_TRUE(security);
  ASSERT_EQ(security->securityFields().size(), 2U);
  EXPECT_EQ(security->securityFields()[0]->name(), "email");
  EXPECT_FALSE(security->securityFields()[0]->disabled());
  EXPECT_EQ(std::get<field_type::Password>(security->securityFields()[1]->fieldType()).text,
            kPasswordMask);
}

// The family list must use the themed table view class, with the plain table style.
TEST_F(SettingsRowActionsTest, TheFamilyListOpensOnAPlainStyledTable) {
  Opening opening(env.runtime(), Situation::patient);
  showMyFamily(opening.opener);
  drive::settle();
  const auto family =
      std::dynamic_pointer_cast<MyFamilyViewController>(opening.navigation->topViewController());
  ASSERT_TRUE(family);
  EXPECT_TRUE(std::dynamic_pointer_cast<uikit::StyledTableView>(family->tableView()));
  EXPECT_EQ(family->tableView()->style(), ui::TableViewStyle::plain);
}

}  // namespace settings_row_actions_test
}  // namespace halvoran::settings
