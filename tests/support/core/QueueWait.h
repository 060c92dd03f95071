#pragma once

#include <chrono>
#include <functional>

#include "platform/dispatch/Queue.h"

namespace halvoran::test_support {

// Runs `work` on `queue` and waits for it; false when it did not run within `limit`. Called from
// work that already runs on `queue` (a check that itself asks the main thread), it runs `work`
// at once: posting and waiting there would wait for the very thread that waits. A run that comes
// after the caller gave up touches nothing of the caller's but what `work` itself holds.
bool runAndWait(platform::Queue& queue, std::function<void()> work,
                std::chrono::milliseconds limit);

}  // namespace halvoran::test_support
