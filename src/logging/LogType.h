#pragma once

#include <halvoran/HalvoranLogLevel.h>

#include <string_view>

#include "platform/foundation/LogSink.h"

namespace halvoran::logging {

// The type of one log line: its name, its marker, the system log type it goes out with and the
// configured levels at which it is written.
enum class LogType : int {
  verbose = 0,
  debug = 1,
  info = 2,
  error = 3,
  fault = 4,
  store = 5,  // the state store's own diagnostics
};

std::string_view logTypeName(LogType type) noexcept;
std::string_view logTypeMarker(LogType type) noexcept;
platform::LogSeverity logTypeSeverity(LogType type) noexcept;

// Whether a line of `type` is written at the configured `level`. Nothing is written at `none`;
// `networking` writes exactly what `debug` writes.
bool isWritten(LogType type, HalvoranLogLevel level) noexcept;

}  // namespace halvoran::logging
