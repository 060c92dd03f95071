/*
 * Builds a comma-separated "key: value" list for log lines; add and addLength return *this so that
 * calls can be chained.
 */
#include "logging/LogText.h"

namespace halvoran::logging {

LogMetadata& LogMetadata::add(std::string_view key, std::string_view value) {
  appendKey(key);
  text_.append(value);
  return *this;
}

// Logs only the size of the content, for example "body: 42 bytes".
LogMetadata& LogMetadata::addLength(std::string_view key, std::string_view content) {
  appendKey(key);
  text_.append(std::to_string(content.size())).append(" bytes");
  return *this;
}

void LogMetadata::appendKey(std::string_view key) {
  // The separator goes only before the second and later entries.
  if (!text_.empty()) text_.append(", ");
  text_.append(key).append(": ");
}

}  // namespace halvoran::logging
