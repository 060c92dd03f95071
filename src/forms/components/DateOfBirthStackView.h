#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/time/DateProvider.h"
#include "platform/ui/control/DatePicker.h"
#include "platform/ui/control/TextField.h"
#include "platform/ui/view/ImageView.h"
#include "platform/ui/view/Label.h"
#include "platform/ui/view/StackView.h"

namespace halvoran::forms {

// Held weakly.
class DateOfBirthStackViewDelegate {
 public:
  virtual ~DateOfBirthStackViewDelegate() = default;
  // This component always passes a date.
  virtual void dateOfBirthDidChange(std::optional<platform::Date> date) = 0;
};

// A titled date field edited with a wheels date picker in place of the keyboard. The latest date
// it offers is the moment it was made. When editing ends, the field shows the picker's date as
// "MM/dd/yyyy" (in the device's zone) and the delegate gets that date, also when the wheels never
// moved. Main thread only.
class DateOfBirthStackView : public ui::StackView, public ui::TextFieldDelegate {
 protected:
  struct Tag {};

 public:
  static constexpr ui::CGFloat kRowSpacing = 4;
  static constexpr const char* kPlaceholder = "/ /";

  explicit DateOfBirthStackView(Tag);
  // The latest date is the container's "now" at this call.
  static std::shared_ptr<DateOfBirthStackView> make(std::string title);

  const std::string& title() const { return title_; }
  std::shared_ptr<DateOfBirthStackViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<DateOfBirthStackViewDelegate>& d) { delegate_ = d; }
  const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
  const std::shared_ptr<ui::ImageView>& imageView() const { return imageView_; }
  const std::shared_ptr<ui::TextField>& textField() const { return textField_; }
  const std::shared_ptr<ui::DatePicker>& datePicker() const { return datePicker_; }

  // Ends editing of the field; no control of ours is wired to it.
  void doneButtonAction();

  void textFieldDidEndEditing(ui::TextField& field) override;
  void traitCollectionDidChange(const std::optional<ui::TraitCollection>& previous) override;

 protected:
  virtual void setupView();
  virtual std::shared_ptr<ui::StackView> makeFieldRow();

 private:
  void setUpParts();

  std::string title_;
  std::weak_ptr<DateOfBirthStackViewDelegate> delegate_;
  std::shared_ptr<ui::Label> titleLabel_;
  const std::shared_ptr<ui::ImageView> imageView_ = std::make_shared<ui::ImageView>();
  std::shared_ptr<ui::TextField> textField_;
  const std::shared_ptr<ui::DatePicker> datePicker_ = std::make_shared<ui::DatePicker>();
};

}  // namespace halvoran::forms
