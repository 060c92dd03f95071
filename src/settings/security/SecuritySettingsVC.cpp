/*
 * Shows the security rows in one table section and, when an enabled row is picked, opens the
 * matching form as a sheet. viewDidLoad loads the rows given at construction into the data source.
 * refreshFields rewrites the e-mail and MFA phone rows from the signed-in patient in the main
 * store. After a form reports an update, didUpdateField fetches the current user again and ends
 * the refresh control on the main queue; forms come from SecSettingsAMFormBuilder, picked by the
 * row's field type.
 */
#include "settings/security/SecuritySettingsVC.h"

#include <string>
#include <utility>

#include "core/di/DI.h"
#include "core/effects/ProfileEffects.h"
#include "core/state/MainStore.h"
#include "forms/settings/AMSecSettingsModel.h"
#include "forms/settings/SettingsAMFormScreen.h"
#include "model/Patient.h"
#include "platform/dispatch/Runtime.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/values/Font.h"
#include "settings/rows/FormInputCells.h"
#include "settings/security/SecSettingsAMFormBuilder.h"
#include "uikit/controllers/StyledNavigation.h"
#include "uikit/controllers/ViewControllerUtilities.h"
#include "uikit/helpers/InstalledEffectPorts.h"
#include "uikit/theme/ThemeConfiguration.h"

namespace halvoran::settings {

namespace security_settings_screen_detail {

// refreshFields matches rows by these names, not by their field type.
constexpr const char* kEmailRow = "email";
constexpr const char* kMfaPhoneRow = "mfa_phone_number";

std::shared_ptr<const model::Patient> signedInPatient() {
  const auto& store = uikit::ThemeConfiguration::container().resolve(core::DI::Name::mainStore);
  // Null when no store is registered; otherwise the store's current user, which may itself be
  // null.
  return store ? store->state()->currentUser.value() : nullptr;
}

// The form a row of this kind opens; nothing for a kind without one.
std::optional<SecSettingsAMFormBuilder::Built> formFor(const FieldType& type,
                                                       const model::Patient& patient) {
  // Only these three kinds open a form; any other kind returns nothing, so picking such a row does
  // nothing.
  if (std::holds_alternative<field_type::Password>(type)) {
    return SecSettingsAMFormBuilder::makeChangePasswordScreen();
  }
  if (std::holds_alternative<field_type::Email>(type)) {
    return SecSettingsAMFormBuilder::makeChangeEmailScreen();
  }
  if (std::holds_alternative<field_type::MfaPhone>(type)) {
    // The patient's saved channel preselects the phone form's radio.
    return SecSettingsAMFormBuilder::makeMFAPhoneNumberScreen(patient.mfaChannel);
  }
  return std::nullopt;
}

}  // namespace security_settings_screen_detail

SecuritySettingsVC::SecuritySettingsVC(Tag, std::vector<FormFieldInputPtr> securityFields)
    : securityFields_(std::move(securityFields)) {}

std::shared_ptr<SecuritySettingsVC> SecuritySettingsVC::make(
    std::vector<FormFieldInputPtr> securityFields) {
  // make builds the screen under a shared_ptr, which shared_from_this in self() requires.
  return std::make_shared<SecuritySettingsVC>(Tag{}, std::move(securityFields));
}

std::shared_ptr<SecuritySettingsVC> SecuritySettingsVC::self() {
  return std::static_pointer_cast<SecuritySettingsVC>(shared_from_this());
}

// ---- lifecycle

void SecuritySettingsVC::viewDidLoad() {
  ViewController::viewDidLoad();
  setUpList(makeSecurityHeader(), true);
  // The cell class is registered before rows are loaded, so dequeues under kReuseIdentifier yield
  // the form input cells the presenter configures.
  list_->table()->registerClass<AMFormInputCell>(kReuseIdentifier);
  uikit::DataSource<FormFieldInputPtr>::Section section;
  // Every row gets the same reuse identifier, and all go into section 0.
  for (const auto& row : securityFields_) section.emplace_back(row, kReuseIdentifier);
  rows_->dataSource().update(0, std::move(section));
  reloadTable();
}

void SecuritySettingsVC::traitCollectionDidChange(
    const std::optional<ui::TraitCollection>& previous) {
  ViewController::traitCollectionDidChange(previous);
  // A trait change can arrive before viewDidLoad has built the list; then there is no header to
  // restyle.
  if (!list_) return;
  mainSectionHeader_->label()->setFont(ui::Font::systemFont(settingsListHeaderTextSize()));
  reloadTable();
}

// ---- set-up

// No text: the header only leaves room above the rows.
std::shared_ptr<uikit::DefaultSectionHeader> SecuritySettingsVC::makeSecurityHeader() {
  return makeSettingsListHeader("");
}

// ---- the rows

void SecuritySettingsVC::refreshFields() {
  using namespace security_settings_screen_detail;
  const auto patient = signedInPatient();
  // Without a signed-in patient, the rows and the table stay as they are.
  if (!patient) return;
  for (const auto& row : securityFields_) {
    if (!row) continue;
    if (row->name() == kEmailRow) {
      row->setFieldType(FieldType::email(securityEmailText(patient->email)));
    } else if (row->name() == kMfaPhoneRow) {
      // A patient without an MFA number gets an empty phone row.
      row->setFieldType(FieldType::mfaPhone(patient->mfaPhoneNumber.value_or("")));
    }
  }
  reloadTable();
}

void SecuritySettingsVC::updatePatientInfo() {
  core::fetchCurrentUser(uikit::ThemeConfiguration::container(), uikit::installedEffectPorts(),
                         [weak = std::weak_ptr(self())](bool) {
                           // Moves to the main queue before touching the refresh control.
                           platform::Runtime::shared()->mainQueue()->async([weak] {
                             if (const auto screen = weak.lock())
                               screen->refreshControl_->endRefreshing();
                           });
                         });
}

// Called by an opened form through the delegate set in openForm.
void SecuritySettingsVC::didUpdateField() {
  updatePatientInfo();
}

// ---- forms

void SecuritySettingsVC::openForm(const FormFieldInputPtr& row) {
  const auto patient = security_settings_screen_detail::signedInPatient();
  if (!row || !patient) return;
  auto built = security_settings_screen_detail::formFor(row->fieldType(), *patient);
  const auto navigation = navigationController();
  if (!built || !navigation) return;
  auto model = forms::AMSecSettingsModel::make(std::move(built->first));
  const auto form = forms::SettingsAMFormScreen::make(std::move(built->second), std::move(model));
  // The delegate is held weakly, so the form does not keep this screen alive.
  form->setDelegate(std::weak_ptr<EditProfileFieldViewControllerDelegate>(self()));
  const auto wrapper = uikit::styled(form);
  wrapper->setModalPresentationStyle(ui::ModalPresentationStyle::formSheet);
  // Presented over the navigation controller as a form sheet of kFormSize.
  wrapper->setPreferredContentSize(kFormSize);
  navigation->present(wrapper, uikit::transitionsAnimate());
}

// ---- table

std::size_t SecuritySettingsVC::numberOfSections(ui::TableView&) {
  return 1;
}

std::size_t SecuritySettingsVC::numberOfRowsInSection(ui::TableView& tableView,
                                                      std::size_t section) {
  // Only section 0 has rows, as counted by the data source.
  return section == 0 ? rows_->numberOfRowsInSection(tableView, 0) : 0;
}

std::shared_ptr<ui::TableViewCell> SecuritySettingsVC::cellForRowAt(ui::TableView& tableView,
                                                                    ui::IndexPath indexPath) {
  // Other sections get a blank cell and never reach the data source.
  if (indexPath.section != 0) return std::make_shared<ui::TableViewCell>();
  return rows_->cellForRowAt(tableView, indexPath);
}

std::shared_ptr<ui::View> SecuritySettingsVC::viewForHeaderInSection(ui::TableView&,
                                                                     std::size_t section) {
  return section == 0 ? mainSectionHeader_ : nullptr;
}

std::optional<ui::CGFloat> SecuritySettingsVC::heightForHeaderInSection(ui::TableView&,
                                                                        std::size_t section) {
  // Section 0's header sizes itself; any other section's header takes no height.
  return section == 0 ? ui::TableView::automaticDimension : 0;
}

void SecuritySettingsVC::didSelectRowAt(ui::TableView&, ui::IndexPath indexPath) {
  if (indexPath.section != 0) return;
  const auto* row = rows_->dataSource().item(indexPath);
  // A form opens only for a row that has a field input and is not disabled.
  if (row && row->first && !row->first->disabled()) openForm(row->first);
}

}  // namespace halvoran::settings
