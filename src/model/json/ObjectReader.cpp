#include "model/json/ObjectReader.h"

namespace halvoran::json {

ObjectReader::ObjectReader(const JsonValue& value) : object_(value) {
  if (!value.isObject()) {
    error_ = JsonError{JsonError::Kind::notObject, "",
                       "expected an object, found " + std::string(kindName(value.kind()))};
  }
}

std::optional<JsonValue> ObjectReader::value(std::string_view key) {
  if (error_) return std::nullopt;
  return object_.member(key, hint_);
}

std::optional<JsonValue> ObjectReader::present(std::string_view key, bool required) {
  if (error_) return std::nullopt;
  const auto found = object_.member(key, hint_);
  if (found && !found->isNull()) return found;
  if (required) {
    fail(key, JsonError{found ? JsonError::Kind::valueNotFound : JsonError::Kind::keyNotFound, "",
                        found ? "null for a required key" : "required key is absent"});
  }
  return std::nullopt;
}

void ObjectReader::fail(std::string_view key, JsonError error) {
  if (!error_) error_ = error.under(key);
}

}  // namespace halvoran::json
