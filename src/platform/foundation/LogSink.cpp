/*
 * Holds the process-wide log sink in a slot that is never freed, hands it out and swaps it under a
 * mutex, and formats records as single stderr lines.
 */
#include "platform/foundation/LogSink.h"

#include <cstdio>
#include <mutex>

namespace halvoran::platform {
namespace {

struct SinkSlot {
  std::mutex mutex;
  std::shared_ptr<LogSink> sink = std::make_shared<StderrLogSink>();
};

// Never destroyed: work on the runtime's threads may still log while the process exits and
// destroys its statics.
SinkSlot& slot() {
  static SinkSlot* const instance = std::make_unique<SinkSlot>().release();
  return *instance;
}

}  // namespace

void StderrLogSink::write(const LogRecord& record) {
  static std::mutex outputMutex;  // keeps concurrent lines whole
  const std::lock_guard lock(outputMutex);
  // A record prints as "[Halvoran:bundle] error: text"; the severity is a string_view, so its
  // length is passed with %.*s.
  std::fprintf(stderr, "[%s:%s] %.*s: %s\n", record.subsystem.c_str(), record.category.c_str(),
               static_cast<int>(severityName(record.severity).size()),
               severityName(record.severity).data(), record.message.c_str());
}

std::shared_ptr<LogSink> logSink() {
  auto& s = slot();
  const std::lock_guard lock(s.mutex);
  return s.sink;
}

std::shared_ptr<LogSink> setLogSink(std::shared_ptr<LogSink> sink) {
  auto& s = slot();
  // Null is turned into a fresh stderr sink, so the slot is never empty.
  if (!sink) sink = std::make_shared<StderrLogSink>();
  const std::lock_guard lock(s.mutex);
  std::swap(s.sink, sink);
  return sink;
}

std::string_view severityName(LogSeverity severity) {
  switch (severity) {
    case LogSeverity::debug:
      return "debug";
    case LogSeverity::info:
      return "info";
    case LogSeverity::error:
      return "error";
    case LogSeverity::fault:
      return "fault";
  }
  // Reached only for a value outside the four enumerators.
  return "info";
}

}  // namespace halvoran::platform
