#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Describe.h"

namespace halvoran::logging {

// Text forms that log messages use for values: flags as "true"/"false", optionals as
// "Optional(value)" or "nil".
inline std::string logText(bool value) {
  return value ? "true" : "false";
}

template <class T>
std::string logText(const std::optional<T>& value) {
  if (!value) return "nil";
  return "Optional(" + platform::describeValue(*value) + ")";
}

// A line that names what happened without carrying what was said: keys with short values (event
// names, ids) and the lengths of texts whose content stays out of the log, for instance
// "event: message:added, message_id: 42, data: 120 bytes".
class LogMetadata {
 public:
  LogMetadata& add(std::string_view key, std::string_view value);
  LogMetadata& addLength(std::string_view key, std::string_view content);
  const std::string& text() const noexcept { return text_; }

 private:
  void appendKey(std::string_view key);
  std::string text_;
};

}  // namespace halvoran::logging
