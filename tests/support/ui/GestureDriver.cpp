/*
 * Drives gesture recognizers as a user would: taps go through deliverTaps with a count, while
 * pans, long presses and swipes step the recognizer's states directly and stop at the first
 * refused transition.
 */
#include "support/ui/GestureDriver.h"

#include "support/Layers.h"

namespace halvoran::ui::test_support {

std::vector<std::shared_ptr<GestureRecognizer>> fireTap(View& view) {
  return deliverTaps(view, 1);
}

std::vector<std::shared_ptr<GestureRecognizer>> doubleTap(View& view) {
  return deliverTaps(view, 2);
}

std::size_t firePan(PanGestureRecognizer& pan, const std::vector<PanStep>& steps) {
  std::size_t taken = 0;
  for (const auto& step : steps) {
    // Translation and velocity are set before the transition so the new state is reported with
    // them.
    pan.setTranslation(step.translation);
    pan.setVelocity(step.velocity);
    if (!pan.transition(step.state)) break;
    ++taken;
  }
  return taken;
}

bool fireLongPress(LongPressGestureRecognizer& press) {
  using S = GestureRecognizerState;
  return press.transition(S::began) && press.transition(S::changed) && press.transition(S::ended);
}

bool fireSwipe(SwipeGestureRecognizer& swipe) {
  return swipe.transition(GestureRecognizerState::ended);
}

}  // namespace halvoran::ui::test_support
