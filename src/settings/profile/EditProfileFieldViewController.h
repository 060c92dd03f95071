#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/analytics/AnalyticsSender.h"
#include "platform/ui/control/DatePicker.h"
#include "platform/ui/control/PickerView.h"
#include "platform/ui/controller/ViewController.h"
#include "platform/ui/table/TableView.h"
#include "platform/ui/view/TextView.h"
#include "settings/profile/EditProfileFieldViewControllerDelegate.h"
#include "settings/rows/FormFieldInput.h"
#include "uikit/views/InsetLabel.h"

namespace halvoran::settings {

// Edits the value of one profile row under its label: a wheel for a choice or yes/no, a date
// wheel (in UTC), a list of options with check marks, or a text view. Save writes a new value of
// the row's kind into the shared row, tells the delegate and closes; Cancel closes and changes
// nothing. Nothing is sent to the service here. A changed display name or pronouns, and newly
// ticked gender identity or ethnicity options, are reported to analytics.
class EditProfileFieldViewController : public ui::ViewController,
                                       public ui::PickerViewDataSource,
                                       public ui::PickerViewDelegate,
                                       public ui::TextViewDelegate,
                                       public ui::TableViewDataSource,
                                       public ui::TableViewDelegate {
  struct Tag {};

 public:
  // The longest text of a one-line row, in user-perceived characters.
  static constexpr std::size_t kMaxCharacters = 22;
  static constexpr ui::CGFloat kHeaderHeight = 36;
  static constexpr ui::CGFloat kEditorInset = 12;

  EditProfileFieldViewController(Tag, FormFieldInputPtr field,
                                 std::shared_ptr<core::AnalyticsSender> analytics);
  // Events go to `analytics`, or to the service when none is given.
  static std::shared_ptr<EditProfileFieldViewController> make(
      FormFieldInputPtr field, std::shared_ptr<core::AnalyticsSender> analytics = nullptr);

  const FormFieldInputPtr& field() const { return field_; }
  const std::vector<std::string>& pickerOptions() const { return pickerOptions_; }
  const std::vector<std::string>& tableViewItems() const { return tableViewItems_; }
  // The options ticked when the editor opened; the table holds the edited selection.
  const std::vector<std::string>& selectedTableViewItems() const { return selectedItems_; }
  const std::optional<std::string>& initialValue() const { return initialValue_; }
  std::shared_ptr<EditProfileFieldViewControllerDelegate> delegate() const {
    return delegate_.lock();
  }
  void setDelegate(std::weak_ptr<EditProfileFieldViewControllerDelegate> delegate) {
    delegate_ = std::move(delegate);
  }
  const std::shared_ptr<ui::TextView>& textView() const { return textView_; }
  const std::shared_ptr<ui::PickerView>& picker() const { return picker_; }
  const std::shared_ptr<ui::DatePicker>& datePicker() const { return datePicker_; }
  const std::shared_ptr<ui::TableView>& multiSelectTableView() const { return tableView_; }
  const std::shared_ptr<uikit::InsetLabel>& header() const { return header_; }

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidDisappear(bool animated) override;
  void setUpEditor();
  // The Save item's action.
  void saveFieldValues();

  // ---- the wheel
  std::size_t numberOfComponents(ui::PickerView& picker) override;
  std::size_t numberOfRowsInComponent(ui::PickerView& picker, std::size_t component) override;
  std::optional<ui::AttributedString> attributedTitleForRow(ui::PickerView& picker, std::size_t row,
                                                            std::size_t component) override;
  // ---- the text view
  bool shouldChangeTextIn(ui::TextView& view, ui::Range16 range,
                          const std::string& replacement) override;
  // ---- the option list
  std::size_t numberOfRowsInSection(ui::TableView& tableView, std::size_t section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAt(ui::TableView& tableView,
                                                  ui::IndexPath indexPath) override;
  void didSelectRowAt(ui::TableView& tableView, ui::IndexPath indexPath) override;
  void didDeselectRowAt(ui::TableView& tableView, ui::IndexPath indexPath) override;

 private:
  std::shared_ptr<EditProfileFieldViewController> self();
  void setUpViews();
  void setUpHeader();
  void setUpNavigationItems();
  void setUpTextView(const std::string& text, ui::KeyboardType keyboard);
  void setUpPicker(std::vector<std::string> options, std::optional<std::size_t> selected);
  void setUpDatePicker(std::optional<platform::Date> date);
  void setUpOptionList(std::vector<std::string> options, std::vector<std::string> selected);
  void place(const std::shared_ptr<ui::View>& editor, ui::CGFloat inset);
  std::optional<FieldType> editedValue() const;
  std::optional<std::string> pickedOption() const;
  std::vector<std::string> tickedOptions() const;
  bool wasTicked(const std::string& option) const;
  void trackSettingsChange(const std::string& clickType) const;

  const FormFieldInputPtr field_;
  const std::shared_ptr<core::AnalyticsSender> analytics_;
  std::vector<std::string> pickerOptions_{std::string()};
  std::vector<std::string> tableViewItems_;
  std::vector<std::string> selectedItems_;
  std::optional<std::string> initialValue_;
  std::weak_ptr<EditProfileFieldViewControllerDelegate> delegate_;
  const std::shared_ptr<ui::TextView> textView_ = std::make_shared<ui::TextView>();
  const std::shared_ptr<ui::PickerView> picker_ = std::make_shared<ui::PickerView>();
  const std::shared_ptr<ui::DatePicker> datePicker_ = std::make_shared<ui::DatePicker>();
  const std::shared_ptr<ui::TableView> tableView_ = std::make_shared<ui::TableView>();
  const std::shared_ptr<uikit::InsetLabel> header_ = std::make_shared<uikit::InsetLabel>();
};

}  // namespace halvoran::settings
