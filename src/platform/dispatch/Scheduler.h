#pragma once

#include <chrono>

#include "platform/dispatch/Queue.h"
#include "platform/publisher/Cancellable.h"

namespace halvoran::platform {

using Duration = std::chrono::nanoseconds;

// The one source of delays and repeating timers. Tasks run on the queue they name; a cancelled
// timer runs nothing more, also when its firing was already on the way to the queue.
class Scheduler {
 public:
  virtual ~Scheduler() = default;
  virtual Cancellable after(Duration delay, QueuePtr queue, Task task) = 0;
  // First fires after `first`, then every `interval`.
  virtual Cancellable every(Duration first, Duration interval, QueuePtr queue, Task task) = 0;
  // Monotonic time of this scheduler (virtual in tests).
  virtual Duration uptime() const = 0;
};

using SchedulerPtr = std::shared_ptr<Scheduler>;

}  // namespace halvoran::platform
