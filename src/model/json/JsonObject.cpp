/*
 * Parses a text that must be a JSON object, then reads single members of its root by key. Every
 * typed getter goes through value, which looks the key up from the first member on each call, and
 * then applies JsonValue's typed reader. So a missing key, a null and a wrong type all come back
 * empty.
 */
#include "model/json/JsonObject.h"

namespace halvoran::model::json {

Decoded<JsonObject> JsonObject::parse(std::string_view text) {
  auto document = JsonDocument::parse(text);
  if (!document) return document.error();
  // A text that parses but is not an object, say [1,2], fails as notObject with an empty path
  // rather than as invalidJson.
  const JsonKind rootKind = document->root().kind();
  if (rootKind != JsonKind::object) {
    return JsonError{JsonError::Kind::notObject, "",
                     "expected an object, found " + std::string(kindName(rootKind))};
  }
  return JsonObject(std::move(document).value());
}

std::optional<JsonValue> JsonObject::value(std::string_view key) const {
  return root().member(key);
}

JsonKind JsonObject::kind(std::string_view key) const {
  const auto found = value(key);
  return found ? found->kind() : JsonKind::absent;
}

std::optional<std::string> JsonObject::string(std::string_view key) const {
  const auto found = value(key);
  if (!found) return std::nullopt;
  const auto text = found->string();
  if (!text) return std::nullopt;
  // Copied, so the text stays valid after this object and its document are gone.
  return std::string(*text);
}

std::optional<std::int64_t> JsonObject::integer(std::string_view key) const {
  const auto found = value(key);
  return found ? found->integer() : std::nullopt;
}

std::optional<double> JsonObject::number(std::string_view key) const {
  const auto found = value(key);
  return found ? found->number() : std::nullopt;
}

std::optional<bool> JsonObject::boolean(std::string_view key) const {
  const auto found = value(key);
  return found ? found->boolean() : std::nullopt;
}

std::vector<std::string> JsonObject::keys() const {
  std::vector<std::string> out;
  for (const auto& [key, value] : root().members()) out.emplace_back(key);
  return out;
}

}  // namespace halvoran::model::json
