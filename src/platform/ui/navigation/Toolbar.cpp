/*
 * A non-positive width falls back to the main screen's width; the height is always the fixed bar
 * height.
 */
#include "platform/ui/navigation/Toolbar.h"

#include "platform/ui/app/Screen.h"

namespace halvoran::ui {

Toolbar::Toolbar() = default;

Size Toolbar::sizeThatFits(Size size) const {
  const CGFloat width = size.width > 0 ? size.width : Screen::main().bounds().width();
  return {width, height};
}

}  // namespace halvoran::ui
