/*
 * Records haptic feedback instead of producing it. Every generator writes into one function-static
 * store guarded by its own mutex. The static accessors return copies of the preparation count and
 * of the list of occurred types, and reset() clears both.
 */
#include "platform/ui/app/FeedbackGenerator.h"

#include <mutex>

namespace halvoran::ui {
namespace {
struct FeedbackStore {
  std::mutex mutex;
  int preparations = 0;
  std::vector<NotificationFeedbackType> occurred;
};
// Built on the first use from any generator or accessor.
FeedbackStore& feedbackStore() {
  static FeedbackStore s;
  return s;
}
}  // namespace

void NotificationFeedbackGenerator::prepare() {
  const std::lock_guard lock(feedbackStore().mutex);
  ++feedbackStore().preparations;
}

void NotificationFeedbackGenerator::notificationOccurred(NotificationFeedbackType type) {
  const std::lock_guard lock(feedbackStore().mutex);
  feedbackStore().occurred.push_back(type);
}

int NotificationFeedbackGenerator::preparations() {
  const std::lock_guard lock(feedbackStore().mutex);
  return feedbackStore().preparations;
}

std::vector<NotificationFeedbackType> NotificationFeedbackGenerator::occurred() {
  const std::lock_guard lock(feedbackStore().mutex);
  // A copy, so the caller's vector does not change with later calls.
  return feedbackStore().occurred;
}

void NotificationFeedbackGenerator::reset() {
  const std::lock_guard lock(feedbackStore().mutex);
  feedbackStore().preparations = 0;
  feedbackStore().occurred.clear();
}

}  // namespace halvoran::ui
