#pragma once

#include <functional>

namespace halvoran::ui {

class ViewController;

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
  // The same for a transition that `owner` runs (a stack change, the dismissal of what it
  // presents), which finishNow can end early. `finish` must hold `owner`.
  static void run(bool animated, const ViewController& owner, std::function<void()> finish);
  // Ends the animated transitions that `owner` runs at once, in the order they began: each
  // finish runs now, and not again when its time is up.
  static void finishNow(const ViewController& owner);
};

}  // namespace halvoran::ui
