/*
 * Two trait queries over an environment. One asks whether its preferred content size category is
 * an accessibility category. The other asks whether that category counts as large given the
 * current device's idiom and orientation.
 */
#include "uikit/helpers/TextSize.h"

#include "platform/ui/app/Screen.h"

namespace halvoran::uikit {

bool isAccessibilityCategory(const ui::TraitEnvironment& environment) {
  return ui::isAccessibilityCategory(environment.traitCollection().preferredContentSizeCategory);
}

bool isLargeContentSize(const ui::TraitEnvironment& environment) {
  // Idiom and orientation come from the current device, not from the environment, so a rotation
  // can change the answer without any trait change.
  const auto& device = ui::Device::current();
  return ui::isLargeContentSize(device.userInterfaceIdiom(),
                                environment.traitCollection().preferredContentSizeCategory,
                                device.orientation());
}

}  // namespace halvoran::uikit
