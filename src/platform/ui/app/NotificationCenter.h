#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/ui/app/Notification.h"

namespace halvoran::ui {

// The process's notification centre for the toolkit's notifications (keyboard, application
// state, text size, orientation, text input, dismissals). Delivery is synchronous, on the
// posting thread, in the order observers were added; no lock is held while an observer runs, and
// an observer removed meanwhile hears nothing more, even from a post already under way.
class NotificationCenter {
 public:
  using Token = std::uint64_t;
  using Handler = std::function<void(const Notification&)>;

  static NotificationCenter& defaultCenter();

  // Observes `name` posted about `object` (any object when null). `owner`, when given, groups
  // registrations for removeObservers.
  Token addObserver(std::string name, const void* object, Handler handler,
                    const void* owner = nullptr);
  void removeObserver(Token token);
  // Removes every registration made for `owner`.
  void removeObservers(const void* owner);
  void removeAll();

  void post(const Notification& notification);
  void post(std::string name, const void* object = nullptr);
  std::size_t observerCount() const;

 private:
  struct Entry {
    Token token;
    std::string name;
    const void* object;
    const void* owner;
    std::shared_ptr<Handler> handler;
  };
  bool isRegistered(Token token) const;

  mutable std::mutex mutex_;
  Token next_ = 1;
  std::vector<Entry> entries_;
};

}  // namespace halvoran::ui
