/*
 * Defines the primitive readers. Each asks JsonValue for one typed view, copies it into out and
 * returns no error; otherwise it leaves out untouched and returns a type mismatch.
 */
#include "model/json/JsonRead.h"

namespace halvoran::model::json {

// Always returns an error with an empty path; the list and keyed readers prefix the location. The
// detail names only kinds, e.g. "expected string, found number".
std::optional<JsonError> mismatch(const JsonValue& value, std::string_view expected) {
  return JsonError{
      JsonError::Kind::typeMismatch, "",
      "expected " + std::string(expected) + ", found " + std::string(kindName(value.kind()))};
}

std::optional<JsonError> JsonRead<std::string>::read(const JsonValue& value, std::string& out) {
  const auto text = value.string();
  if (!text) return mismatch(value, "string");
  out.assign(text->data(), text->size());
  return std::nullopt;
}

std::optional<JsonError> JsonRead<std::string_view>::read(const JsonValue& value,
                                                          std::string_view& out) {
  const auto text = value.string();
  if (!text) return mismatch(value, "string");
  // The view points into the parsed document, so it is valid only while that document lives.
  out = *text;
  return std::nullopt;
}

std::optional<JsonError> JsonRead<bool>::read(const JsonValue& value, bool& out) {
  const auto flag = value.boolean();
  if (!flag) return mismatch(value, "bool");
  out = *flag;
  return std::nullopt;
}

std::optional<JsonError> JsonRead<double>::read(const JsonValue& value, double& out) {
  const auto number = value.number();
  if (!number) return mismatch(value, "number");
  out = *number;
  return std::nullopt;
}

std::optional<JsonError> JsonRead<std::int64_t>::read(const JsonValue& value, std::int64_t& out) {
  const auto integer = value.integer();
  if (!integer) return mismatch(value, "integer");
  out = *integer;
  return std::nullopt;
}

}  // namespace halvoran::model::json
