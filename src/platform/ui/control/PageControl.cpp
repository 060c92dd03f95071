/*
 * Holds two process-wide appearances in function-local statics and copies their set values onto a
 * control; unset optionals leave the control's own values alone.
 */
#include "platform/ui/control/PageControl.h"

namespace halvoran::ui {

PageControlAppearance& PageControl::appearance() {
  static PageControlAppearance general;
  return general;
}

PageControlAppearance& PageControl::appearanceWhenContainedInPageViewController() {
  static PageControlAppearance contained;
  return contained;
}

void PageControl::resetAppearance() {
  appearance() = {};
  appearanceWhenContainedInPageViewController() = {};
}

void PageControl::apply(const PageControlAppearance& a) {
  if (a.pageIndicatorTintColor) tint_ = a.pageIndicatorTintColor;
  if (a.currentPageIndicatorTintColor) currentTint_ = a.currentPageIndicatorTintColor;
  if (a.isUserInteractionEnabled) setUserInteractionEnabled(*a.isUserInteractionEnabled);
}

// The general appearance goes first so the contained one overwrites it: a red general tint and a
// blue contained tint give blue inside a page view controller and red elsewhere.
void PageControl::applyAppearance(bool insidePageViewController) {
  apply(appearance());
  if (insidePageViewController) apply(appearanceWhenContainedInPageViewController());
}

}  // namespace halvoran::ui
