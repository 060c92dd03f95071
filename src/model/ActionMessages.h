/*
 * Declares the nested model of a form the service describes. A message holds a form, the form
 * holds screens shared as const objects, each screen holds fields and buttons, and each field may
 * hold options and a prefilled answer. Every level decodes itself from a JsonValue into a
 * json::Decoded. The RawValues specialisation at the end pairs each field type with its text in
 * the JSON. Screens carry a generated id because that id is a page's only identity.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/json/Decoded.h"
#include "model/json/JsonValue.h"
#include "model/json/RawEnum.h"

namespace halvoran::model {

// Each enumerator has a row in the RawValues table below; unknown is the value given to texts that
// the table does not list.
enum class ActionMessagesFieldType {
  date,
  decimal,
  integer,
  multiSelect,
  radio,
  telephone,
  text,
  textArea,
  zipcode,
  select,
  pharmacySelect,
  signature,
  hidden,
  password,
  email,
  securityCode,
  unknown
};

// An answer given in advance: one text or a list of texts.
struct PrefillValue {
  std::optional<std::string> stringValue;
  std::optional<std::vector<std::string>> arrayValue;
  static json::Decoded<PrefillValue> fromJson(const json::JsonValue& value);
};

// A form that the service describes and the patient fills in.
struct ActionMessages {
  struct Form {
    struct Screen {
      struct Field {
        struct Option {
          std::optional<std::string> label;
          std::optional<std::string> value;
          std::optional<std::string> addressLine1;
          std::optional<std::string> addressLine2;
          std::optional<std::string> city;
          std::optional<std::string> state;
          std::optional<std::string> zipcode;
          // A plain list rather than an optional, so an absent key and an empty list look the
          // same.
          std::vector<std::string> specialties;
          static json::Decoded<Option> fromJson(const json::JsonValue& value);
        };

        std::optional<std::string> label;
        std::optional<std::string> name;
        std::optional<std::string> subtext;
        // Optional so that a missing key can be told apart from an explicit false.
        std::optional<bool> required;
        // Always set when decoded (unknown for unrecognised texts); a field built in code may
        // have none.
        std::optional<ActionMessagesFieldType> type;
        std::vector<Option> options;
        std::optional<std::string> validate;
        std::optional<PrefillValue> value;

        static json::Decoded<Field> fromJson(const json::JsonValue& value);
      };

      struct Button {
        std::string text;
        std::string action;
        // Defaults to true, so a button whose JSON omits skip_validation skips validation.
        bool skipValidation = true;
        static json::Decoded<Button> fromJson(const json::JsonValue& value);
      };

      // A fresh UUID text for every screen made, decoded or built: a page's only identity.
      std::string screenId;
      std::optional<std::string> header;
      std::optional<std::string> body;
      std::optional<std::string> markdown;
      std::vector<Field> fields;
      std::vector<Button> buttons;

      // Every argument has a default, so make() alone gives an empty screen that already has a
      // fresh id. fromJson starts from that and then overwrites only the keys that are present.
      static Screen make(std::optional<std::string> header = {},
                         std::optional<std::string> body = {},
                         std::optional<std::string> markdown = {}, std::vector<Field> fields = {},
                         std::vector<Button> buttons = {});
      static json::Decoded<Screen> fromJson(const json::JsonValue& value);
    };

    // Shared pointers to const screens, so copies of a form share the same screen objects and none
    // of them can change a screen.
    std::vector<std::shared_ptr<const Screen>> screens;
    static json::Decoded<Form> fromJson(const json::JsonValue& value);
  };

  std::optional<std::string> name;
  std::optional<std::string> header;
  std::optional<std::string> body;
  // Shared and immutable, so copying a message does not copy its form.
  std::shared_ptr<const Form> form;

  static json::Decoded<ActionMessages> fromJson(const json::JsonValue& value);
};

}  // namespace halvoran::model

// The texts do not always follow the enumerator names: telephone is "tel", securityCode is "code",
// multiSelect is "multiselect" and pharmacySelect is "pharmacy_select". An enumerator added
// without a row here has no text.
template <>
struct halvoran::model::json::RawValues<halvoran::model::ActionMessagesFieldType> {
  using T = ActionMessagesFieldType;
  static constexpr std::array table{
      std::pair{T::date, std::string_view("date")},
      std::pair{T::decimal, std::string_view("decimal")},
      std::pair{T::integer, std::string_view("integer")},
      std::pair{T::multiSelect, std::string_view("multiselect")},
      std::pair{T::radio, std::string_view("radio")},
      std::pair{T::telephone, std::string_view("tel")},
      std::pair{T::text, std::string_view("text")},
      std::pair{T::textArea, std::string_view("textarea")},
      std::pair{T::zipcode, std::string_view("zipcode")},
      std::pair{T::select, std::string_view("select")},
      std::pair{T::pharmacySelect, std::string_view("pharmacy_select")},
      std::pair{T::signature, std::string_view("signature")},
      std::pair{T::hidden, std::string_view("hidden")},
      std::pair{T::password, std::string_view("password")},
      std::pair{T::email, std::string_view("email")},
      std::pair{T::securityCode, std::string_view("code")},
      std::pair{T::unknown, std::string_view("unknown")}};
};
