#pragma once

#include <functional>
#include <memory>

namespace halvoran::ui {
class NavigationController;
}  // namespace halvoran::ui

namespace halvoran::uikit {

// The navigation controller that holds the library's root screen in the host's hierarchy, or
// null when the root screen is not inside one. The facade installs the provider; views that take
// their tint from the host's bar read it here.
std::shared_ptr<ui::NavigationController> hostNavigationController();

using HostNavigationProvider = std::function<std::shared_ptr<ui::NavigationController>()>;
// Replaces the provider; an empty one answers null. Main thread only.
void setHostNavigationProvider(HostNavigationProvider provider);

}  // namespace halvoran::uikit
