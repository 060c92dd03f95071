/*
 * Keeps the configured level in one process-wide atomic and turns a message into a record for the
 * platform log sink. Gating happens twice: the log template checks isWritten before wrapping its
 * producer, and writeLog drops everything at none, which also covers logErrorText, which never
 * calls isWritten. The file, line and function prefix is added only when the level read at the
 * call is verbose.
 */
#include "logging/Logger.h"

#include <atomic>
#include <memory>

#include "platform/foundation/LogSink.h"

namespace halvoran::logging {
namespace {

std::atomic<HalvoranLogLevel>& configuredLevel() {
  // A function-local static, created on first use and starting at none, so nothing is written
  // until setLevel runs. Relaxed ordering is enough because only this one value is published.
  static std::atomic<HalvoranLogLevel> level{HalvoranLogLevel::none};
  return level;
}

std::string_view lastPathComponent(std::string_view path) {
  const auto slash = path.find_last_of('/');
  // For example "src/logging/Logger.cpp" gives "Logger.cpp", and a path with no slash is kept
  // whole.
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// With the location, a line reads like "Logger.cpp:42:setLevel " followed by the message set
// between two copies of the same marker.
std::string formatLine(std::string_view message, const LogPosition& position, bool withLocation) {
  static constexpr std::string_view kDiamond = "\U0001F539";
  std::string line;
  if (withLocation) {
    line.append(lastPathComponent(position.file)).append(":");
    line.append(std::to_string(position.line)).append(":").append(position.function);
    line.append(" ");
  }
  line.append(kDiamond).append(message).append(kDiamond);
  return line;
}

}  // namespace

void Logger::setLevel(HalvoranLogLevel level) noexcept {
  configuredLevel().store(level, std::memory_order_relaxed);
}

HalvoranLogLevel Logger::level() noexcept {
  return configuredLevel().load(std::memory_order_relaxed);
}

void Logger::logErrorText(std::string_view errorText, std::optional<std::string_view> prefix,
                          LogCategory category, LogPosition position) {
  // An absent prefix gives an empty string, so the message then begins with the space, for example
  // " timed out".
  std::string message(prefix.value_or(std::string_view{}));
  message.append(" ").append(errorText);
  // isWritten is not consulted here; error lines pass at every level but none, and writeLog checks
  // that.
  writeLog([&message] { return message; }, LogType::error, category, position,
           level() == HalvoranLogLevel::verbose);
}

void Logger::writeLog(const MessageProducer& message, LogType type, LogCategory category,
                      LogPosition position, bool withLocation) {
  // message() runs only after this check, so a producer is never called at none.
  if (level() == HalvoranLogLevel::none) return;
  platform::logSink()->write(platform::LogRecord{"Halvoran", logCategoryLabel(type, category),
                                                 logTypeSeverity(type),
                                                 formatLine(message(), position, withLocation)});
}

}  // namespace halvoran::logging
