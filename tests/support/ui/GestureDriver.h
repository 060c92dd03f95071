#pragma once

#include <memory>
#include <vector>

#include "platform/ui/gesture/GestureRecognizer.h"
#include "support/Layers.h"

namespace halvoran::ui::test_support {

// One tap on `view`; answers the recognizers that fired.
std::vector<std::shared_ptr<GestureRecognizer>> fireTap(View& view);
std::vector<std::shared_ptr<GestureRecognizer>> doubleTap(View& view);

struct PanStep {
  GestureRecognizerState state;
  Point translation;
  Point velocity;
};
// Feeds the steps in order; answers how many the recognizer took (a refused start takes none).
std::size_t firePan(PanGestureRecognizer& pan, const std::vector<PanStep>& steps);
// One press held and released: began, changed, ended.
bool fireLongPress(LongPressGestureRecognizer& press);
bool fireSwipe(SwipeGestureRecognizer& swipe);

}  // namespace halvoran::ui::test_support
