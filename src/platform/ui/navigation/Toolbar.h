#pragma once

#include <optional>
#include <vector>

#include "platform/ui/control/BarButtonItem.h"
#include "platform/ui/navigation/BarStyle.h"
#include "platform/ui/view/View.h"

namespace halvoran::ui {

// A bar of bar button items (keyboard accessory bars, the HUD box, screen toolbars).
class Toolbar : public View {
 public:
  static constexpr CGFloat height = 44;

  Toolbar();
  explicit Toolbar(Rect frame) : View(frame) {}

  const std::vector<BarButtonItemPtr>& items() const { return items_; }
  void setItems(std::vector<BarButtonItemPtr> items, bool animated = false) {
    (void)animated;
    items_ = std::move(items);
  }
  BarStyle barStyle() const { return barStyle_; }
  void setBarStyle(BarStyle style) { barStyle_ = style; }
  bool isTranslucent() const { return translucent_; }
  void setTranslucent(bool on) { translucent_ = on; }
  const std::optional<Color>& barTintColor() const { return barTintColor_; }
  void setBarTintColor(std::optional<Color> color) { barTintColor_ = std::move(color); }

  // Keeps the width (the screen's when none is set) and takes the bar height.
  Size sizeThatFits(Size size) const override;

 private:
  std::vector<BarButtonItemPtr> items_;
  BarStyle barStyle_ = BarStyle::defaultStyle;
  bool translucent_ = true;
  std::optional<Color> barTintColor_;
};

}  // namespace halvoran::ui
