/*
 * Shows the first child as the selected one, with its view filling the root above a tab bar pinned
 * to the bottom at the bar's own height. setViewControllers and loadView both place the child
 * again. The free function climbs the parents to find the enclosing tab controller.
 */
#include "platform/ui/controller/TabBarController.h"

#include "platform/ui/app/Screen.h"
#include "platform/ui/controller/ChildReplacement.h"

namespace halvoran::ui {

void TabBarController::setViewControllers(std::vector<ViewControllerPtr> controllers) {
  // No view hook is passed; showSelected places only the first child's view.
  replaceChildren(*this, controllers, nullptr);
  showSelected();
}

ViewControllerPtr TabBarController::selectedViewController() const {
  return children().empty() ? nullptr : children().front();
}

void TabBarController::loadView() {
  const auto bounds = Screen::main().bounds();
  setView(std::make_shared<View>(bounds));
  const auto height = tabBar_->frame().size.height;
  // For example, an 844 high screen and the 49 high bar give the bar a full-width frame at y 795.
  tabBar_->setFrame({0, bounds.height() - height, bounds.width(), height});
  viewIfLoaded()->addSubview(tabBar_);
  showSelected();
}

// The selected controller's view fills the room above the bar.
void TabBarController::showSelected() {
  const auto& root = viewIfLoaded();
  const auto selected = selectedViewController();
  if (!root || !selected) return;
  const auto bounds = root->bounds();
  selected->view()->setFrame(
      {0, 0, bounds.width(), bounds.height() - tabBar_->frame().size.height});
  root->insertSubview(selected->view(), 0);
}

std::shared_ptr<TabBarController> tabBarController(const ViewController& controller) {
  for (auto c = controller.parent(); c; c = c->parent()) {
    // The nearest ancestor wins; the controller itself is never checked, since the loop starts at
    // its parent.
    if (auto tabs = std::dynamic_pointer_cast<TabBarController>(c)) return tabs;
  }
  return nullptr;
}

}  // namespace halvoran::ui
