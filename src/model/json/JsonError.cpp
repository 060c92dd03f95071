/*
 * Builds where and why a decoding error happened: under and at add one step to the front of an
 * error's path as it moves out from the value that failed, and description joins kind name, path
 * and detail into one log line.
 */
#include "model/json/JsonError.h"

namespace halvoran::model::json {

JsonError JsonError::under(std::string_view key) const {
  JsonError outer = *this;
  // A path that starts with an index joins without a dot: "id" under "author" gives "author.id",
  // and "[2].x" under "events" gives "events[2].x".
  outer.path =
      path.empty() || path.front() == '[' ? std::string(key) + path : std::string(key) + "." + path;
  return outer;
}

JsonError JsonError::at(std::size_t index) const {
  JsonError outer = *this;
  std::string prefix = "[" + std::to_string(index) + "]";
  // at(3) on "body" gives "[3].body", and on an empty path just "[3]".
  outer.path = path.empty() || path.front() == '[' ? prefix + path : prefix + "." + path;
  return outer;
}

std::string JsonError::description() const {
  std::string text(kindName(kind));
  if (!path.empty()) text += " at " + path;
  if (!detail.empty()) text += ": " + detail;
  return text;
}

std::string_view kindName(JsonError::Kind kind) {
  switch (kind) {
    case JsonError::Kind::invalidJson:
      return "invalid JSON";
    case JsonError::Kind::notObject:
      return "not an object";
    case JsonError::Kind::keyNotFound:
      return "key not found";
    case JsonError::Kind::valueNotFound:
      return "value not found";
    case JsonError::Kind::typeMismatch:
      return "type mismatch";
    case JsonError::Kind::nestedTooDeep:
      return "nested too deep";
  }
  return "unknown";
}

}  // namespace halvoran::model::json
