#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/publisher/Cancellable.h"
#include "platform/ui/control/RefreshControl.h"
#include "platform/ui/controller/ViewController.h"
#include "platform/ui/table/TableView.h"
#include "platform/ui/table/TableViewProtocols.h"
#include "platform/ui/view/LayoutConstraint.h"
#include "settings/SettingsListScreen.h"
#include "settings/SettingsListTable.h"
#include "settings/profile/EditProfileFieldViewControllerDelegate.h"
#include "settings/rows/FormFieldInput.h"
#include "settings/security/SecurityEmailText.h"
#include "settings/security/SecuritySettingsPresenter.h"
#include "uikit/controllers/BackArrowViewController.h"
#include "uikit/lists/TableViewDataSource.h"
#include "uikit/views/DefaultSectionHeader.h"

namespace halvoran::settings {

// The "Security" settings screen: one section of the patient's account-security rows (e-mail
// address, password, the phone number for two-step sign-in). A tap on a row opens its form by the
// row's kind in a form sheet; a finished form or a pull reloads the profile, and the rows follow
// each new version of the current user while the screen is on screen. The rows are the caller's
// objects: only their values change here. Made through `make`. Main queue only.
class SecuritySettingsVC : public SettingsListScreen,
                           public EditProfileFieldViewControllerDelegate {
  struct Tag {};

 public:
  using Rows = uikit::TableViewDataSource<FormFieldInputPtr, SecuritySettingsPresenter>;

  static constexpr const char* kReuseIdentifier = "AMFormInputTableViewCell";
  static constexpr ui::Size kFormSize{500, 500};

  SecuritySettingsVC(Tag, std::vector<FormFieldInputPtr> securityFields);
  static std::shared_ptr<SecuritySettingsVC> make(std::vector<FormFieldInputPtr> securityFields);

  const std::vector<FormFieldInputPtr>& securityFields() const { return securityFields_; }
  const std::shared_ptr<Rows>& securitySettingsDataSource() const { return rows_; }

  void viewDidLoad() override;
  void traitCollectionDidChange(const std::optional<ui::TraitCollection>& previous) override;
  void pulled() override { updatePatientInfo(); }
  void currentUserChanged() override { refreshFields(); }

  // Reloads the profile without the HUD; the refresh control stops once the answer is in, whatever
  // it is. Also the refresh control's action.
  void updatePatientInfo();
  // A form changed the account: the profile is reloaded as for a pull.
  void didUpdateField() override;
  // Copies the signed-in patient's address and two-step phone number into their rows and redraws;
  // without a patient the rows stay as they are.
  void refreshFields();
  // Opens the form of the row's kind (password, e-mail, two-step phone); any other kind, no
  // signed-in patient or no navigation controller opens nothing.
  void openForm(const FormFieldInputPtr& row);

  std::size_t numberOfSections(ui::TableView& tableView) override;
  std::size_t numberOfRowsInSection(ui::TableView& tableView, std::size_t section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAt(ui::TableView& tableView,
                                                  ui::IndexPath indexPath) override;
  std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView& tableView,
                                                   std::size_t section) override;
  std::optional<ui::CGFloat> heightForHeaderInSection(ui::TableView& tableView,
                                                      std::size_t section) override;
  void didSelectRowAt(ui::TableView& tableView, ui::IndexPath indexPath) override;

 private:
  std::shared_ptr<SecuritySettingsVC> self();
  static std::shared_ptr<uikit::DefaultSectionHeader> makeSecurityHeader();

  const std::shared_ptr<Rows> rows_ = std::make_shared<Rows>(SecuritySettingsPresenter{});
  const std::vector<FormFieldInputPtr> securityFields_;
};

}  // namespace halvoran::settings
