/*
 * Keeps the navigation stack as this controller's children, with the last child as the top. Push,
 * pop, pop-to and set each build a new vector and hand it to replaceStack, which does the
 * containment and appearance work. loadView builds a screen-sized root holding the bar and puts
 * the top's view beneath it. updateBar copies each child's navigation item into the bar and the
 * top's toolbar items into the toolbar.
 */
#include "platform/ui/controller/NavigationController.h"

#include <algorithm>

#include "platform/ui/app/Screen.h"

namespace halvoran::ui {
namespace {

bool contains(const std::vector<ViewControllerPtr>& list, const ViewControllerPtr& c) {
  return std::find(list.begin(), list.end(), c) != list.end();
}

}  // namespace

std::shared_ptr<NavigationController> NavigationController::make(ViewControllerPtr root) {
  auto nav = std::make_shared<NavigationController>();
  // A null root leaves the stack empty.
  if (root) nav->setViewControllers({std::move(root)}, false);
  return nav;
}

NavigationController::NavigationController() = default;

void NavigationController::loadView() {
  setView(std::make_shared<View>(Screen::main().bounds()));
  viewIfLoaded()->addSubview(bar_);
  // showTop returns early while no view is loaded, so the top present at load time is placed here.
  if (const auto top = topViewController()) showTop(top);
}

ViewControllerPtr NavigationController::topViewController() const {
  return children().empty() ? nullptr : children().back();
}

ViewControllerPtr NavigationController::visibleViewController() const {
  const auto top = topViewController();
  if (!top) return nullptr;
  const auto presented = top->presentedViewController();
  return presented ? presented : top;
}

std::vector<ViewControllerPtr> NavigationController::childrenForAppearance() const {
  const auto top = topViewController();
  // Only the top takes part in appearance forwarding; an empty stack gives none.
  if (!top) return {};
  return {top};
}

void NavigationController::pushViewController(const ViewControllerPtr& controller, bool animated) {
  // Null controllers and controllers already on the stack are ignored, so a controller sits at
  // most once in the stack.
  if (!controller || contains(children(), controller)) return;
  auto next = children();
  next.push_back(controller);
  replaceStack(std::move(next), animated);
}

ViewControllerPtr NavigationController::popViewController(bool animated) {
  // The root is never popped: with fewer than two children nothing changes and null is returned.
  if (children().size() < 2) return nullptr;
  auto popped = children().back();
  auto next = children();
  next.pop_back();
  replaceStack(std::move(next), animated);
  return popped;
}

std::vector<ViewControllerPtr> NavigationController::popToRootViewController(bool animated) {
  if (children().empty()) return {};
  return popToViewController(children().front(), animated);
}

std::vector<ViewControllerPtr> NavigationController::popToViewController(
    const ViewControllerPtr& controller, bool animated) {
  const auto& stack = children();
  const auto it = std::find(stack.begin(), stack.end(), controller);
  if (it == stack.end()) return {};
  // Keeps everything up to and including the target. For example, popping stack A,B,C,D to B
  // leaves A,B and returns C,D; popping to the current top returns an empty list.
  std::vector<ViewControllerPtr> next(stack.begin(), it + 1);
  std::vector<ViewControllerPtr> popped(it + 1, stack.end());
  replaceStack(std::move(next), animated);
  return popped;
}

void NavigationController::setViewControllers(std::vector<ViewControllerPtr> controllers,
                                              bool animated) {
  std::vector<ViewControllerPtr> unique;
  for (auto& c : controllers) {
    // Drops nulls, this controller itself and repeats, keeping first occurrences: A,null,B,A gives
    // A,B.
    if (c && c.get() != this && !contains(unique, c)) unique.push_back(std::move(c));
  }
  replaceStack(std::move(unique), animated);
}

void NavigationController::setNavigationBarHidden(bool hidden, bool animated) {
  (void)animated;
  // The change is immediate whatever animated says.
  barHidden_ = hidden;
  bar_->setHidden(hidden);
}

void NavigationController::setToolbarHidden(bool hidden, bool animated) {
  (void)animated;
  // As with the bar, hiding takes effect at once.
  toolbarHidden_ = hidden;
  toolbar_->setHidden(hidden);
}

void NavigationController::updateBar() {
  std::vector<std::shared_ptr<NavigationItem>> items;
  for (const auto& c : children()) items.push_back(c->navigationItem());
  bar_->setItems(std::move(items));
  if (const auto top = topViewController()) toolbar_->setItems(top->toolbarItems());
}

void NavigationController::showTop(const ViewControllerPtr& top) {
  const auto& root = viewIfLoaded();
  if (!root) return;
  top->view()->setFrame(root->bounds());
  // Index 0 puts the top's view behind the bar, which loadView added earlier, and the frame makes
  // it fill the root.
  root->insertSubview(top->view(), 0);
}

}  // namespace halvoran::ui
