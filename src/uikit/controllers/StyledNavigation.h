#pragma once

#include <memory>

#include "platform/ui/controller/NavigationController.h"

namespace halvoran::uikit {

// A navigation controller for a screen the library shows, empty without a root. Its bar copies
// the look of `lookOf`'s bar when one is given, and otherwise takes the theme's: the primary
// colour with white title and items, and the host's interface style for the stack. Either way the
// bar itself stays in the dark style. The look is fixed here; later changes of the configuration or
// of `lookOf` do not reach it.
std::shared_ptr<ui::NavigationController> styled(
    const std::shared_ptr<ui::NavigationController>& lookOf,
    const ui::ViewControllerPtr& rootViewController);

// The same, copying the bar of the navigation controller that holds the library's root screen in
// the host's hierarchy, when there is one.
std::shared_ptr<ui::NavigationController> styled(const ui::ViewControllerPtr& rootViewController);

}  // namespace halvoran::uikit
