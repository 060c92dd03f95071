#pragma once

#include <halvoran/HalvoranLogLevel.h>

#include <memory>
#include <mutex>
#include <vector>

#include "platform/foundation/LogSink.h"
#include "support/Layers.h"

namespace halvoran::test_support {

// Collects every line written to the platform log sink while it lives, at the level it was given,
// and puts the previous sink and level back when it goes.
class CapturedLog {
 public:
  explicit CapturedLog(HalvoranLogLevel level);
  ~CapturedLog();
  CapturedLog(const CapturedLog&) = delete;
  CapturedLog& operator=(const CapturedLog&) = delete;

  std::vector<platform::LogRecord> records() const;
  std::vector<std::string> messages() const;
  // The messages of the lines of one severity.
  std::vector<std::string> messages(platform::LogSeverity severity) const;
  void clear();

 private:
  struct Sink;
  std::shared_ptr<Sink> sink_;
  std::shared_ptr<platform::LogSink> previousSink_;
  HalvoranLogLevel previousLevel_;
};

}  // namespace halvoran::test_support
