/*
 * Schedules delayed tasks on the main queue through the shared runtime's scheduler. Each
 * cancellation handle is kept in a table keyed by an increasing id. A firing timer removes its own
 * entry before running its task; cancel removes and cancels one entry; cancelAll drops every
 * handle; pending counts the entries left. post bypasses the table entirely.
 */
#include "platform/ui/app/UiTimers.h"

#include <map>
#include <mutex>

#include "platform/dispatch/Runtime.h"

namespace halvoran::ui {
namespace {

struct Table {
  std::mutex mutex;
  std::uint64_t next = 1;
  std::map<std::uint64_t, platform::Cancellable> timers;
};

Table& table() {
  static Table t;
  return t;
}

// Takes the handle out under the lock and lets it go outside it.
platform::Cancellable take(std::uint64_t id) {
  auto& t = table();
  const std::lock_guard lock(t.mutex);
  const auto it = t.timers.find(id);
  // An unknown or already-removed id gives a default-constructed handle.
  if (it == t.timers.end()) return {};
  auto handle = std::move(it->second);
  t.timers.erase(it);
  return handle;
}

}  // namespace

std::uint64_t UiTimers::after(Seconds delay, Task task) {
  const auto runtime = platform::Runtime::shared();
  auto& t = table();
  std::uint64_t id = 0;
  {
    const std::lock_guard lock(t.mutex);
    // The id is reserved in one locked block and the handle is stored in another, so the scheduler
    // is called with no lock held.
    id = t.next++;
  }
  auto handle = runtime->scheduler()->after(std::chrono::duration_cast<platform::Duration>(delay),
                                            runtime->mainQueue(), [id, task = std::move(task)] {
                                              // Dropping the handle of a timer that fired cancels
                                              // nothing more.
                                              const auto fired = take(id);
                                              // The taken handle lives until the task returns.
                                              task();
                                            });
  const std::lock_guard lock(t.mutex);
  t.timers.emplace(id, std::move(handle));
  return id;
}

void UiTimers::cancel(std::uint64_t id) {
  auto handle = take(id);
  handle.cancel();
}

void UiTimers::post(Task task) {
  // The task has no id, so it cannot be cancelled and is not counted by pending().
  platform::Runtime::shared()->mainQueue()->async(std::move(task));
}

void UiTimers::cancelAll() {
  std::map<std::uint64_t, platform::Cancellable> dropped;
  {
    const std::lock_guard lock(table().mutex);
    // The handles are released when `dropped` leaves scope, after the lock; cancel() is not called
    // on them.
    dropped.swap(table().timers);
  }
}

std::size_t UiTimers::pending() {
  const std::lock_guard lock(table().mutex);
  return table().timers.size();
}

}  // namespace halvoran::ui
