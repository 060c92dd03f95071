#pragma once

#include <optional>
#include <vector>

#include "platform/ui/control/BarButtonItem.h"
#include "platform/ui/navigation/BarStyle.h"
#include "platform/ui/view/View.h"

namespace halvoran::ui {

// The look of a toolbar in one of its states. A value: a bar keeps its own copy.
struct ToolbarAppearance {
  std::optional<Color> backgroundColor;
  std::optional<Color> shadowColor;

  friend bool operator==(const ToolbarAppearance&, const ToolbarAppearance&) = default;
};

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
  const ToolbarAppearance& standardAppearance() const { return standard_; }
  void setStandardAppearance(ToolbarAppearance a) { standard_ = std::move(a); }
  // None: the bar keeps its standard look at the scroll edge.
  const std::optional<ToolbarAppearance>& scrollEdgeAppearance() const { return scrollEdge_; }
  void setScrollEdgeAppearance(std::optional<ToolbarAppearance> a) { scrollEdge_ = std::move(a); }

  // Keeps the width (the screen's when none is set) and takes the bar height.
  Size sizeThatFits(Size size) const override;

 private:
  std::vector<BarButtonItemPtr> items_;
  BarStyle barStyle_ = BarStyle::defaultStyle;
  bool translucent_ = true;
  std::optional<Color> barTintColor_;
  ToolbarAppearance standard_;
  std::optional<ToolbarAppearance> scrollEdge_;
};

}  // namespace halvoran::ui
