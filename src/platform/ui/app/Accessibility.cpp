/*
 * Keeps every post in one process-wide list behind a mutex, in arrival order. Both post overloads
 * append through add, and readers get a copy taken under the lock.
 */
#include "platform/ui/app/Accessibility.h"

#include <mutex>

namespace halvoran::ui {
namespace {
struct Store {
  std::mutex mutex;
  std::vector<Accessibility::Post> posts;
};
Store& store() {
  static Store s;
  return s;
}
void add(Accessibility::Post post) {
  const std::lock_guard lock(store().mutex);
  store().posts.push_back(std::move(post));
}
}  // namespace

void Accessibility::post(AccessibilityNotification notification, std::string announcement) {
  add({notification, std::move(announcement), {}});
}

void Accessibility::post(AccessibilityNotification notification,
                         const std::shared_ptr<View>& element) {
  add({notification, std::nullopt, element});
}

std::vector<Accessibility::Post> Accessibility::posts() {
  const std::lock_guard lock(store().mutex);
  return store().posts;
}

std::vector<std::string> Accessibility::announcements() {
  // Keeps only announcement posts that carry text. The element overload stores no text, so its
  // posts are skipped, and posts() has already released the lock.
  std::vector<std::string> out;
  for (const auto& p : posts()) {
    if (p.notification == AccessibilityNotification::announcement && p.announcement) {
      out.push_back(*p.announcement);
    }
  }
  return out;
}

void Accessibility::reset() {
  const std::lock_guard lock(store().mutex);
  store().posts.clear();
}

}  // namespace halvoran::ui
