#pragma once

#include "platform/dispatch/Queue.h"

namespace halvoran::video {

// Runs `task` at once when the caller is on the main thread (the thread running the main queue's
// work, or the UI thread that pumps it), else posts it to `mainQueue` behind the work already
// there. Reports from the meeting client's threads keep their order this way, and a report made
// on the main thread arrives before its caller returns.
void onMainQueue(const platform::QueuePtr& mainQueue, platform::Task task);

}  // namespace halvoran::video
