#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "conversation/attachments/ImagePicker.h"
#include "conversation/attachments/ImagePickerDelegate.h"
#include "core/effects/ProfileAttributes.h"
#include "model/Patient.h"
#include "platform/ui/controller/ViewController.h"
#include "platform/ui/table/TableView.h"
#include "platform/ui/view/LayoutConstraint.h"
#include "platform/ui/view/ScrollView.h"
#include "settings/profile/EditProfileFieldViewControllerDelegate.h"
#include "settings/profile/ProfileUpdateButton.h"
#include "settings/profile/UserProfileHeader.h"
#include "settings/rows/FormInputCollection.h"
#include "uikit/controllers/BackArrowViewController.h"

namespace halvoran::settings {

// One screen of profile fields of the signed-in patient or of one family member: the header
// (picture and name) over a table of the rows, which scroll together. A tap on an editable row
// opens the single-field editor; a tap on the picture offers a new one; Save sends every value.
// Going back with unsaved changes asks first. The changes are measured against the values at
// creation, or at this screen's last successful save. Main thread.
class ProfileViewController : public ui::ViewController,
                              public uikit::BackArrowViewControllerDelegate,
                              public conversation::ImagePickerDelegate,
                              public EditProfileFieldViewControllerDelegate,
                              public UserProfileHeaderDelegate,
                              public ui::TableViewDelegate {
  struct Tag {};

 public:
  static constexpr ui::Size kEditorSize{500, 500};

  struct Parts {
    std::shared_ptr<FormInput> avatarInput;
    std::shared_ptr<FormInput> firstInput;
    std::shared_ptr<FormInput> lastInput;
    std::vector<std::shared_ptr<FormInput>> fields;
    std::shared_ptr<const model::Dependent> dependent;
    std::shared_ptr<conversation::ImagePicker> imagePicker;
    bool showSaveButton = true;
  };

  ProfileViewController(Tag, Parts parts);
  // Without header inputs (medical, insurance).
  static std::shared_ptr<ProfileViewController> make(
      std::vector<std::shared_ptr<FormInput>> fields,
      std::shared_ptr<conversation::ImagePicker> imagePicker, bool showSaveButton);
  // With the picture and the two names in the header (the profile, a family member).
  static std::shared_ptr<ProfileViewController> make(
      std::shared_ptr<FormInput> avatarInput, std::shared_ptr<FormInput> firstInput,
      std::shared_ptr<FormInput> lastInput, std::vector<std::shared_ptr<FormInput>> fields,
      std::shared_ptr<const model::Dependent> dependent,
      std::shared_ptr<conversation::ImagePicker> imagePicker, bool showSaveButton);

  const std::shared_ptr<FormInputCollection>& collection() const { return collection_; }
  const std::shared_ptr<UserProfileHeader>& header() const { return header_; }
  const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
  const std::shared_ptr<ProfileUpdateButton>& saveButton() const { return saveButton_; }
  const std::shared_ptr<uikit::BackArrowViewController>& backButton() const { return backButton_; }
  const std::shared_ptr<conversation::ImagePicker>& imagePicker() const { return imagePicker_; }
  // The table's height constraint, once the table reported its content size.
  const ui::ConstraintPtr& tableHeightConstraint() const { return tableHeight_; }

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;

  void didSelectRowAt(ui::TableView& tableView, ui::IndexPath indexPath) override;
  bool shouldGoBack() override;
  void cancelPressed();
  void didTapAvatar() override;
  void imagePickerDidSelect(const std::shared_ptr<conversation::ImagePicker>& picker,
                            const ui::Image& image) override;
  void didUpdateField() override;
  void reloadFields();
  void presentEditor(const FormFieldInputPtr& input);

 private:
  std::shared_ptr<ProfileViewController> self();
  void setUpLayout();
  void setUpTable(const std::shared_ptr<ui::View>& container);
  void tableContentSizeChanged(ui::Size size);
  void setUpSaveButton();
  void setUpHeader();
  void showUnsavedChangesAlert();
  void pop();
  std::string initials() const;

  std::shared_ptr<uikit::BackArrowViewController> backButton_;
  std::shared_ptr<ProfileUpdateButton> saveButton_;
  const std::shared_ptr<FormInputCollection> collection_ = std::make_shared<FormInputCollection>();
  std::shared_ptr<const model::Patient> currentUser_;
  FormFieldInputPtr avatarInput_;
  FormFieldInputPtr firstInput_;
  FormFieldInputPtr lastInput_;
  const std::shared_ptr<UserProfileHeader> header_ = UserProfileHeader::make();
  const std::shared_ptr<conversation::ImagePicker> imagePicker_;
  const std::shared_ptr<const model::Dependent> dependent_;
  const bool showSaveButton_;
  const std::shared_ptr<ui::TableView> tableView_ = std::make_shared<ui::TableView>();
  ui::ConstraintPtr tableHeight_;
  core::ProfileAttributes initialAttributes_;
};

}  // namespace halvoran::settings
