#pragma once

#include <string>

namespace halvoran::core::App {

// What the open conversation's navigation bar shows, as values. The state is read from every
// thread, so it holds no user-interface object: the screen that shows the bar keeps its own
// `ui::NavigationItem` on the main queue and sets it from these values there.
struct NavItem {
  std::string title;

  friend bool operator==(const NavItem&, const NavItem&) = default;
};

}  // namespace halvoran::core::App
