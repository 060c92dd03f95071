#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "model/ProfileImage.h"
#include "platform/time/DateProvider.h"
#include "platform/ui/values/Image.h"

namespace halvoran::settings {

// The kind of a profile or security row together with its current value. One struct per case, in
// this order; the factories are named as the cases.
struct FieldType;
namespace field_type {
struct Date {
  std::optional<platform::Date> date;  // nothing: no date entered yet
};
struct Image {
  model::ProfileImagePtr image;
};
struct Numeric {
  std::string text;
};
struct Phone {
  std::string text;
};
struct Picker {
  std::vector<std::string> options;
  std::string selected;
};
struct Text {
  std::string text;
};
struct TextArea {
  std::string text;
};
struct Bool {
  bool value = false;
};
struct MultiSelect {
  std::vector<std::string> options;
  std::vector<std::string> selected;
};
struct MfaPhone {
  std::string text;
};
struct Email {
  std::string text;
};
struct Password {
  std::string text;
};
struct Divider {};

using Cases = std::variant<Date, Image, Numeric, Phone, Picker, Text, TextArea, Bool, MultiSelect,
                           MfaPhone, Email, Password, Divider>;
}  // namespace field_type

struct FieldType : field_type::Cases {
  using field_type::Cases::Cases;

  static FieldType date(std::optional<platform::Date> date);
  static FieldType image(model::ProfileImagePtr image);
  static FieldType numeric(std::string text);
  static FieldType phone(std::string text);
  static FieldType picker(std::vector<std::string> options, std::string selected);
  static FieldType text(std::string text);
  static FieldType textArea(std::string text);
  static FieldType boolean(bool value);
  static FieldType multiSelect(std::vector<std::string> options, std::vector<std::string> selected);
  static FieldType mfaPhone(std::string text);
  static FieldType email(std::string text);
  static FieldType password(std::string text);
  static FieldType divider();

  // The case's name as the code spells it ("date", "textArea", "mfaPhone", ...), for log lines.
  std::string_view kindName() const;
};

// A row given to code that does not take its kind: a programming error that stops debug builds;
// otherwise one error line of `reason` and the kind's name, and the caller leaves the row alone.
void reportUnsupportedKind(std::string_view reason, const FieldType& type,
                           std::string_view function);

// What a row contributes to the request parameters.
using FieldValue =
    std::variant<std::string, bool, std::vector<std::string>, model::ProfileImagePtr>;

// A row as the settings screens' row builders collect them.
class FormInput {
 public:
  virtual ~FormInput() = default;
};

// One labelled row of a profile or security list. Rows are shared: an editor changes a row in
// place (a new value of the same kind) and every holder sees it, so a row is equal only to
// itself.
class FormFieldInput : public FormInput {
  struct Tag {};

 public:
  FormFieldInput(Tag, std::string name, std::string displayName, bool disabled, FieldType fieldType,
                 std::optional<ui::Image> icon);
  static std::shared_ptr<FormFieldInput> make(std::string name, std::string displayName,
                                              bool disabled, FieldType fieldType,
                                              std::optional<ui::Image> icon = std::nullopt);
  FormFieldInput(const FormFieldInput&) = delete;
  FormFieldInput& operator=(const FormFieldInput&) = delete;

  // The parameter key the value is sent under ("first_name").
  const std::string& name() const { return name_; }
  const std::string& displayName() const { return displayName_; }
  void setDisplayName(std::string displayName) { displayName_ = std::move(displayName); }
  const std::string& info() const { return info_; }
  void setInfo(std::string info) { info_ = std::move(info); }
  // Locked: shown without the edit pencil, never opened in an editor.
  bool disabled() const { return disabled_; }
  void setDisabled(bool disabled) { disabled_ = disabled; }
  const FieldType& fieldType() const { return fieldType_; }
  void setFieldType(FieldType fieldType) { fieldType_ = std::move(fieldType); }
  const std::optional<ui::Image>& icon() const { return icon_; }
  void setIcon(std::optional<ui::Image> icon) { icon_ = std::move(icon); }

  // What the row sends: a date as its UTC day followed by "T00:00:00Z", the picture object, the
  // text, the selection or the Boolean; nothing for a divider or a date row without a date.
  std::optional<FieldValue> value() const;

 private:
  const std::string name_;
  std::string displayName_;
  std::string info_;
  bool disabled_;
  FieldType fieldType_;
  std::optional<ui::Image> icon_;
};

using FormFieldInputPtr = std::shared_ptr<FormFieldInput>;

}  // namespace halvoran::settings
