#include "forms/fields/ActionMessageTextInputFieldView.h"

#include <algorithm>

#include "model/helpers/StringHelpers.h"
#include "platform/texts/FormTexts.h"
#include "platform/ui/values/Utf16.h"
#include "uikit/theme/Styles.h"

namespace halvoran::forms {
namespace {

using Type = model::ActionMessagesFieldType;
namespace content = ui::textContentType;

constexpr ui::CGFloat kTextInset = 5;
constexpr std::size_t kPhoneDigits = 10;

ui::KeyboardType keyboardFor(Type type) {
  switch (type) {
    case Type::decimal:
      return ui::KeyboardType::decimalPad;
    case Type::integer:
    case Type::zipcode:
    case Type::securityCode:
      return ui::KeyboardType::numberPad;
    case Type::telephone:
      return ui::KeyboardType::phonePad;
    case Type::email:
      return ui::KeyboardType::emailAddress;
    default:
      return ui::KeyboardType::defaultType;
  }
}

std::string_view contentTypeByName(Type type, const std::string& name) {
  if (type == Type::text) {
    if (name == "address-line1") return content::streetAddressLine1;
    if (name == "address-line2") return content::streetAddressLine2;
    if (name == "city") return content::addressCity;
  } else {
    if (name == "current_password") return content::password;
    if (name == "new_password") return content::newPassword;
  }
  return {};
}

std::size_t count(std::string_view text, char c) {
  return static_cast<std::size_t>(std::ranges::count(text, c));
}

// A phone number takes digits until it has 10, or 11 when the first is "1"; the digits are those
// the phone formatting keeps.
bool hasRoomForDigits(std::string_view text) {
  std::string digits;
  std::ranges::copy_if(text, std::back_inserter(digits),
                       [](char c) { return c >= '0' && c <= '9'; });
  const auto limit = !digits.empty() && digits.front() == '1' ? kPhoneDigits + 1 : kPhoneDigits;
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
  using enum Type;
  if (!buildFrame({decimal, integer, telephone, text, zipcode, password, email, securityCode},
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
  input.inputTraits().keyboardType = keyboardFor(*field().type);
  input.inputTraits().textContentType = contentTypeForField();
  input.setAccessibilityLabel(inputAccessibilityLabel());
  input.setPlaceholder(placeholderText_);
  input.setFont(fieldFont());
  input.setBackgroundColor(ui::Color::clear());
  input.setTextAlignment(ui::TextAlignment::left);
  input.setTranslatesAutoresizingMaskIntoConstraints(false);
  auto& box = *textFieldContainer_;
  box.setTranslatesAutoresizingMaskIntoConstraints(false);
  box.addSubview(textField_);
  ui::LayoutConstraint::activate({
      input.topAnchor().constraintEqualTo(box.topAnchor(), kTextInset),
      input.bottomAnchor().constraintEqualTo(box.bottomAnchor(), -kTextInset),
      input.leadingAnchor().constraintEqualTo(box.leadingAnchor(), kTextInset),
      input.trailingAnchor().constraintEqualTo(box.trailingAnchor(), -kTextInset),
  });
}

void ActionMessageTextInputFieldView::setupTypeTraits() {
  const auto type = *field().type;
  if (type != Type::email && type != Type::securityCode && type != Type::password) return;
  auto& input = *textField_;
  input.inputTraits().autocapitalizationType = ui::AutocapitalizationType::none;
  input.inputTraits().autocorrectionType = ui::AutocorrectionType::no;
  input.setAdjustsFontSizeToFitWidth(true);
  input.setClearButtonMode(ui::TextFieldViewMode::whileEditing);
  if (type != Type::password) return;
  input.inputTraits().isSecureTextEntry = true;
  setupPasswordToggleButton();
}

std::string ActionMessageTextInputFieldView::contentTypeForField() const {
  switch (field().type.value_or(Type::unknown)) {
    case Type::text:
    case Type::password:
      return std::string(contentTypeByName(*field().type, field().name.value_or("")));
    case Type::telephone:
      return std::string(content::telephoneNumber);
    case Type::zipcode:
      return std::string(content::postalCode);
    case Type::email:
      return std::string(content::emailAddress);
    case Type::securityCode:
      return std::string(content::oneTimeCode);
    default:
      return {};
  }
}

void ActionMessageTextInputFieldView::setupPasswordToggleButton() {
  updatePasswordToggleButton();
  passViewButton_->addTarget(weakSelf<ActionMessageTextInputFieldView>(),
                             &ActionMessageTextInputFieldView::togglePasswordNow,
                             ui::touchUpInside);
  passViewButton_->setTintColor(uikit::Styles::color(uikit::Styles::Color::text));
  textField_->setRightView(passViewButton_);
  textField_->setRightViewMode(ui::TextFieldViewMode::always);
}

void ActionMessageTextInputFieldView::updatePasswordToggleButton() {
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
  secure = !secure;
  updatePasswordToggleButton();
}

void ActionMessageTextInputFieldView::showText(const std::string& text) {
  if (field().type == Type::telephone) {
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
  const auto& text = field.text();
  const auto type = this->field().type;
  if (type == Type::decimal) {
    // A second "." is refused as it is typed or pasted, so no digit is ever lost to it.
    const auto proposed = ui::replacingUtf16Range(text, range.location, range.length, replacement);
    if (!proposed) return false;
    const auto dots = count(*proposed, '.');
    return dots <= 1 || dots <= count(text, '.');
  }
  if (type != Type::telephone && type != Type::zipcode && type != Type::securityCode) return true;
  const auto span = model::rangeFromNSRange(text, range.location, range.length);
  if (!span) return false;
  const auto proposed = text.substr(0, span->begin) + replacement + text.substr(span->end);
  if (type == Type::telephone) return allowsPhoneEdit(proposed);
  const auto limit = type == Type::zipcode ? kZipcodeLimit : kCodeLimit;
  return model::characterCount(proposed) <= limit;
}

bool ActionMessageTextInputFieldView::allowsPhoneEdit(const std::string& proposed) {
  if (auto formatted = model::formatAsFullPhoneNumber(proposed)) {
    textField_->setText(std::move(*formatted));
    return false;
  }
  return hasRoomForDigits(proposed);
}

void ActionMessageTextInputFieldView::textFieldDidChangeSelection(ui::TextField& field) {
  if (this->field().type != Type::decimal) return;
  const auto& text = field.text();
  if (count(text, '.') <= 1) return;
  field.setText(model::trunc(text, model::characterCount(text) - 1, ""));
}

void ActionMessageTextInputFieldView::textFieldDidEndEditing(ui::TextField& field) {
  const auto& name = this->field().name;
  const auto delegate = textInputDelegate_.lock();
  if (!name || !delegate) return;
  const auto& text = field.text();
  delegate->textInputChanged(
      *name, model::strip(text).empty() ? std::nullopt : std::optional<std::string>(text));
}

}  // namespace halvoran::forms
