/*
 * Keeps the spinner's hidden flag in step with animating and hidesWhenStopped.
 */
#include "platform/ui/control/ActivityIndicator.h"

namespace halvoran::ui {

ActivityIndicator::ActivityIndicator(ActivityIndicatorStyle style) : style_(style) {
  setHidden(true);
}

void ActivityIndicator::setHidesWhenStopped(bool on) {
  hidesWhenStopped_ = on;
  // While animating, the change waits for stopAnimating, so a running spinner stays visible.
  if (!animating_) setHidden(on);
}

void ActivityIndicator::startAnimating() {
  animating_ = true;
  setHidden(false);
}

void ActivityIndicator::stopAnimating() {
  animating_ = false;
  if (hidesWhenStopped_) setHidden(true);
}

Size ActivityIndicator::intrinsicContentSize() const {
  return style_ == ActivityIndicatorStyle::large ? Size{37, 37} : Size{20, 20};
}

}  // namespace halvoran::ui
