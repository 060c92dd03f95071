#pragma once

#include <vector>

namespace halvoran::ui {

enum class NotificationFeedbackType { success, warning, error };

// Haptic feedback, recorded: every generator adds to one process-wide list.
class NotificationFeedbackGenerator {
 public:
  void prepare();
  void notificationOccurred(NotificationFeedbackType type);

  static int preparations();
  static std::vector<NotificationFeedbackType> occurred();
  static void reset();
};

}  // namespace halvoran::ui
