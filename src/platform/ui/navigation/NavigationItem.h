#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/control/BarButtonItem.h"

namespace halvoran::ui {

class View;

// What a screen shows in the navigation bar while it is on top: title or title view, bar button
// items on either side, and the back item the next screen shows. A plain object: it may be made
// off the main thread (the store makes one) and is changed on the main thread once shown.
class NavigationItem {
 public:
  NavigationItem() = default;
  explicit NavigationItem(std::optional<std::string> title) : title_(std::move(title)) {}

  const std::optional<std::string>& title() const noexcept { return title_; }
  void setTitle(std::optional<std::string> title) { title_ = std::move(title); }
  const std::shared_ptr<View>& titleView() const noexcept { return titleView_; }
  void setTitleView(std::shared_ptr<View> view) { titleView_ = std::move(view); }

  BarButtonItemPtr leftBarButtonItem() const { return first(left_); }
  void setLeftBarButtonItem(BarButtonItemPtr item) { left_ = listOf(std::move(item)); }
  void setLeftBarButton(BarButtonItemPtr item, bool animated) {
    (void)animated;
    setLeftBarButtonItem(std::move(item));
  }
  const std::vector<BarButtonItemPtr>& leftBarButtonItems() const noexcept { return left_; }
  void setLeftBarButtonItems(std::vector<BarButtonItemPtr> items) { left_ = std::move(items); }

  BarButtonItemPtr rightBarButtonItem() const { return first(right_); }
  void setRightBarButtonItem(BarButtonItemPtr item) { right_ = listOf(std::move(item)); }
  void setRightBarButton(BarButtonItemPtr item, bool animated) {
    (void)animated;
    setRightBarButtonItem(std::move(item));
  }
  const std::vector<BarButtonItemPtr>& rightBarButtonItems() const noexcept { return right_; }
  void setRightBarButtonItems(std::vector<BarButtonItemPtr> items) { right_ = std::move(items); }

  // The item the bar shows to go back to this screen from the next one.
  const BarButtonItemPtr& backBarButtonItem() const noexcept { return back_; }
  void setBackBarButtonItem(BarButtonItemPtr item) { back_ = std::move(item); }
  bool hidesBackButton() const noexcept { return hidesBack_; }
  void setHidesBackButton(bool hides) { hidesBack_ = hides; }

 private:
  static BarButtonItemPtr first(const std::vector<BarButtonItemPtr>& items) {
    return items.empty() ? nullptr : items.front();
  }
  static std::vector<BarButtonItemPtr> listOf(BarButtonItemPtr item) {
    if (!item) return {};
    return {std::move(item)};
  }

  std::optional<std::string> title_;
  std::shared_ptr<View> titleView_;
  std::vector<BarButtonItemPtr> left_;
  std::vector<BarButtonItemPtr> right_;
  BarButtonItemPtr back_;
  bool hidesBack_ = false;
};

}  // namespace halvoran::ui
