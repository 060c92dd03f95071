#pragma once

#include <memory>

#include "platform/dispatch/Queue.h"
#include "platform/dispatch/Scheduler.h"
#include "platform/publisher/Cancellable.h"

namespace halvoran::platform {
class Runtime;
}  // namespace halvoran::platform

namespace halvoran::core {

// Set by a host's test suite: screens then skip their animations and keyboard handling, and work
// they would schedule on the main queue after a delay runs at once. Off unless set.
bool isRunningTestSuite() noexcept;
void setRunningTestSuite(bool running) noexcept;

// Runs `task` on the main queue after `delay`; with the test-suite flag set, at once instead:
// directly when already on the main queue, else queued on it without delay.
platform::Cancellable afterOnMain(const platform::Runtime& runtime, platform::Duration delay,
                                  platform::Task task);

}  // namespace halvoran::core
