// The family list on the library's own store, effects and REST layer against the local service:
// a dependent added through the real form joins the list, and its row opens its editor, whose
// Save goes to the service.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "core/effects/ProfileEffects.h"
#include "core/state/app/AppState.h"
#include "platform/ui/controller/AlertController.h"
#include "platform/ui/controller/NavigationController.h"
#include "settings/SettingsRowActions.h"
#include "settings/family/AddMinorDependentViewController.h"
#include "settings/family/FamilySettingAddDependentCell.h"
#include "settings/family/FamilySettingCell.h"
#include "settings/family/MyFamilyViewController.h"
#include "settings/profile/ProfileUpdateButton.h"
#include "settings/profile/ProfileViewController.h"
#include "support/Layers.h"
#include "support/model/TestDates.h"
#include "support/service/LiveScreenTest.h"
#include "support/ui/ControllerDriver.h"
#include "support/ui/TableDriver.h"
#include "support/ui/TextDriver.h"
#include "support/ui/UiDriver.h"
#include "uikit/controllers/ViewControllerUtilities.h"
#include "uikit/helpers/InstalledEffectPorts.h"

namespace halvoran::settings {
namespace my_family_integration_test {

namespace drive = ui::test_support;

// The service's patient signed in, the family list opened from a screen of the host.
class MyFamilyIntegrationTest : public testing_service::LiveScreenTest {
 protected:
  // Assertions inside start and signIn end only those helpers, so each step checks for a fatal
  // failure before the next one runs.
  void open() {
    start();
    ASSERT_FALSE(HasFatalFailure());
    signIn();
    ASSERT_FALSE(HasFatalFailure());
    // The home screen loads the organisation's settings; here the test does.
    onMain([this] { core::fetchCustomer(*container_, uikit::installedEffectPorts()); });
    // Blocks until the fetched organisation is in the store, because the list reads the customer
    // when it builds its rows.
    ASSERT_TRUE(
        waiter().waitFor([](const App::State& s) { return s.customer.value() != nullptr; }));
    // home_ becomes the navigation root and showMyFamily pushes the list on top of it. That is why
    // family() looks at index 1 of the stack.
    onMain([this] {
      navigation_ = ui::NavigationController::make(home_);
      window_ = drive::makeKeyWindow(navigation_);
      showMyFamily(home_);
    });
  }

  // On the main thread.
  std::shared_ptr<MyFamilyViewController> family() const {
    // Index 0 is home_. Index 1 is the list once it has been pushed, and null before then or if
    // something else sits there.
    const auto stack = navigation_->viewControllers();
    return stack.size() > 1 ? std::dynamic_pointer_cast<MyFamilyViewController>(stack[1]) : nullptr;
  }
  std::size_t rows() const {
    const auto list = family();
    // Zero until the list exists, so polling with eventually is possible before the push has
    // finished.
    return list ? list->tableView()->numberOfRows(0) : 0;
  }
  // The toolkit solves no constraints: the table gets a frame tall enough for every row.
  template <typename Cell>
  std::shared_ptr<Cell> cell(std::size_t row) const {
    const auto list = family();
    if (!list) return nullptr;
    // A 3000-point-high frame gives every row a place on screen, so cellForRow can return cells
    // for rows that a real screen would not show.
    list->tableView()->setFrame({{0, 0}, {390, 3000}});
    list->viewDidLayoutSubviews();
    list->tableView()->layoutIfNeeded();
    return std::dynamic_pointer_cast<Cell>(list->tableView()->cellForRow({0, row}));
  }

  // Focus, type, then end editing on the window, so the field finishes its edit before the next
  // field is filled.
  void enter(forms::TextInputStackView& field, const std::string& text) {
    ASSERT_TRUE(drive::focus(*field.textField()));
    drive::type(*field.textField(), text);
    drive::endEditing(*window_);
  }
  // Fills in every field of the form in order, ticks the agreement box, and then taps Add. The
  // date of birth is chosen through the date picker, at local noon on 1 June 2019.
  void fillAndAdd(AddMinorDependentViewController& form) {
    enter(*form.firstNameField(), "June");
    enter(*form.lastNameField(), "Lovelace");
    ASSERT_TRUE(drive::focus(*form.dateOfBirthField()->textField()));
    form.dateOfBirthField()->datePicker()->userPick(testing_support::localNoon(2019, 6, 1));
    drive::endEditing(*window_);
    enter(*form.zipcodeField(), "02139");
    form.userAgreementView()->checkButtonTapped();
    // A failed tap stops this helper only. The caller continues and relies on the alert wait that
    // follows.
    ASSERT_TRUE(drive::tap(*form.addDependentButton()));
  }

  std::shared_ptr<ui::ViewController> home_ = std::make_shared<ui::ViewController>();
  std::shared_ptr<ui::NavigationController> navigation_;
};

TEST_F(MyFamilyIntegrationTest, ADependentAddedThroughTheFormJoinsTheListAndSavesThroughItsRow) {
  open();
  ASSERT_FALSE(HasFatalFailure());
  std::size_t before = 0;
  // The count includes the add row, which is always last. For example, one dependent plus the add
  // row gives a count of 2, with the add row at index 1.
  ASSERT_TRUE(eventually([&] {
    before = rows();
    return before >= 2 && cell<FamilySettingAddDependentCell>(before - 1) != nullptr;
  }));
  // The add row's button opens the real form.
  onMain(
      [&] { ASSERT_TRUE(drive::tap(*cell<FamilySettingAddDependentCell>(before - 1)->button())); });
  std::shared_ptr<AddMinorDependentViewController> form;
  ASSERT_TRUE(eventually([&] {
    form = std::dynamic_pointer_cast<AddMinorDependentViewController>(
        navigation_->topViewController());
    return form != nullptr;
  }));
  // The form is filled in on the main thread, like every other piece of UI work here.
  onMain([&] { fillAndAdd(*form); });
  ASSERT_TRUE(eventually([&] {
    const auto alert =
        std::dynamic_pointer_cast<ui::AlertController>(uikit::topMostPresented(navigation_));
    return alert && alert->title() == "Success!";
  }));
  onMain([] { EXPECT_TRUE(drive::tapAlertAction("Done")); });
  // Back on the list: the new dependent's row before the add row.
  ASSERT_TRUE(eventually([&] {
    // The new dependent takes the add row's old index, before - 1, and the add row moves to
    // before.
    const auto added = cell<FamilySettingCell>(before - 1);
    return navigation_->topViewController() == family() && rows() == before + 1 && added &&
           added->nameLabel()->text() == "June Lovelace";
  }));
  std::shared_ptr<ProfileViewController> editor;
  onMain([&] { EXPECT_TRUE(drive::tapRow(*family()->tableView(), {0, before - 1})); });
  ASSERT_TRUE(eventually([&] {
    editor = std::dynamic_pointer_cast<ProfileViewController>(navigation_->topViewController());
    return editor && editor->saveButton();
  }));
  std::int64_t id = 0;
  onMain([&] {
    EXPECT_EQ(editor->title(), "Edit Family Member");
    // extraInputs holds the header inputs of the editor. Entry 1 is the first name, which must be
    // the name just entered.
    ASSERT_TRUE(editor->collection()->extraInputs);
    const auto& header = *editor->collection()->extraInputs;
    EXPECT_EQ(std::get<field_type::Text>(header[1]->fieldType()).text, "June");
    EXPECT_EQ(editor->collection()->inputs.size(), 6U);
    // The id is read from the store's current user, picking the dependent whose first name is
    // "June". It stays 0 if no such dependent is found.
    for (const auto& d : store().state()->currentUser.value()->dependents) {
      if (d->firstName == "June") id = d->id;
    }
  });
  ASSERT_NE(id, 0);
  // Only requests received after this point are searched, so the earlier add request cannot
  // satisfy the check.
  const std::size_t sentBefore = service_->received().size();
  onMain([&] { EXPECT_TRUE(drive::tap(*editor->saveButton())); });
  const std::string path = "/api/sdk/v2/dependents/" + std::to_string(id);
  EXPECT_TRUE(eventually([&] {
    const auto received = service_->received();
    // Success is a PUT to the path for this dependent's id, received after the Save tap.
    for (std::size_t i = sentBefore; i < received.size(); ++i) {
      if (received[i].method == "PUT" && received[i].path == path) return true;
    }
    return false;
  }));
}

}  // namespace my_family_integration_test
}  // namespace halvoran::settings
