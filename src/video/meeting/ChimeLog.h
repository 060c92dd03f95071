#pragma once

#include <concepts>
#include <string>
#include <string_view>
#include <utility>

#include "logging/Logger.h"

// The meeting wrapper's debug lines, written at the debug level and above.
namespace halvoran::video::chime_log {

// `message` is built only when the line is written.
template <std::invocable Message>
void debug(Message message, std::string_view function,
           logging::SourceLine where = logging::SourceLine::current()) {
  logging::Logger::log(std::move(message), logging::LogType::debug, logging::LogCategory::none,
                       function, where);
}

inline void debug(const char* message, std::string_view function,
                  logging::SourceLine where = logging::SourceLine::current()) {
  debug([message] { return std::string(message); }, function, where);
}

}  // namespace halvoran::video::chime_log
