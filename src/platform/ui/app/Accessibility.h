#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace halvoran::ui {

class View;

enum class AccessibilityNotification { announcement, layoutChanged, screenChanged };

// What the toolkit tells assistive technologies, recorded in order: announcements (a text) and
// focus changes (the element to focus, held weakly).
class Accessibility {
 public:
  struct Post {
    AccessibilityNotification notification;
    std::optional<std::string> announcement;
    std::weak_ptr<View> element;
  };

  static void post(AccessibilityNotification notification, std::string announcement);
  static void post(AccessibilityNotification notification,
                   const std::shared_ptr<View>& element = nullptr);
  static std::vector<Post> posts();
  static std::vector<std::string> announcements();
  static void reset();
};

}  // namespace halvoran::ui
