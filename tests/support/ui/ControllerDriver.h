#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/controller/AlertController.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controller/ViewController.h"
#include "platform/ui/view/Window.h"
#include "support/Layers.h"

namespace halvoran::ui::test_support {

// ---- windows and controllers
// A window the size of the screen with `root`, made key and visible (so `root` appears).
std::shared_ptr<Window> makeKeyWindow(const ViewControllerPtr& root);
// The end of the presentation chain that starts at the window's root.
ViewControllerPtr topMostController(const Window& window);

// ---- alerts: the alert presented at the top of the key window's chain
std::shared_ptr<AlertController> presentedAlert();
// Taps the first action with this title: false when there is no such alert or action, or the
// action is disabled.
bool tapAlertAction(const std::string& title);
bool tapAlertAction(AlertController& alert, const std::string& title);

// ---- keyboard: posts will-show then did-show (or will-hide then did-hide) with the user info
void showKeyboard(Rect frame, double duration = 0.25);
void showKeyboard(CGFloat height, double duration = 0.25);
void hideKeyboard(double duration = 0.25);

// ---- queries
// The first view in the tree (depth first, `root` included) of type T whose accessibility
// identifier is `identifier` (any identifier when empty).
template <class T>
std::shared_ptr<T> find(View& root, const std::string& identifier = {}) {
  auto self = std::dynamic_pointer_cast<T>(root.sharedView());
  if (self && (identifier.empty() || root.accessibilityIdentifier() == identifier)) return self;
  for (const auto& child : root.subviews()) {
    if (auto found = find<T>(*child, identifier)) return found;
  }
  return nullptr;
}

// The first controller of type T among `root`, its children and what they present, whose
// root view's accessibility identifier or title is `identifier` (any when empty).
std::vector<ViewControllerPtr> controllerTree(const ViewControllerPtr& root);
template <class T>
std::shared_ptr<T> findController(const ViewControllerPtr& root,
                                  const std::string& identifier = {}) {
  for (const auto& c : controllerTree(root)) {
    auto typed = std::dynamic_pointer_cast<T>(c);
    if (!typed) continue;
    const auto view = c->viewIfLoaded();
    const bool named =
        c->title() == identifier || (view && view->accessibilityIdentifier() == identifier);
    if (identifier.empty() || named) return typed;
  }
  return nullptr;
}

// A stable indented text of the controllers of a window: one line per controller with its
// type, title and appearance, children indented under it, navigation stacks marked with their
// top, and the presented chain under "presents".
std::string dumpControllers(const Window& window);

}  // namespace halvoran::ui::test_support
