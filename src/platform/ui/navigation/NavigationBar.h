/*
 * Holds a navigation bar's item stack and its look settings as plain stored values. The setters
 * only store; nothing here draws or reacts to a change. The item vector is the stack, and its last
 * entry is the top, so topItem and backItem depend on its order.
 */
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/navigation/BarStyle.h"
#include "platform/ui/navigation/NavigationBarAppearance.h"
#include "platform/ui/navigation/NavigationItem.h"
#include "platform/ui/view/View.h"

namespace halvoran::ui {

// The bar of a navigation controller: the items of its stack (the top one shown, the one below
// giving the back item) and the bar's look.
class NavigationBar : public View {
 public:
  NavigationBar();

  const std::vector<std::shared_ptr<NavigationItem>>& items() const { return items_; }
  // Replaces the whole stack. An empty list makes topItem and backItem null, and a single item
  // leaves backItem null.
  void setItems(std::vector<std::shared_ptr<NavigationItem>> items) { items_ = std::move(items); }
  std::shared_ptr<NavigationItem> topItem() const;
  std::shared_ptr<NavigationItem> backItem() const;

  bool isTranslucent() const { return translucent_; }
  void setTranslucent(bool on) { translucent_ = on; }
  const std::optional<Color>& barTintColor() const { return barTintColor_; }
  void setBarTintColor(std::optional<Color> color) { barTintColor_ = std::move(color); }
  const std::optional<TextAttributes>& titleTextAttributes() const { return titleAttributes_; }
  void setTitleTextAttributes(std::optional<TextAttributes> attributes) {
    titleAttributes_ = std::move(attributes);
  }
  BarStyle barStyle() const { return barStyle_; }
  void setBarStyle(BarStyle style) { barStyle_ = style; }
  const std::optional<Color>& shadowColor() const { return shadowColor_; }
  void setShadowColor(std::optional<Color> color) { shadowColor_ = std::move(color); }

  const NavigationBarAppearance& standardAppearance() const { return standard_; }
  // Stores the bar's own copy, so later changes to the caller's value do not reach the bar.
  void setStandardAppearance(NavigationBarAppearance a) { standard_ = std::move(a); }
  const std::optional<NavigationBarAppearance>& compactAppearance() const { return compact_; }
  void setCompactAppearance(std::optional<NavigationBarAppearance> a) { compact_ = std::move(a); }
  const std::optional<NavigationBarAppearance>& scrollEdgeAppearance() const { return scrollEdge_; }
  void setScrollEdgeAppearance(std::optional<NavigationBarAppearance> a) {
    scrollEdge_ = std::move(a);
  }
  const std::optional<NavigationBarAppearance>& compactScrollEdgeAppearance() const {
    return compactScrollEdge_;
  }
  void setCompactScrollEdgeAppearance(std::optional<NavigationBarAppearance> a) {
    compactScrollEdge_ = std::move(a);
  }

 private:
  // Ordered from bottom to top; back() is the top item.
  std::vector<std::shared_ptr<NavigationItem>> items_;
  bool translucent_ = true;
  std::optional<Color> barTintColor_;
  std::optional<TextAttributes> titleAttributes_;
  BarStyle barStyle_ = BarStyle::defaultStyle;
  std::optional<Color> shadowColor_;
  // The standard appearance is always present as a value, while the compact and scroll-edge ones
  // may be absent; nothing in this class falls back from one to another.
  NavigationBarAppearance standard_;
  std::optional<NavigationBarAppearance> compact_;
  std::optional<NavigationBarAppearance> scrollEdge_;
  std::optional<NavigationBarAppearance> compactScrollEdge_;
};

}  // namespace halvoran::ui
