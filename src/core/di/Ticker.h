#pragma once

#include <chrono>
#include <memory>
#include <mutex>

#include "platform/dispatch/Queue.h"
#include "platform/dispatch/Scheduler.h"
#include "platform/publisher/Cancellable.h"

namespace halvoran::platform {
class Runtime;
}  // namespace halvoran::platform

namespace halvoran::core {

// A repeating timer on the scheduler: the first tick 3.0 s after `start`, then one every
// `interval`, delivered on `queue`. Starting again restarts it, so only one timer ever runs.
class Ticker {
 public:
  static constexpr std::chrono::milliseconds kFirstTick{3000};
  static constexpr std::chrono::milliseconds kInterval{3000};

  Ticker(std::chrono::milliseconds interval, platform::QueuePtr queue,
         platform::SchedulerPtr scheduler);
  // The WebSocket monitor's ticker: every 3000 ms on the global queue.
  static std::shared_ptr<Ticker> make(const platform::Runtime& runtime);

  void start(platform::Task handler);
  void stop();
  bool isRunning() const;
  std::chrono::milliseconds interval() const noexcept { return interval_; }

 private:
  const std::chrono::milliseconds interval_;
  const platform::QueuePtr queue_;
  const platform::SchedulerPtr scheduler_;
  mutable std::mutex mutex_;
  platform::Cancellable ticker_;
};

}  // namespace halvoran::core
