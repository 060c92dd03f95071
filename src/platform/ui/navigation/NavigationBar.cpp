/*
 * Sizes a new bar to the main screen's width and a fixed 44-point height, and reads the top and
 * back items from the end of the item stack.
 */
#include "platform/ui/navigation/NavigationBar.h"

#include "platform/ui/app/Screen.h"

namespace halvoran::ui {
namespace {
constexpr CGFloat kBarHeight = 44;
}

NavigationBar::NavigationBar() : View(Rect{0, 0, Screen::main().bounds().width(), kBarHeight}) {}

std::shared_ptr<NavigationItem> NavigationBar::topItem() const {
  return items_.empty() ? nullptr : items_.back();
}

std::shared_ptr<NavigationItem> NavigationBar::backItem() const {
  return items_.size() < 2 ? nullptr : items_[items_.size() - 2];
}

}  // namespace halvoran::ui
