#pragma once

#include <halvoran/HalvoranLogLevel.h>

#include <concepts>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "logging/LogCategory.h"
#include "logging/LogType.h"
#include "platform/foundation/Describe.h"

namespace halvoran::logging {

// The file and line of a call, taken where the call is written when used as a default argument.
// (Built on the compiler's own builtins, which every supported compiler offers.)
struct SourceLine {
  const char* file = "";
  unsigned line = 0;

  static constexpr SourceLine current(const char* file = __builtin_FILE(),
                                      unsigned line = __builtin_LINE()) noexcept {
    return SourceLine{file, line};
  }
};

// Where a line comes from: the source file path, the function text and the line number.
struct LogPosition {
  std::string_view file;
  std::string_view function;
  unsigned line = 0;

  static LogPosition here(std::string_view function, SourceLine where = SourceLine::current()) {
    return LogPosition{where.file, function, where.line};
  }
};

// The one logger of the library. Every line goes to the platform log sink under the subsystem
// "Halvoran", gated by the configured level; a line's message is built only when it is written.
//
// The configured level is an atomic copy of the host's setting, so any thread reads it without
// touching the store; whoever publishes the configuration keeps it current through `setLevel`.
class Logger {
 public:
  using MessageProducer = std::function<std::string()>;

  static void setLevel(HalvoranLogLevel level) noexcept;
  static HalvoranLogLevel level() noexcept;

  // The general entry: `message` runs only when a line of `type` is written at the current level.
  template <std::invocable Producer>
  static void log(Producer&& message, LogType type, LogCategory category, std::string_view function,
                  SourceLine where = SourceLine::current()) {
    log(std::forward<Producer>(message), type, category, LogPosition::here(function, where));
  }

  template <std::invocable Producer>
  static void log(Producer&& message, LogType type, LogCategory category, LogPosition position) {
    const auto configured = level();
    if (!isWritten(type, configured)) return;
    writeLog(MessageProducer(std::forward<Producer>(message)), type, category, position,
             configured == HalvoranLogLevel::verbose);
  }

  // The error entry: an `error` line whose message is the prefix (empty when absent), one space
  // and the error's text form.
  template <class E>
  static void logError(const E& error, std::optional<std::string_view> prefix, LogCategory category,
                       std::string_view function, SourceLine where = SourceLine::current()) {
    logErrorText(errorText(error), prefix, category, LogPosition::here(function, where));
  }

  static void logErrorText(std::string_view errorText, std::optional<std::string_view> prefix,
                           LogCategory category, LogPosition position);

  // The common writer: nothing at level `none`; otherwise builds the message and writes it, with
  // its location in front when `withLocation`.
  static void writeLog(const MessageProducer& message, LogType type, LogCategory category,
                       LogPosition position, bool withLocation);

  // The text form of an error value.
  template <class E>
  static std::string errorText(const E& error) {
    if constexpr (std::convertible_to<const E&, std::string_view>) {
      return std::string(std::string_view(error));
    } else if constexpr (std::same_as<E, std::error_code>) {
      return error.message();
    } else {
      return platform::describeValue(error);
    }
  }
};

}  // namespace halvoran::logging
