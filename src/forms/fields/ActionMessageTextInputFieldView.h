#pragma once

#include <memory>
#include <optional>
#include <string>

#include "forms/fields/FieldViewBase.h"
#include "platform/ui/control/Button.h"
#include "platform/ui/control/TextField.h"

namespace halvoran::forms {

// Told the text of a single-line field when editing ends.
class ActionMessageTextInputFieldViewDelegate {
 public:
  virtual ~ActionMessageTextInputFieldViewDelegate() = default;
  // `value` is the whole text as typed (a phone number in its formatted form), or nothing when
  // the text is empty or only white space.
  virtual void textInputChanged(const std::string& fieldName,
                                const std::optional<std::string>& value) = 0;
};

// A single-line field: "decimal", "integer", "tel", "text", "zipcode", "password", "email" and
// "code". Each type brings its keyboard, autofill kind and typing rule: phone numbers are
// formatted once complete and take no more digits, a zip code takes at most 5 characters and a
// code at most 6, a decimal at most one ".", and a password is hidden behind an eye toggle.
class ActionMessageTextInputFieldView : public FieldViewBase, public ui::TextFieldDelegate {
  struct Tag {};

 public:
  static constexpr std::size_t kZipcodeLimit = 5;
  static constexpr std::size_t kCodeLimit = 6;

  ActionMessageTextInputFieldView(Tag, Field field, bool wrapperDesign);
  // Every host passes false for `wrapperDesign`.
  static std::shared_ptr<ActionMessageTextInputFieldView> make(Field field,
                                                               bool wrapperDesign = false);

  const std::string& placeholderText() const { return placeholderText_; }
  bool showPlaceholder() const { return showPlaceholder_; }
  bool wrapperDesign() const { return wrapperDesign_; }
  const ui::ConstraintPtr& textFieldHeightConstraint() const { return heightConstraint(); }
  const ui::ConstraintPtr& textFieldLargeFontHeightConstraint() const {
    return largeFontHeightConstraint();
  }
  std::shared_ptr<ActionMessageTextInputFieldViewDelegate> textInputDelegate() const {
    return textInputDelegate_.lock();
  }
  void setTextInputDelegate(std::weak_ptr<ActionMessageTextInputFieldViewDelegate> delegate) {
    textInputDelegate_ = std::move(delegate);
  }
  const std::shared_ptr<ui::View>& textFieldContainer() const { return textFieldContainer_; }
  const std::shared_ptr<ui::TextField>& textField() const { return textField_; }
  const std::shared_ptr<ui::Button>& passViewButton() const { return passViewButton_; }

  // Shows a held text as a prefill is shown; reports nothing.
  void showAnswer(const HeldAnswer& answer) override;
  // Shows or hides a password.
  void togglePasswordNow();
  // The eye's picture and spoken label for the current secure state.
  void updatePasswordToggleButton();
  // The autofill kind of the field's type and name; empty for none.
  std::string contentTypeForField() const;

  bool shouldChangeCharactersIn(ui::TextField& field, ui::Range16 range,
                                const std::string& replacement) override;
  void textFieldDidChangeSelection(ui::TextField& field) override;
  void textFieldDidEndEditing(ui::TextField& field) override;

 protected:
  ui::Responder* inputControl() const override { return textField_.get(); }
  void applyFieldFont(const ui::Font& font) override { textField_->setFont(font); }

 private:
  void setupView();
  void setupTextField();
  void setupTypeTraits();
  void setupPasswordToggleButton();
  void showText(const std::string& text);
  bool allowsLimitedEdit(const std::string& text, ui::Range16 range,
                         const std::string& replacement);
  bool allowsPhoneEdit(const std::string& proposed);

  const std::string placeholderText_;
  const bool showPlaceholder_;
  const bool wrapperDesign_;
  std::weak_ptr<ActionMessageTextInputFieldViewDelegate> textInputDelegate_;
  const std::shared_ptr<ui::View> textFieldContainer_ = std::make_shared<ui::View>();
  const std::shared_ptr<ui::TextField> textField_ = std::make_shared<ui::TextField>();
  const std::shared_ptr<ui::Button> passViewButton_ = ui::Button::make(ui::ButtonType::custom);
};

}  // namespace halvoran::forms
