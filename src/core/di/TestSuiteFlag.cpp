#include "core/di/TestSuiteFlag.h"

#include <atomic>

#include "platform/dispatch/Runtime.h"

namespace halvoran::core {
namespace {

std::atomic<bool>& flag() {
  static std::atomic<bool> running{false};
  return running;
}

}  // namespace

bool isRunningTestSuite() noexcept {
  return flag().load(std::memory_order_relaxed);
}

void setRunningTestSuite(bool running) noexcept {
  flag().store(running, std::memory_order_relaxed);
}

platform::Cancellable afterOnMain(const platform::Runtime& runtime, platform::Duration delay,
                                  platform::Task task) {
  const auto main = runtime.mainQueue();
  if (!isRunningTestSuite()) return runtime.scheduler()->after(delay, main, std::move(task));
  if (main->isCurrent()) {
    task();
  } else {
    main->async(std::move(task));
  }
  return {};
}

}  // namespace halvoran::core
