#include "core/di/Ticker.h"

#include "platform/dispatch/Runtime.h"

namespace halvoran::core {

Ticker::Ticker(std::chrono::milliseconds interval, platform::QueuePtr queue,
               platform::SchedulerPtr scheduler)
    : interval_(interval), queue_(std::move(queue)), scheduler_(std::move(scheduler)) {}

std::shared_ptr<Ticker> Ticker::make(const platform::Runtime& runtime) {
  return std::make_shared<Ticker>(kInterval, runtime.globalQueue(), runtime.scheduler());
}

void Ticker::start(platform::Task handler) {
  // The old timer ends before the new one starts, so a restart never lets an extra tick through.
  stop();
  auto timer = scheduler_->every(kFirstTick, interval_, queue_, std::move(handler));
  platform::Cancellable
      raced;  // a timer of a start() on another thread, cancelled outside the lock
  const std::lock_guard lock(mutex_);
  raced = std::exchange(ticker_, std::move(timer));
}

void Ticker::stop() {
  platform::Cancellable previous;
  {
    const std::lock_guard lock(mutex_);
    previous = std::move(ticker_);
  }
  previous.cancel();  // outside the lock
}

bool Ticker::isRunning() const {
  const std::lock_guard lock(mutex_);
  return ticker_.isActive();
}

}  // namespace halvoran::core
