/*
 * Decodes the service's form description into the nested ActionMessages structs. Each level has
 * its own fromJson, which reads its keys through an ObjectReader and hands the built value to
 * in.finish for the result. Nested records and lists go through the same optional calls as plain
 * texts. A screen's id is never read from the JSON: every decoded screen is started from make,
 * which assigns a new one.
 */
#include "model/ActionMessages.h"

#include "model/RecordDecoding.h"
#include "model/json/JsonRead.h"
#include "platform/foundation/Uuid.h"

namespace halvoran::model {

using namespace records;
using Screen = ActionMessages::Form::Screen;
using Field = Screen::Field;

// The same value is tried as a list of texts and as one text. A list fills arrayValue, a string
// fills stringValue, and any other value leaves both unset yet still decodes. No ObjectReader is
// involved, so no key can fail here.
Decoded<PrefillValue> PrefillValue::fromJson(const JsonValue& value) {
  PrefillValue p;
  auto list = json::readValue<std::vector<std::string>>(value);
  if (list) p.arrayValue = std::move(list).value();
  if (const auto text = value.string()) p.stringValue = std::string(*text);
  return p;
}

Decoded<Field::Option> Field::Option::fromJson(const JsonValue& value) {
  Option o;
  ObjectReader in(value);
  in.optional("label", o.label)
      .optional("value", o.value)
      .optional("address_line1", o.addressLine1)
      .optional("address_line2", o.addressLine2)
      .optional("city", o.city)
      .optional("state", o.state)
      .optional("zipcode", o.zipcode)
      .optional("specialties", o.specialties);
  return in.finish(std::move(o));
}

Decoded<Field> Field::fromJson(const JsonValue& value) {
  Field f;
  ObjectReader in(value);
  in.optional("label", f.label)
      .optional("name", f.name)
      .optional("subtext", f.subtext)
      .optional("required", f.required);
  // The type is read into a local that starts at unknown and is then copied in, so every decoded
  // field has a type set.
  ActionMessagesFieldType type = ActionMessagesFieldType::unknown;
  in.enumeration("type", type, ActionMessagesFieldType::unknown);
  f.type = type;
  in.optional("options", f.options).optional("validate", f.validate).optional("value", f.value);
  return in.finish(std::move(f));
}

Decoded<Screen::Button> Screen::Button::fromJson(const JsonValue& value) {
  Button b;
  ObjectReader in(value);
  in.optional("text", b.text)
      .optional("action", b.action)
      .optional("skip_validation", b.skipValidation);
  return in.finish(std::move(b));
}

Screen Screen::make(std::optional<std::string> header, std::optional<std::string> body,
                    std::optional<std::string> markdown, std::vector<Field> fields,
                    std::vector<Button> buttons) {
  Screen s;
  s.screenId = platform::uuidString();
  s.header = std::move(header);
  s.body = std::move(body);
  s.markdown = std::move(markdown);
  s.fields = std::move(fields);
  s.buttons = std::move(buttons);
  return s;
}

Decoded<Screen> Screen::fromJson(const JsonValue& value) {
  // make() gives the screen a fresh UUID before any key is read, so decoding the same JSON twice
  // yields two different screenIds.
  Screen s = make();
  ObjectReader in(value);
  in.optional("header", s.header)
      .optional("body", s.body)
      .optional("markdown", s.markdown)
      .optional("fields", s.fields)
      .optional("buttons", s.buttons);
  return in.finish(std::move(s));
}

Decoded<ActionMessages::Form> ActionMessages::Form::fromJson(const JsonValue& value) {
  Form f;
  ObjectReader in(value);
  // Without a screens key the list stays empty.
  in.optional("screens", f.screens);
  return in.finish(std::move(f));
}

Decoded<ActionMessages> ActionMessages::fromJson(const JsonValue& value) {
  ActionMessages m;
  ObjectReader in(value);
  in.optional("name", m.name)
      .optional("header", m.header)
      .optional("body", m.body)
      .optional("form", m.form);
  return in.finish(std::move(m));
}

}  // namespace halvoran::model
