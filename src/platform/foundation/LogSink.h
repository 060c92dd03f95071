#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace halvoran::platform {

// The system log's severities.
enum class LogSeverity { debug, info, error, fault };

// One line for the system log.
struct LogRecord {
  std::string subsystem;
  std::string category;
  LogSeverity severity = LogSeverity::info;
  std::string message;
};

// Where log lines go. The default writes to stderr; tests install a capturing sink.
class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void write(const LogRecord& record) = 0;
};

class StderrLogSink final : public LogSink {
 public:
  void write(const LogRecord& record) override;
};

// The process-wide sink. Safe to read and replace from any thread.
std::shared_ptr<LogSink> logSink();
// Installs `sink` (null restores stderr) and returns the previous one.
std::shared_ptr<LogSink> setLogSink(std::shared_ptr<LogSink> sink);

std::string_view severityName(LogSeverity severity);

}  // namespace halvoran::platform
