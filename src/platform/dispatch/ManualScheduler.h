#pragma once

#include <atomic>
#include <map>
#include <mutex>

#include "platform/dispatch/Scheduler.h"
#include "platform/time/DateProvider.h"

namespace halvoran::platform {

// Virtual time for tests: nothing fires until the test advances the clock. Timers due at the same
// moment fire in the order they were scheduled. Also the "now" of the same virtual clock.
class ManualScheduler final : public Scheduler, public DateProvider {
 public:
  // 2026-01-01T00:00:00Z unless told otherwise.
  explicit ManualScheduler(Date start = Date{std::chrono::seconds{1767225600}});

  Cancellable after(Duration delay, QueuePtr queue, Task task) override;
  Cancellable every(Duration first, Duration interval, QueuePtr queue, Task task) override;
  Duration uptime() const override;
  Date now() const override;

  // Moves virtual time forward by `by`, firing every timer that falls due on the way, in time
  // order; after each firing the settle hook runs (the test runtime drains its queues there).
  void advance(Duration by);
  void setSettle(Task settle);
  std::size_t pendingTimers() const;
  // Drops every timer without firing it, and with it what its work holds; later timers are
  // refused (their handles cancel nothing).
  void end();

 private:
  struct Timer {
    Duration interval{0};
    QueuePtr queue;
    Task task;
    std::shared_ptr<std::atomic<bool>> cancelled = std::make_shared<std::atomic<bool>>(false);
  };
  using Key = std::pair<Duration, std::uint64_t>;

  Cancellable add(Duration first, Duration interval, QueuePtr queue, Task task);
  bool fireNext(Duration until);

  // Shared with the handles, which may outlive the scheduler.
  struct Table {
    mutable std::mutex mutex;
    Duration elapsed{0};
    std::uint64_t sequence = 0;
    std::map<Key, std::shared_ptr<Timer>> timers;
    Task settle;
    bool ended = false;
  };

  const Date start_;
  const std::shared_ptr<Table> table_ = std::make_shared<Table>();
};

}  // namespace halvoran::platform
