/*
 * Builds a single-line text input for several field types, choosing the keyboard, the autofill
 * content type and secure entry from the field's type and name. make runs setupView and then adds
 * a Done toolbar; setupView returns early when buildFrame rejects the type. While the user types,
 * shouldChangeCharactersIn screens each edit by type: decimals keep one dot, telephone edits are
 * either reformatted or capped by digit count, and zip and security codes are capped by character
 * count. The text goes to the weakly held delegate only when editing ends.
 */
#include "forms/fields/ActionMessageTextInputFieldView.h"

#include <algorithm>
#include <iterator>

#include "model/helpers/StringHelpers.h"
#include "platform/texts/FormTexts.h"
#include "platform/ui/values/Utf16.h"
#include "uikit/theme/Styles.h"

namespace halvoran::forms {
namespace {

using TextInputType = model::ActionMessagesFieldType;
namespace inputContent = ui::textContentType;

constexpr ui::CGFloat kTextFieldInset = 5;
constexpr std::size_t kPhoneNumberDigits = 10;

// Types not listed here, such as text and password, get the default keyboard.
ui::KeyboardType keyboardForInputType(TextInputType type) {
  switch (type) {
    case TextInputType::decimal:
      return ui::KeyboardType::decimalPad;
    case TextInputType::integer:
    case TextInputType::zipcode:
    case TextInputType::securityCode:
      return ui::KeyboardType::numberPad;
    case TextInputType::telephone:
      return ui::KeyboardType::phonePad;
    case TextInputType::email:
      return ui::KeyboardType::emailAddress;
    default:
      return ui::KeyboardType::defaultType;
  }
}

// Called only for text and password fields, so the else branch serves passwords; a name that
// matches nothing returns an empty view.
std::string_view inputContentTypeByName(TextInputType type, const std::string& name) {
  if (type == TextInputType::text) {
    if (name == "address-line1") return inputContent::streetAddressLine1;
    if (name == "address-line2") return inputContent::streetAddressLine2;
    if (name == "city") return inputContent::addressCity;
  } else {
    if (name == "current_password") return inputContent::password;
    if (name == "new_password") return inputContent::newPassword;
  }
  return {};
}

std::size_t dotCount(std::string_view text) {
  return static_cast<std::size_t>(std::ranges::count(text, '.'));
}

// A second "." is refused as it is typed or pasted, so no digit is ever lost to it; an edit of a
// text that already holds several (set in code) may go on, so they can be deleted.
bool decimalKeepsOneDot(const std::string& text, ui::Range16 range,
                        const std::string& replacement) {
  // The range is in UTF-16 units; a range that does not map onto the text refuses the edit.
  const auto proposed = ui::replacingUtf16Range(text, range.location, range.length, replacement);
  if (!proposed) return false;
  const auto dots = dotCount(*proposed);
  // For example, "1.5" plus "." gives two dots against one before, so it is refused; deleting the
  // "3" from "1.2.3" leaves two dots, no more than three, so it is allowed.
  return dots <= 1 || dots <= dotCount(text);
}

// A phone number takes digits until it has 10, or 11 when the first is "1"; the digits are those
// the phone formatting keeps.
bool phoneHasRoomForDigits(std::string_view text) {
  std::string digits;
  std::ranges::copy_if(text, std::back_inserter(digits),
                       [](char c) { return c >= '0' && c <= '9'; });
  // For example, "(555) 123-4567" already has 10 digits and takes no more, and "1 555 123 4567"
  // has 11 digits with a leading 1, so it takes none either.
  const auto limit =
      !digits.empty() && digits.front() == '1' ? kPhoneNumberDigits + 1 : kPhoneNumberDigits;
  return digits.size() < limit;
}

}  // namespace

ActionMessageTextInputFieldView::ActionMessageTextInputFieldView(Tag, Field field,
                                                                 bool wrapperDesign)
    : FieldViewBase(std::move(field)),
      placeholderText_(this->field().label.value_or("")),
      showPlaceholder_(wrapperDesign),
      wrapperDesign_(wrapperDesign) {}

std::shared_ptr<ActionMessageTextInputFieldView> ActionMessageTextInputFieldView::make(
    Field field, bool wrapperDesign) {
  auto view =
      std::make_shared<ActionMessageTextInputFieldView>(Tag{}, std::move(field), wrapperDesign);
  view->setupView();
  view->addDoneToolbar(*view->textField_);
  return view;
}

void ActionMessageTextInputFieldView::setupView() {
  using T = TextInputType;
  // Any other field type leaves the view unbuilt, so none of the setup, traits or prefill runs.
  if (!buildFrame({T::decimal, T::integer, T::telephone, T::text, T::zipcode, T::password, T::email,
                   T::securityCode},
                  ui::LayoutPriority::required())) {
    return;
  }
  addTapToDismiss();
  styleInputBox(*textFieldContainer_);
  setupTextField();
  stackView()->addArrangedSubview(textFieldContainer_);
  addHeightConstraints(*textFieldContainer_);
  setupTypeTraits();
  applyHeightRule();
  if (const auto& prefill = field().value; prefill && prefill->stringValue) {
    showText(*prefill->stringValue);
  }
}

void ActionMessageTextInputFieldView::setupTextField() {
  auto& input = *textField_;
  input.setDelegate(weakSelf<ActionMessageTextInputFieldView>());
  input.inputTraits().keyboardType = keyboardForInputType(*field().type);
  input.inputTraits().textContentType = contentTypeForField();
  input.setAccessibilityLabel(inputAccessibilityLabel());
  input.setPlaceholder(placeholderText_);
  input.setFont(fieldFont());
  input.setBackgroundColor(ui::Color::clear());
  input.setTextAlignment(ui::TextAlignment::left);
  textFieldContainer_->setTranslatesAutoresizingMaskIntoConstraints(false);
  pinInside(textField_, *textFieldContainer_, kTextFieldInset);
}

void ActionMessageTextInputFieldView::setupTypeTraits() {
  const auto type = *field().type;
  // Only email, security code and password fields turn off capitalisation and correction and gain
  // a clear button; password fields also get secure entry and the eye toggle.
  if (type != TextInputType::email && type != TextInputType::securityCode &&
      type != TextInputType::password)
    return;
  auto& input = *textField_;
  input.inputTraits().autocapitalizationType = ui::AutocapitalizationType::none;
  input.inputTraits().autocorrectionType = ui::AutocorrectionType::no;
  input.setAdjustsFontSizeToFitWidth(true);
  input.setClearButtonMode(ui::TextFieldViewMode::whileEditing);
  if (type != TextInputType::password) return;
  input.inputTraits().isSecureTextEntry = true;
  setupPasswordToggleButton();
}

std::string ActionMessageTextInputFieldView::contentTypeForField() const {
  switch (field().type.value_or(TextInputType::unknown)) {
    case TextInputType::text:
    case TextInputType::password:
      // Text and password fields look up their content type by the field's name.
      return std::string(inputContentTypeByName(*field().type, field().name.value_or("")));
    case TextInputType::telephone:
      return std::string(inputContent::telephoneNumber);
    case TextInputType::zipcode:
      return std::string(inputContent::postalCode);
    case TextInputType::email:
      return std::string(inputContent::emailAddress);
    case TextInputType::securityCode:
      return std::string(inputContent::oneTimeCode);
    default:
      return {};
  }
}

void ActionMessageTextInputFieldView::setupPasswordToggleButton() {
  // The image and label are set before the first tap so they match the secure entry just turned
  // on.
  updatePasswordToggleButton();
  passViewButton_->addTarget(weakSelf<ActionMessageTextInputFieldView>(),
                             &ActionMessageTextInputFieldView::togglePasswordNow,
                             ui::touchUpInside);
  passViewButton_->setTintColor(uikit::Styles::color(uikit::Styles::Color::text));
  textField_->setRightView(passViewButton_);
  textField_->setRightViewMode(ui::TextFieldViewMode::always);
}

void ActionMessageTextInputFieldView::updatePasswordToggleButton() {
  // Secure entry means the text is hidden, so the button offers to show it with the open eye.
  const bool hidden = textField_->inputTraits().isSecureTextEntry;
  passViewButton_->setImage(ui::Image::systemNamed(hidden ? "eye.fill" : "eye.slash.fill",
                                                   {.weight = ui::FontWeight::regular}),
                            ui::controlStateNormal);
  passViewButton_->setAccessibilityLabel(
      hidden
          ? texts::localized(texts::FormFieldStrings::showPasswordAccessibility, "show password")
          : texts::localized(texts::FormFieldStrings::hidePasswordAccessibility, "hide password"));
}

void ActionMessageTextInputFieldView::togglePasswordNow() {
  auto& secure = textField_->inputTraits().isSecureTextEntry;
  // The flag is flipped in place through the reference, and then the button is updated to match
  // the new state.
  secure = !secure;
  updatePasswordToggleButton();
}

void ActionMessageTextInputFieldView::showText(const std::string& text) {
  if (field().type == TextInputType::telephone) {
    // A telephone text that the formatter rejects is shown as given.
    textField_->setText(model::formatAsFullPhoneNumber(text).value_or(text));
    return;
  }
  textField_->setText(text);
}

void ActionMessageTextInputFieldView::showAnswer(const HeldAnswer& answer) {
  if (const auto* text = heldText(answer)) showText(*text);
}

bool ActionMessageTextInputFieldView::shouldChangeCharactersIn(ui::TextField& field,
                                                               ui::Range16 range,
                                                               const std::string& replacement) {
  switch (this->field().type.value_or(TextInputType::unknown)) {
    case TextInputType::decimal:
      return decimalKeepsOneDot(field.text(), range, replacement);
    case TextInputType::telephone:
    case TextInputType::zipcode:
    case TextInputType::securityCode:
      return allowsLimitedEdit(field.text(), range, replacement);
    default:
      return true;
  }
}

bool ActionMessageTextInputFieldView::allowsLimitedEdit(const std::string& text, ui::Range16 range,
                                                        const std::string& replacement) {
  // The UTF-16 range becomes the offsets used by substr below; a range that cannot be mapped
  // refuses the edit.
  const auto span = model::rangeFromNSRange(text, range.location, range.length);
  if (!span) return false;
  const auto proposed = text.substr(0, span->begin) + replacement + text.substr(span->end);
  if (field().type == TextInputType::telephone) return allowsPhoneEdit(proposed);
  // Zip codes and security codes have separate limits, measured with characterCount on the
  // proposed text.
  const auto limit = field().type == TextInputType::zipcode ? kZipcodeLimit : kCodeLimit;
  return model::characterCount(proposed) <= limit;
}

bool ActionMessageTextInputFieldView::allowsPhoneEdit(const std::string& proposed) {
  // When the proposed text forms a full phone number, the field is set to its formatted form, and
  // the raw edit is refused because the text is already set.
  if (auto formatted = model::formatAsFullPhoneNumber(proposed)) {
    textField_->setText(std::move(*formatted));
    return false;
  }
  return phoneHasRoomForDigits(proposed);
}

void ActionMessageTextInputFieldView::textFieldDidChangeSelection(ui::TextField& field) {
  // Runs on selection changes: a decimal text holding several dots loses its last character, so
  // "1.2." becomes "1.2".
  if (this->field().type != TextInputType::decimal) return;
  const auto& text = field.text();
  if (dotCount(text) <= 1) return;
  field.setText(model::trunc(text, model::characterCount(text) - 1, ""));
}

void ActionMessageTextInputFieldView::textFieldDidEndEditing(ui::TextField& field) {
  const auto& name = this->field().name;
  const auto delegate = textInputDelegate_.lock();
  if (!name || !delegate) return;
  const auto& text = field.text();
  // Text made only of white space is reported as nothing, and any other text goes untrimmed; a
  // missing name or delegate skips the report.
  delegate->textInputChanged(
      *name, model::strip(text).empty() ? std::nullopt : std::optional<std::string>(text));
}

}  // namespace halvoran::forms
