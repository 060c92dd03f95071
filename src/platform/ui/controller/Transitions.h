#pragma once

#include <functional>

namespace halvoran::ui {

// The timing of controller transitions (presentations, dismissals, pushes and pops): one
// settable duration, 0.3 s by default. With animations turned off, or for a transition that is
// not animated, the whole transition runs before the call that starts it returns.
class Transitions {
 public:
  static double duration();
  static void setDuration(double seconds);
  static bool animationsEnabled();
  static void setAnimationsEnabled(bool enabled);
  static void reset();

  // Runs `finish` after the transition time (on the main queue), or at once when the
  // transition is not animated.
  static void run(bool animated, std::function<void()> finish);
};

}  // namespace halvoran::ui
