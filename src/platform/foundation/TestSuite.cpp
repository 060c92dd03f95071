/*
 * Holds the test-suite switch in one function-local atomic, read and written with relaxed
 * ordering, so setting it publishes no other writes.
 */
#include "platform/foundation/TestSuite.h"

#include <atomic>

namespace halvoran::platform {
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

}  // namespace halvoran::platform
