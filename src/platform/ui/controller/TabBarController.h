#pragma once

#include <memory>
#include <vector>

#include "platform/ui/controller/ViewController.h"

namespace halvoran::ui {

// The bar of tabs along the bottom of a tab bar controller. Only its size and visibility matter
// here: screens above it lift their content by its height while it shows.
class TabBar : public View {
 public:
  static constexpr CGFloat kDefaultHeight = 49;
  TabBar() : View(Rect{0, 0, 0, kDefaultHeight}) {}
};

// A container that shows one of its controllers above its tab bar. Its children find it with
// tabBarController(). Made with its default constructor only.
class TabBarController : public ViewController {
 public:
  TabBarController() = default;

  const std::shared_ptr<TabBar>& tabBar() const { return tabBar_; }
  const std::vector<ViewControllerPtr>& viewControllers() const { return children(); }
  // Replaces the children; the first one is shown.
  void setViewControllers(std::vector<ViewControllerPtr> controllers);
  ViewControllerPtr selectedViewController() const;

  void loadView() override;

 private:
  void showSelected();

  const std::shared_ptr<TabBar> tabBar_ = std::make_shared<TabBar>();
};

// The nearest tab bar controller among the parents of `controller`; none for a presented
// controller outside one.
std::shared_ptr<TabBarController> tabBarController(const ViewController& controller);

}  // namespace halvoran::ui
