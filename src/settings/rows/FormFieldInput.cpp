/*
 * Builds each row kind's FieldType through named factories, names the active kind for log lines,
 * reports rows handed to code that does not take their kind, and turns a row into the value it
 * sends. value() connects a row's kind to the request parameters that FormInputCollection gathers.
 * kindName() is used only for error text, so the kKindNames table has to follow the order of the
 * cases in field_type::Cases.
 */
#include "settings/rows/FormFieldInput.h"

#include <array>
#include <cassert>

#include "core/store/Cases.h"
#include "logging/Logger.h"
#include "model/helpers/DateHelper.h"

namespace halvoran::settings {
namespace {

// Beside the cases, in their order.
constexpr std::array<std::string_view, std::variant_size_v<field_type::Cases>> kKindNames{
    "date", "image",       "numeric",  "phone", "picker",   "text",    "textArea",
    "bool", "multiSelect", "mfaPhone", "email", "password", "divider",
};

}  // namespace

FieldType FieldType::date(std::optional<platform::Date> date) {
  return field_type::Date{date};
}
FieldType FieldType::image(model::ProfileImagePtr image) {
  return field_type::Image{std::move(image)};
}
FieldType FieldType::numeric(std::string text) {
  return field_type::Numeric{std::move(text)};
}
FieldType FieldType::phone(std::string text) {
  return field_type::Phone{std::move(text)};
}
FieldType FieldType::picker(std::vector<std::string> options, std::string selected) {
  return field_type::Picker{std::move(options), std::move(selected)};
}
FieldType FieldType::text(std::string text) {
  return field_type::Text{std::move(text)};
}
FieldType FieldType::textArea(std::string text) {
  return field_type::TextArea{std::move(text)};
}
FieldType FieldType::boolean(bool value) {
  return field_type::Bool{value};
}
FieldType FieldType::multiSelect(std::vector<std::string> options,
                                 std::vector<std::string> selected) {
  return field_type::MultiSelect{std::move(options), std::move(selected)};
}
FieldType FieldType::mfaPhone(std::string text) {
  return field_type::MfaPhone{std::move(text)};
}
FieldType FieldType::email(std::string text) {
  return field_type::Email{std::move(text)};
}
FieldType FieldType::password(std::string text) {
  return field_type::Password{std::move(text)};
}
FieldType FieldType::divider() {
  return field_type::Divider{};
}

// Indexes the name table by the variant's active case. Adding, removing or reordering a case
// without the same change to kKindNames logs the wrong name. The array's size is tied to the case
// count, so an extra name fails to compile, but a missing one leaves an empty name at the end.
std::string_view FieldType::kindName() const {
  return kKindNames[index()];
}

// Hands the logger a lambda that joins the reason and the kind's name. For example, the reason
// "MFA field types not supported here" and an mfaPhone row give "MFA field types not supported
// here: mfaPhone".
void reportUnsupportedKind(std::string_view reason, const FieldType& type,
                           std::string_view function) {
  logging::Logger::log(
      [reason, kind = type.kindName()] { return std::string(reason) + ": " + std::string(kind); },
      logging::LogType::error, logging::LogCategory::none, function);
  // The assert stops only builds without NDEBUG. In other builds the function returns after the
  // log line, so the caller must leave the row alone itself, as showFormInput does by returning
  // false.
  assert(false && "a row of a kind that is not supported here");
}

FormFieldInput::FormFieldInput(Tag, std::string name, std::string displayName, bool disabled,
                               FieldType fieldType, std::optional<ui::Image> icon)
    : name_(std::move(name)),
      displayName_(std::move(displayName)),
      disabled_(disabled),
      fieldType_(std::move(fieldType)),
      icon_(std::move(icon)) {}

// The Tag type is private, so code outside the class can only create a row through make. Every row
// therefore lives behind a shared_ptr that holders share and edit.
std::shared_ptr<FormFieldInput> FormFieldInput::make(std::string name, std::string displayName,
                                                     bool disabled, FieldType fieldType,
                                                     std::optional<ui::Image> icon) {
  return std::make_shared<FormFieldInput>(Tag{}, std::move(name), std::move(displayName), disabled,
                                          std::move(fieldType), std::move(icon));
}

std::optional<FieldValue> FormFieldInput::value() const {
  using Result = std::optional<FieldValue>;
  using namespace field_type;
  // Visits the variant base because FieldType derives from it. The non-template lambdas win over
  // the generic one, so the generic lambda handles exactly the kinds that hold `text`: numeric,
  // phone, text, textArea, mfaPhone, email and password. Each of these sends its string even when
  // it is empty.
  return std::visit(core::Overloaded{
                        [](const Date& c) -> Result {
                          // A date is sent in the helper's day-start form. When the helper gives
                          // nothing, the row sends nothing rather than an empty string.
                          if (auto day = model::DateHelper::dayStartISO8601String(c.date))
                            return *day;
                          return std::nullopt;
                        },
                        [](const Image& c) -> Result { return c.image; },
                        [](const Picker& c) -> Result { return c.selected; },
                        [](const Bool& c) -> Result { return c.value; },
                        [](const MultiSelect& c) -> Result { return c.selected; },
                        [](const Divider&) -> Result { return std::nullopt; },
                        [](const auto& c) -> Result { return c.text; },
                    },
                    static_cast<const Cases&>(fieldType_));
}

}  // namespace halvoran::settings
