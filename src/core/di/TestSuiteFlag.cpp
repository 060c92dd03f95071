/*
 * Schedules delayed work on the main queue, and drops the delay when the test-suite flag is set.
 */
#include "core/di/TestSuiteFlag.h"

#include "platform/dispatch/Runtime.h"

namespace halvoran::core {

platform::Cancellable afterOnMain(const platform::Runtime& runtime, platform::Duration delay,
                                  platform::Task task) {
  const auto main = runtime.mainQueue();
  if (!isRunningTestSuite()) return runtime.scheduler()->after(delay, main, std::move(task));
  if (main->isCurrent()) {
    // Runs synchronously, so a test sees the task's effect as soon as the call returns.
    task();
  } else {
    main->async(std::move(task));
  }
  // Under the test suite, a default-constructed Cancellable is returned, which is not tied to the
  // task.
  return {};
}

}  // namespace halvoran::core
