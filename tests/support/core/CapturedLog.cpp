/*
 * Implements CapturedLog. The constructor installs a shared Sink as the platform log sink and sets
 * the logger level, remembering the previous sink and level; the destructor restores the level,
 * then the sink. The Sink appends each record under its mutex, and reads and clearing take the
 * same mutex.
 */
#include "support/core/CapturedLog.h"

#include "logging/Logger.h"
#include "support/Layers.h"

namespace halvoran::test_support {

struct CapturedLog::Sink final : platform::LogSink {
  void write(const platform::LogRecord& record) override {
    // Writes and reads lock the same mutex, so lines logged from other threads can be read while
    // logging goes on.
    const std::lock_guard lock(mutex);
    records.push_back(record);
  }
  mutable std::mutex mutex;
  std::vector<platform::LogRecord> records;
};

CapturedLog::CapturedLog(HalvoranLogLevel level)
    : sink_(std::make_shared<Sink>()),
      previousSink_(platform::setLogSink(sink_)),
      previousLevel_(Logger::level()) {
  Logger::setLevel(level);
}

CapturedLog::~CapturedLog() {
  Logger::setLevel(previousLevel_);
  platform::setLogSink(previousSink_);
}

// The records are returned as a copy, so a caller iterates without holding the lock.
std::vector<platform::LogRecord> CapturedLog::records() const {
  const std::lock_guard lock(sink_->mutex);
  return sink_->records;
}

std::vector<std::string> CapturedLog::messages() const {
  std::vector<std::string> out;
  for (const auto& record : records()) out.push_back(record.message);
  return out;
}

std::vector<std::string> CapturedLog::messages(platform::LogSeverity severity) const {
  std::vector<std::string> out;
  for (const auto& record : records()) {
    if (record.severity == severity) out.push_back(record.message);
  }
  return out;
}

void CapturedLog::clear() {
  const std::lock_guard lock(sink_->mutex);
  sink_->records.clear();
}

}  // namespace halvoran::test_support
