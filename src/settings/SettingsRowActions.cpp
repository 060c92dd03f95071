/*
 * Opens the screens behind the settings rows. Each show function reads the main store once when
 * called and builds its screen from fresh rows. It sets the title, then either pushes it through
 * uikit::pushFrom or, for the sheet screens, through pushOrPresentSheet. The helpers resolve the
 * store on each call and treat a missing store like a missing patient or customer, so the caller
 * simply returns.
 */
#include "settings/SettingsRowActions.h"

#include <string>
#include <utility>
#include <vector>

#include "conversation/attachments/ImagePicker.h"
#include "core/di/DI.h"
#include "core/state/MainStore.h"
#include "platform/texts/AccountTexts.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/controller/NavigationController.h"
#include "settings/datasharing/DataSharingVC.h"
#include "settings/family/MyFamilyViewController.h"
#include "settings/profile/ProfileViewController.h"
#include "settings/rows/SettingsRows.h"
#include "settings/security/SecuritySettingsVC.h"
#include "uikit/controllers/StyledNavigation.h"
#include "uikit/controllers/ViewControllerUtilities.h"
#include "uikit/theme/ThemeConfiguration.h"
#include "uikit/views/StyledTableView.h"

namespace halvoran::settings {
namespace settings_row_actions_detail {

using Strings = texts::ProfileStrings;

// Resolved from the dependency container on each call; null when no main store is registered.
const std::shared_ptr<core::AppStore>& rowActionsStore() {
  return uikit::ThemeConfiguration::container().resolve(core::DI::Name::mainStore);
}

core::App::State::UserPtr signedInPatient() {
  const auto& store = rowActionsStore();
  // A snapshot: a screen built from it does not follow later changes to the patient.
  return store ? store->state()->currentUser.value() : nullptr;
}

core::App::State::CustomerPtr storedCustomer() {
  const auto& store = rowActionsStore();
  return store ? store->state()->customer.value() : nullptr;
}

// Converts each row pointer to the FormInput base it derives from; no rows gives an empty list.
std::vector<std::shared_ptr<FormInput>> inputs(const std::vector<FormFieldInputPtr>& rows) {
  return {rows.begin(), rows.end()};
}

// The headed form puts the avatar and both names above the rows; the profile passes no dependent,
// the family editor passes its own.
std::shared_ptr<ProfileViewController> headedEditor(
    const ProfileRows& rows, std::shared_ptr<const model::Dependent> dependent) {
  return ProfileViewController::make(rows.avatar, rows.firstName, rows.lastName, inputs(rows.list),
                                     std::move(dependent), conversation::ImagePicker::make(), true);
}

// Pushed on a phone; on a pad presented from the opener's navigation controller in a themed one,
// the opener's controller set to the form-sheet style.
void pushOrPresentSheet(const ui::ViewControllerPtr& from, const ui::ViewControllerPtr& screen) {
  // Without an opener or without a navigation controller nothing is shown.
  const auto navigation = from ? from->navigationController() : nullptr;
  if (!navigation) return;
  // The idiom comes from the main screen, not from the opener, so every non-pad device pushes.
  if (ui::Screen::main().traitCollection().userInterfaceIdiom != ui::UserInterfaceIdiom::pad) {
    navigation->pushViewController(screen, uikit::transitionsAnimate());
    return;
  }
  // Wraps the screen in the themed navigation controller that is presented.
  const auto wrapper = uikit::styled(screen);
  navigation->setModalPresentationStyle(ui::ModalPresentationStyle::formSheet);
  navigation->present(wrapper, uikit::transitionsAnimate());
}

}  // namespace settings_row_actions_detail

void showProfile(const ui::ViewControllerPtr& from) {
  using namespace settings_row_actions_detail;
  // Without a signed-in patient no profile opens.
  const auto patient = signedInPatient();
  if (!patient) return;
  // The customer may be null and is passed on as a null pointer, unlike in showSecurity, which
  // requires it.
  const auto customer = storedCustomer();
  const auto screen = headedEditor(profileRows(*patient, customer.get()), nullptr);
  screen->setTitle(texts::localized(Strings::profileTitle, "Profile"));
  uikit::pushFrom(from, screen);
}

void showMedical(const ui::ViewControllerPtr& from) {
  using namespace settings_row_actions_detail;
  const auto patient = signedInPatient();
  if (!patient) return;
  // Only the medical rows, with no avatar or name fields.
  const auto screen = ProfileViewController::make(inputs(medicalRows(*patient)),
                                                  conversation::ImagePicker::make(), true);
  screen->setTitle(texts::localized(Strings::medicalTitle, "Medical"));
  uikit::pushFrom(from, screen);
}

void showInsurance(const ui::ViewControllerPtr& from) {
  // A null patient (no store or nobody signed in) makes showInsuranceOf return at once.
  showInsuranceOf(from, settings_row_actions_detail::signedInPatient());
}

void showInsuranceOf(const ui::ViewControllerPtr& from,
                     const std::shared_ptr<const model::Patient>& patient) {
  using namespace settings_row_actions_detail;
  // Only the first plan is shown; an empty list or a null first entry opens nothing.
  if (!patient || patient->payorPlans.empty() || !patient->payorPlans.front()) return;
  const auto screen =
      ProfileViewController::make(inputs(insuranceRows(*patient->payorPlans.front())),
                                  conversation::ImagePicker::make(), false);
  screen->setTitle(texts::localized(Strings::insuranceTitle, "Insurance"));
  uikit::pushFrom(from, screen);
}

void showSecurity(const ui::ViewControllerPtr& from) {
  using namespace settings_row_actions_detail;
  const auto patient = signedInPatient();
  const auto customer = storedCustomer();
  // Both are required, because securityRows reads the patient and the organisation's record.
  if (!patient || !customer) return;
  const auto screen = SecuritySettingsVC::make(securityRows(*patient, *customer));
  screen->setTitle(texts::localized(texts::SettingsStrings::securityTitle, "Security"));
  pushOrPresentSheet(from, screen);
}

// No store read and no patient check: DataSharingVC::make takes no arguments.
void showDataSharing(const ui::ViewControllerPtr& from) {
  const auto screen = DataSharingVC::make();
  screen->setTitle(
      texts::localized(texts::DataSharingStrings::dataSharingNavTitleLabel, "Data Sharing"));
  settings_row_actions_detail::pushOrPresentSheet(from, screen);
}

void showEditFamilyMember(const ui::ViewControllerPtr& from,
                          const std::shared_ptr<const model::Dependent>& dependent) {
  using namespace settings_row_actions_detail;
  // The signed-in patient is checked even though the rows come from the dependent alone.
  if (!dependent || !signedInPatient()) return;
  const auto screen = headedEditor(dependentRows(*dependent), dependent);
  screen->setTitle(texts::localized(Strings::editFamilyMemberTitle, "Edit Family Member"));
  uikit::pushFrom(from, screen);
}

void showMyFamily(const ui::ViewControllerPtr& from) {
  if (!settings_row_actions_detail::signedInPatient()) return;
  // The family list is given its own plain-style table.
  const auto screen =
      MyFamilyViewController::make(uikit::StyledTableView::make({}, ui::TableViewStyle::plain));
  screen->setTitle(texts::localized(texts::ProfileStrings::myFamilyTitle, "My Family"));
  settings_row_actions_detail::pushOrPresentSheet(from, screen);
}

}  // namespace halvoran::settings
