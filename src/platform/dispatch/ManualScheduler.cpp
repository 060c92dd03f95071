/*
 * Runs timers on virtual time for tests: they sit in a map keyed by due time and sequence number,
 * inside a table shared with the cancel handles, and fire only under advance. advance runs the
 * settle hook, then fireNext takes each due timer in order, posts its task to the timer's queue
 * and runs settle again. Repeating timers go back in at their next due time.
 */
#include "platform/dispatch/ManualScheduler.h"

namespace halvoran::platform {

ManualScheduler::ManualScheduler(Date start) : start_(start) {}

Cancellable ManualScheduler::after(Duration delay, QueuePtr queue, Task task) {
  return add(delay, Duration{0}, std::move(queue), std::move(task));
}

Cancellable ManualScheduler::every(Duration first, Duration interval, QueuePtr queue, Task task) {
  // A non-positive interval becomes one tick, which keeps the timer repeating, because fireNext
  // treats an interval of zero as one-shot.
  return add(first, interval <= Duration{0} ? Duration{1} : interval, std::move(queue),
             std::move(task));
}

Cancellable ManualScheduler::add(Duration first, Duration interval, QueuePtr queue, Task task) {
  auto timer = std::make_shared<Timer>();
  timer->interval = interval;
  timer->queue = std::move(queue);
  timer->task = std::move(task);
  auto cancelled = timer->cancelled;
  {
    const std::lock_guard lock(table_->mutex);
    if (table_->ended) return {};
    // The sequence number breaks ties between equal due times; a negative first delay counts as
    // zero, meaning the timer is due now.
    table_->timers.emplace(Key{table_->elapsed + std::max(first, Duration{0}), table_->sequence++},
                           std::move(timer));
  }
  return Cancellable([weakTable = std::weak_ptr<Table>(table_), cancelled] {
    // The flag is set first so that a firing already posted to a queue skips its task. The weak
    // table lets the handle outlive the scheduler.
    cancelled->store(true);
    auto table = weakTable.lock();
    if (!table) return;
    const std::lock_guard lock(table->mutex);
    std::erase_if(table->timers,
                  [&](const auto& entry) { return entry.second->cancelled == cancelled; });
  });
}

Duration ManualScheduler::uptime() const {
  const std::lock_guard lock(table_->mutex);
  return table_->elapsed;
}

Date ManualScheduler::now() const {
  return start_ + std::chrono::duration_cast<Date::duration>(uptime());
}

void ManualScheduler::setSettle(Task settle) {
  const std::lock_guard lock(table_->mutex);
  table_->settle = std::move(settle);
}

std::size_t ManualScheduler::pendingTimers() const {
  const std::lock_guard lock(table_->mutex);
  return table_->timers.size();
}

void ManualScheduler::end() {
  std::map<Key, std::shared_ptr<Timer>> dropped;
  {
    const std::lock_guard lock(table_->mutex);
    table_->ended = true;
    dropped.swap(table_->timers);
  }
  // `dropped` goes here, outside the lock: the work it holds may cancel other timers as it goes.
}

void ManualScheduler::advance(Duration by) {
  Duration target;
  Task settle;
  {
    const std::lock_guard lock(table_->mutex);
    target = table_->elapsed + by;
    settle = table_->settle;
  }
  // Work already queued runs now, before time moves: timers it starts count from the present.
  if (settle) settle();
  while (fireNext(target)) {
  }
  const std::lock_guard lock(table_->mutex);
  table_->elapsed = std::max(table_->elapsed, target);
}

bool ManualScheduler::fireNext(Duration until) {
  std::shared_ptr<Timer> timer;
  Task settle;
  {
    const std::lock_guard lock(table_->mutex);
    auto& timers = table_->timers;
    if (timers.empty() || timers.begin()->first.first > until) return false;
    auto node = timers.extract(timers.begin());
    // Time jumps to each timer's due moment as it fires. For example, starting at 0 with
    // advance(10) and a timer every 4 first due at 3, tasks see 3 and then 7, and the firing at 11
    // waits for a later advance.
    table_->elapsed = std::max(table_->elapsed, node.key().first);
    timer = node.mapped();
    if (timer->interval > Duration{0}) {
      timers.emplace(Key{node.key().first + timer->interval, table_->sequence++}, timer);
    }
    settle = table_->settle;
  }
  timer->queue->async([flag = timer->cancelled, task = timer->task] {
    if (!flag->load()) task();
  });
  if (settle) settle();
  return true;
}

}  // namespace halvoran::platform
