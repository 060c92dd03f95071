#include "platform/ui/app/FeedbackGenerator.h"

#include <mutex>

namespace halvoran::ui {
namespace {
struct Store {
  std::mutex mutex;
  int preparations = 0;
  std::vector<NotificationFeedbackType> occurred;
};
Store& store() {
  static Store s;
  return s;
}
}  // namespace

void NotificationFeedbackGenerator::prepare() {
  const std::lock_guard lock(store().mutex);
  ++store().preparations;
}

void NotificationFeedbackGenerator::notificationOccurred(NotificationFeedbackType type) {
  const std::lock_guard lock(store().mutex);
  store().occurred.push_back(type);
}

int NotificationFeedbackGenerator::preparations() {
  const std::lock_guard lock(store().mutex);
  return store().preparations;
}

std::vector<NotificationFeedbackType> NotificationFeedbackGenerator::occurred() {
  const std::lock_guard lock(store().mutex);
  return store().occurred;
}

void NotificationFeedbackGenerator::reset() {
  const std::lock_guard lock(store().mutex);
  store().preparations = 0;
  store().occurred.clear();
}

}  // namespace halvoran::ui
