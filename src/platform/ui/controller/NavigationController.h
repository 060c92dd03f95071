#pragma once

#include <memory>
#include <vector>

#include "platform/ui/controller/ViewController.h"
#include "platform/ui/navigation/NavigationBar.h"
#include "platform/ui/navigation/Toolbar.h"

namespace halvoran::ui {

class NavigationController;

// Hears the navigation controller show a new top controller; held weakly.
class NavigationControllerDelegate {
 public:
  virtual ~NavigationControllerDelegate() = default;
  virtual void willShow(NavigationController& navigation, ViewController& controller,
                        bool animated) {
    (void)navigation, (void)controller, (void)animated;
  }
  virtual void didShow(NavigationController& navigation, ViewController& controller,
                       bool animated) {
    (void)navigation, (void)controller, (void)animated;
  }
};

// A stack of controllers with a bar. Only the top controller appears with the navigation
// controller. A change of the top makes the old top disappear and the new one appear; the did
// calls, didMove and the delegate's didShow follow after the transition time when animated.
class NavigationController : public ViewController {
 public:
  static std::shared_ptr<NavigationController> make(ViewControllerPtr root = nullptr);
  NavigationController();

  const std::vector<ViewControllerPtr>& viewControllers() const { return children(); }
  void setViewControllers(std::vector<ViewControllerPtr> controllers, bool animated = false);
  void pushViewController(const ViewControllerPtr& controller, bool animated);
  // The popped controller; none when only the root is left.
  ViewControllerPtr popViewController(bool animated);
  std::vector<ViewControllerPtr> popToRootViewController(bool animated);
  std::vector<ViewControllerPtr> popToViewController(const ViewControllerPtr& controller,
                                                     bool animated);
  ViewControllerPtr topViewController() const;
  // What is presented over the top controller, else the top controller.
  ViewControllerPtr visibleViewController() const;

  const std::shared_ptr<NavigationBar>& navigationBar() const { return bar_; }
  bool isNavigationBarHidden() const { return barHidden_; }
  void setNavigationBarHidden(bool hidden, bool animated = false);
  const std::shared_ptr<Toolbar>& toolbar() const { return toolbar_; }
  bool isToolbarHidden() const { return toolbarHidden_; }
  void setToolbarHidden(bool hidden, bool animated = false);

  std::shared_ptr<NavigationControllerDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<NavigationControllerDelegate>& d) { delegate_ = d; }

  void loadView() override;
  // Only the top controller appears, driven by the stack changes.
  bool shouldAutomaticallyForwardAppearanceMethods() const override { return false; }

 protected:
  std::vector<ViewControllerPtr> childrenForAppearance() const override;

 private:
  void replaceStack(std::vector<ViewControllerPtr> next, bool animated);
  void updateBar();
  void showTop(const ViewControllerPtr& top);

  std::shared_ptr<NavigationBar> bar_ = std::make_shared<NavigationBar>();
  std::shared_ptr<Toolbar> toolbar_ = std::make_shared<Toolbar>();
  bool barHidden_ = false;
  bool toolbarHidden_ = true;
  std::weak_ptr<NavigationControllerDelegate> delegate_;
};

}  // namespace halvoran::ui
