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
  auto timer = scheduler_->every(kFirstTick, interval_, queue_, std::move(handler));
  platform::Cancellable previous;
  {
    const std::lock_guard lock(mutex_);
    previous = std::exchange(ticker_, std::move(timer));
  }
  // `previous` is cancelled here, outside the lock.
}

void Ticker::stop() {
  platform::Cancellable previous;
  {
    const std::lock_guard lock(mutex_);
    previous = std::move(ticker_);
  }
}

bool Ticker::isRunning() const {
  const std::lock_guard lock(mutex_);
  return ticker_.isActive();
}

}  // namespace halvoran::core
