/*
 * Drives the UI in tests: it puts a root controller into a key window, finds the topmost presented
 * controller or alert, taps alert actions, moves the shared keyboard, and flattens or prints the
 * controller tree. The lookups start from the application's key window, so they see only the
 * window most recently made key.
 */
#include "support/ui/ControllerDriver.h"

#include <sstream>

#include "platform/ui/app/Application.h"
#include "platform/ui/app/Keyboard.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/view/TypeName.h"
#include "support/Layers.h"

namespace halvoran::ui::test_support {

std::shared_ptr<Window> makeKeyWindow(const ViewControllerPtr& root) {
  auto window = Window::make();
  window->setRootViewController(root);
  window->makeKeyAndVisible();
  return window;
}

ViewControllerPtr topMostController(const Window& window) {
  auto top = window.rootViewController();
  while (top && top->presentedViewController()) top = top->presentedViewController();
  return top;
}

std::shared_ptr<AlertController> presentedAlert() {
  const auto window = Application::shared().keyWindow();
  if (!window) return nullptr;
  // Returns null when there is no key window or when the topmost controller is not an alert.
  return std::dynamic_pointer_cast<AlertController>(topMostController(*window));
}

bool tapAlertAction(const std::string& title) {
  const auto alert = presentedAlert();
  // Returns false without tapping when no alert is showing.
  return alert && tapAlertAction(*alert, title);
}

bool tapAlertAction(AlertController& alert, const std::string& title) {
  return alert.tap(alert.action(title));
}

void showKeyboard(Rect frame, double duration) {
  Keyboard::shared().show(frame, duration);
}

void showKeyboard(CGFloat height, double duration) {
  const Rect screen = Screen::main().bounds();
  // The keyboard sits on the bottom edge at full screen width. For example, a 390 by 844 screen
  // with its origin at zero and a height of 300 gives {0, 544, 390, 300}.
  showKeyboard(Rect{0, screen.maxY() - height, screen.width(), height}, duration);
}

void hideKeyboard(double duration) {
  Keyboard::shared().hide(duration);
}

std::vector<ViewControllerPtr> controllerTree(const ViewControllerPtr& root) {
  std::vector<ViewControllerPtr> out;
  if (!root) return out;
  out.push_back(root);
  // Order is depth first: a controller, then its children's subtrees, then what it presents.
  for (const auto& child : root->children()) {
    for (auto& c : controllerTree(child)) out.push_back(std::move(c));
  }
  const auto presented = root->presentedViewController();
  // A presented controller is listed only under the controller it names as presenting it, so
  // reaching it through several controllers adds it once.
  if (presented && presented->presentingViewController() == root) {
    for (auto& c : controllerTree(presented)) out.push_back(std::move(c));
  }
  return out;
}

namespace {

std::string_view name(ViewController::Appearance a) {
  switch (a) {
    case ViewController::Appearance::disappeared:
      return "disappeared";
    case ViewController::Appearance::appearing:
      return "appearing";
    case ViewController::Appearance::appeared:
      return "appeared";
    case ViewController::Appearance::disappearing:
      return "disappearing";
  }
  // An Appearance value outside these four prints as an empty word.
  return "";
}

void dump(const ViewControllerPtr& c, int depth, std::ostringstream& out) {
  const ViewController& controller = *c;
  // Each level indents by two spaces, giving lines such as `NavigationController "Home" appeared
  // stack=2`.
  out << std::string(static_cast<std::size_t>(depth) * 2, ' ') << bareTypeName(typeid(controller));
  if (c->title()) out << " \"" << *c->title() << "\"";
  out << " " << name(c->appearance());
  if (const auto nav = std::dynamic_pointer_cast<NavigationController>(c)) {
    out << " stack=" << nav->viewControllers().size();
  }
  out << "\n";
  for (const auto& child : c->children()) dump(child, depth + 1, out);
  const auto presented = c->presentedViewController();
  if (presented && presented->presentingViewController() == c) {
    // The "presents" line sits one level deeper than its presenter, and the presented subtree one
    // level deeper than that line.
    out << std::string(static_cast<std::size_t>(depth + 1) * 2, ' ') << "presents "
        << ui::name(presented->modalPresentationStyle()) << ":\n";
    dump(presented, depth + 2, out);
  }
}

}  // namespace

std::string dumpControllers(const Window& window) {
  std::ostringstream out;
  // A window with no root controller gives an empty string.
  if (const auto root = window.rootViewController()) dump(root, 0, out);
  return out.str();
}

}  // namespace halvoran::ui::test_support
