/*
 * Maps each log type to the name, marker string and platform severity its lines carry, and decides
 * whether a line of a type is written at a configured level. Each switch lists every enumerator,
 * and the return after each switch only serves values outside the enumeration, such as a cast
 * integer. isWritten compares levels by their raw values through reaches, so it relies on how
 * HalvoranLogLevel orders those values.
 */
#include "logging/LogType.h"

namespace halvoran::logging {
namespace {

// True when level's raw value is at least threshold's, so a configured level admits every type
// whose threshold has an equal or lower raw value.
bool reaches(HalvoranLogLevel level, HalvoranLogLevel threshold) noexcept {
  return rawValue(level) >= rawValue(threshold);
}

}  // namespace

std::string_view logTypeName(LogType type) noexcept {
  switch (type) {
    case LogType::verbose:
      return "VERBOSE";
    case LogType::debug:
      return "DEBUG";
    case LogType::info:
      return "INFO";
    case LogType::error:
      return "ERROR";
    case LogType::fault:
      return "FAULT";
    case LogType::store:
      return "VXL";
  }
  // Only a value outside the enumeration gets here, and it is named like an error line.
  return "ERROR";
}

std::string_view logTypeMarker(LogType type) noexcept {
  switch (type) {
    case LogType::verbose:
      return "\U0001F5EF\uFE0F";
    case LogType::debug:
      return "\U0001F98B";
    case LogType::info:
      return "\u2139\uFE0F";
    case LogType::error:
      return "\u203C\uFE0F";
    case LogType::fault:
      return "\U0001F4A3";
    case LogType::store:
      return "\U0001F538";
  }
  return "";
}

platform::LogSeverity logTypeSeverity(LogType type) noexcept {
  switch (type) {
    case LogType::info:
      return platform::LogSeverity::info;
    case LogType::error:
      return platform::LogSeverity::error;
    case LogType::fault:
      return platform::LogSeverity::fault;
    // Verbose, debug and store lines all share the platform's debug severity, so only their name
    // and marker tell them apart in the system log.
    case LogType::verbose:
    case LogType::debug:
    case LogType::store:
      return platform::LogSeverity::debug;
  }
  return platform::LogSeverity::debug;
}

bool isWritten(LogType type, HalvoranLogLevel level) noexcept {
  switch (type) {
    case LogType::verbose:
    case LogType::store:
      // An exact match rather than a comparison: these lines appear only at verbose.
      return level == HalvoranLogLevel::verbose;
    case LogType::debug:
      return reaches(level, HalvoranLogLevel::debug);
    case LogType::info:
      return reaches(level, HalvoranLogLevel::info);
    case LogType::error:
    case LogType::fault:
      // Error and fault lines pass at every level except none.
      return level != HalvoranLogLevel::none;
  }
  return false;
}

}  // namespace halvoran::logging
