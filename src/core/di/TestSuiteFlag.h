#pragma once

#include <memory>

#include "platform/dispatch/Queue.h"
#include "platform/dispatch/Scheduler.h"
#include "platform/foundation/TestSuite.h"
#include "platform/publisher/Cancellable.h"

namespace halvoran::platform {
class Runtime;
}  // namespace halvoran::platform

namespace halvoran::core {

// The one test-suite switch of the process: screens skip their animations and keyboard handling
// while it is set, and work they would schedule on the main queue after a delay runs at once.
using platform::isRunningTestSuite;
using platform::setRunningTestSuite;

// Runs `task` on the main queue after `delay`; with the test-suite flag set, at once instead:
// directly when already on the main queue, else queued on it without delay.
platform::Cancellable afterOnMain(const platform::Runtime& runtime, platform::Duration delay,
                                  platform::Task task);

}  // namespace halvoran::core
