#include "platform/ui/view/TraitEnvironment.h"

#include "platform/ui/app/Screen.h"

namespace halvoran::ui {

// A new environment stands outside any window and so has the screen's traits.
TraitEnvironment::TraitEnvironment() : seen_(Screen::main().traitCollection()) {}

void TraitEnvironment::setOverrideUserInterfaceStyle(UserInterfaceStyle style) {
  if (style == overrideStyle_) return;
  overrideStyle_ = style;
  overrideUserInterfaceStyleDidChange();
}

void TraitEnvironment::deliverTraits(const TraitCollection& traits) {
  if (traits == seen_) return;
  const TraitCollection previous = seen_;
  seen_ = traits;
  const TraitCollection::ScopedCurrent current(traits);
  traitCollectionDidChange(previous);
}

}  // namespace halvoran::ui
