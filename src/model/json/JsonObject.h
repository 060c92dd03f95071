#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/json/Decoded.h"
#include "model/json/JsonDocument.h"
#include "model/json/JsonRead.h"
#include "model/json/JsonValue.h"

namespace halvoran::model::json {

// The small entry point for "parse this text and read a few members" (token headers and
// claims, configuration secrets, socket frames):
//
//   auto claims = JsonObject::parse(text);          // fails unless the text is a JSON object
//   if (!claims) return ...claims.error()...;
//   claims->kind("exp") == JsonKind::number;        // tells a string member from a number member
//   std::optional<std::string> sdkId = claims->string("sdk_id");
//   std::optional<std::int64_t> exp = claims->integer("exp");
//
// Each typed getter is absent when the member is missing, null or of another type; the
// coercions are JsonValue's (5.0 is an integer, 1 is not a bool, a number is not a string).
// read<T>() says which of these happened, for callers that report it.
class JsonObject {
 public:
  static Decoded<JsonObject> parse(std::string_view text);

  // JsonKind::absent when the key is missing.
  JsonKind kind(std::string_view key) const;
  bool contains(std::string_view key) const { return kind(key) != JsonKind::absent; }
  bool isNull(std::string_view key) const { return kind(key) == JsonKind::null; }

  std::optional<std::string> string(std::string_view key) const;
  std::optional<std::int64_t> integer(std::string_view key) const;
  std::optional<double> number(std::string_view key) const;
  std::optional<bool> boolean(std::string_view key) const;
  // A member that is itself an object or array, for the keyed reader or readValue<T>().
  std::optional<JsonValue> value(std::string_view key) const;

  // The member as a T, or why not: keyNotFound, valueNotFound (null) or typeMismatch.
  template <JsonReadable T>
  Decoded<T> read(std::string_view key) const {
    const auto found = value(key);
    if (!found) return JsonError{JsonError::Kind::keyNotFound, std::string(key), "absent"};
    if (found->isNull()) return JsonError{JsonError::Kind::valueNotFound, std::string(key), "null"};
    auto decoded = readValue<T>(*found);
    if (!decoded) return decoded.error().under(key);
    return decoded;
  }

  std::vector<std::string> keys() const;
  JsonValue root() const { return document_.root(); }

 private:
  explicit JsonObject(JsonDocument document) : document_(std::move(document)) {}
  JsonDocument document_;
};

}  // namespace halvoran::model::json
