#pragma once

#include <optional>

#include "platform/ui/values/AttributedString.h"
#include "platform/ui/values/Color.h"

namespace halvoran::ui {

// The look of a navigation bar in one of its states. A value: a bar keeps its own copy.
struct NavigationBarAppearance {
  TextAttributes titleTextAttributes;
  std::optional<Color> backgroundColor;
  std::optional<Color> shadowColor;

  friend bool operator==(const NavigationBarAppearance&, const NavigationBarAppearance&) = default;
};

}  // namespace halvoran::ui
