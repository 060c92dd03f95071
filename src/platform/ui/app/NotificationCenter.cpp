/*
 * Keeps registrations in a vector in the order they were added, each with a token from a counter,
 * a name, an optional object filter, an optional owner and a shared handler. post copies the
 * matching entries under the lock, then calls them outside it. Before each call it checks again
 * that the token is still registered, so a removal during delivery takes effect at once. The
 * shared handler keeps the copied entries callable even if the originals are erased.
 */
#include "platform/ui/app/NotificationCenter.h"

#include <algorithm>

namespace halvoran::ui {

NotificationCenter& NotificationCenter::defaultCenter() {
  static NotificationCenter center;
  return center;
}

NotificationCenter::Token NotificationCenter::addObserver(std::string name, const void* object,
                                                          Handler handler, const void* owner) {
  const std::lock_guard lock(mutex_);
  // Tokens start at 1 and only grow, so 0 is never issued.
  const Token token = next_++;
  entries_.push_back(
      {token, std::move(name), object, owner, std::make_shared<Handler>(std::move(handler))});
  return token;
}

void NotificationCenter::removeObserver(Token token) {
  const std::lock_guard lock(mutex_);
  std::erase_if(entries_, [&](const Entry& e) { return e.token == token; });
}

void NotificationCenter::removeObservers(const void* owner) {
  // A null owner would match every ownerless registration, so it is ignored.
  if (!owner) return;
  const std::lock_guard lock(mutex_);
  std::erase_if(entries_, [&](const Entry& e) { return e.owner == owner; });
}

void NotificationCenter::removeAll() {
  // Declared before the lock, so it is destroyed after the lock is released; the dropped handlers
  // and whatever they capture are torn down outside the lock.
  std::vector<Entry> dropped;
  const std::lock_guard lock(mutex_);
  dropped.swap(entries_);
}

bool NotificationCenter::isRegistered(Token token) const {
  const std::lock_guard lock(mutex_);
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const Entry& e) { return e.token == token; });
}

void NotificationCenter::post(const Notification& notification) {
  std::vector<Entry> matching;
  {
    const std::lock_guard lock(mutex_);
    for (const auto& e : entries_) {
      // A registration with a null object matches any post of the name. A post with a null object
      // reaches only those registrations.
      if (e.name == notification.name && (!e.object || e.object == notification.object)) {
        matching.push_back(e);
      }
    }
  }
  for (const auto& e : matching) {
    // isRegistered locks once per entry. An observer added during delivery is not in the copy and
    // misses this post.
    if (isRegistered(e.token)) (*e.handler)(notification);
  }
}

void NotificationCenter::post(std::string name, const void* object) {
  // Posted with empty user info.
  post(Notification{std::move(name), object, {}});
}

std::size_t NotificationCenter::observerCount() const {
  const std::lock_guard lock(mutex_);
  return entries_.size();
}

}  // namespace halvoran::ui
