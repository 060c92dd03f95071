/*
 * Runs a task inline when already on the main queue or the UI thread, and otherwise posts it
 * asynchronously.
 */
#include "video/meeting/MainQueueHop.h"

#include <utility>

#include "platform/ui/app/UiThread.h"

namespace halvoran::video {

void onMainQueue(const platform::QueuePtr& mainQueue, platform::Task task) {
  if (mainQueue->isCurrent() || ui::isUiThread()) {
    task();
  } else {
    mainQueue->async(std::move(task));
  }
}

}  // namespace halvoran::video
