#pragma once

#include <memory>
#include <optional>
#include <string>

#include "forms/fields/FieldViewBase.h"
#include "platform/ui/control/PickerView.h"
#include "platform/ui/control/TextField.h"
#include "platform/ui/view/ImageView.h"

namespace halvoran::forms {

// Told the value of the option the patient turns the picker to.
class ActionMessageSelectFieldViewDelegate {
 public:
  virtual ~ActionMessageSelectFieldViewDelegate() = default;
  virtual void selectOptionSelected(const std::string& fieldName, const std::string& value) = 0;
};

// A "select" field: a bordered box showing the chosen option's label beside a down chevron; the
// text field opens a one-column picker of the options in place of the keyboard, and each row the
// picker settles on is chosen at once. An option without a label or a value cannot be chosen.
// Opening the picker and closing it unturned chooses nothing, although it shows the first row.
class ActionMessageSelectFieldView : public FieldViewBase,
                                     public ui::PickerViewDataSource,
                                     public ui::PickerViewDelegate {
  struct Tag {};

 public:
  static constexpr ui::CGFloat kBoxInset = 5;
  static constexpr ui::CGFloat kBoxSpacing = 5;

  ActionMessageSelectFieldView(Tag, Field field);
  static std::shared_ptr<ActionMessageSelectFieldView> make(Field field);

  const std::string& placeholderText() const { return placeholderText_; }
  const ui::ConstraintPtr& textFieldHeightConstraint() const { return heightConstraint(); }
  const ui::ConstraintPtr& textFieldLargeFontHeightConstraint() const {
    return largeFontHeightConstraint();
  }
  std::shared_ptr<ActionMessageSelectFieldViewDelegate> selectDelegate() const {
    return selectDelegate_.lock();
  }
  void setSelectDelegate(std::weak_ptr<ActionMessageSelectFieldViewDelegate> delegate) {
    selectDelegate_ = std::move(delegate);
  }
  const std::shared_ptr<ui::View>& pickerContainerView() const { return pickerContainerView_; }
  const std::shared_ptr<ui::StackView>& pickerStackView() const { return pickerStackView_; }
  const std::shared_ptr<ui::TextField>& textField() const { return textField_; }
  const std::shared_ptr<ui::PickerView>& pickerView() const { return pickerView_; }
  const std::shared_ptr<ui::ImageView>& dropArrowImageView() const { return dropArrowImageView_; }

  // Shows the option whose value is held, as a prefill is shown; reports nothing.
  void showAnswer(const HeldAnswer& answer) override;

  std::size_t numberOfComponents(ui::PickerView& picker) override;
  std::size_t numberOfRowsInComponent(ui::PickerView& picker, std::size_t component) override;
  std::optional<std::string> titleForRow(ui::PickerView& picker, std::size_t row,
                                         std::size_t component) override;
  void didSelectRow(ui::PickerView& picker, std::size_t row, std::size_t component) override;

 protected:
  ui::Responder* inputControl() const override { return textField_.get(); }
  void applyFieldFont(const ui::Font& font) override { textField_->setFont(font); }

 private:
  void setupView();
  void setupBox();
  // Selects the row of the first option with `value` and shows its label; no match changes
  // nothing.
  void showOptionValued(const std::string& value);

  const std::string placeholderText_;
  std::weak_ptr<ActionMessageSelectFieldViewDelegate> selectDelegate_;
  const std::shared_ptr<ui::View> pickerContainerView_ = std::make_shared<ui::View>();
  const std::shared_ptr<ui::StackView> pickerStackView_ = std::make_shared<ui::StackView>();
  const std::shared_ptr<ui::TextField> textField_ = std::make_shared<ui::TextField>();
  const std::shared_ptr<ui::PickerView> pickerView_ = std::make_shared<ui::PickerView>();
  const std::shared_ptr<ui::ImageView> dropArrowImageView_ = std::make_shared<ui::ImageView>();
};

}  // namespace halvoran::forms
