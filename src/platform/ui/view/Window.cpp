/*
 * Tracks each window made through `make` in a mutex-guarded registry of weak references, so `all`
 * returns live windows in creation order without keeping any alive. Setting the root controller
 * detaches the old root and installs the new one's view at index 0, filling the bounds. Appearance
 * transitions wrap each swap only while the window is visible. `makeKeyAndVisible` runs the
 * appearance pass for a root set before showing.
 */
#include "platform/ui/view/Window.h"

#include <mutex>

#include "platform/ui/app/Screen.h"
#include "platform/ui/app/UiThread.h"
#include "platform/ui/controller/ViewController.h"

namespace halvoran::ui {
namespace {

struct WindowRegistry {
  std::mutex mutex;
  std::vector<std::weak_ptr<Window>> windows;
};

WindowRegistry& windowRegistry() {
  static WindowRegistry r;
  return r;
}

}  // namespace

std::shared_ptr<Window> Window::make() {
  return make(Screen::main().bounds());
}

std::shared_ptr<Window> Window::make(Rect frame) {
  auto window = std::make_shared<Window>(frame);
  auto& r = windowRegistry();
  const std::lock_guard lock(r.mutex);
  // Expired entries are pruned on each `make`, so the list holds only windows still owned.
  std::erase_if(r.windows, [](const auto& w) { return w.expired(); });
  r.windows.push_back(window);
  return window;
}

std::vector<std::shared_ptr<Window>> Window::all() {
  auto& r = windowRegistry();
  const std::lock_guard lock(r.mutex);
  std::vector<std::shared_ptr<Window>> out;
  for (const auto& weak : r.windows) {
    if (auto w = weak.lock()) out.push_back(std::move(w));
  }
  return out;
}

Window::~Window() {
  // Clears the root controller's link to this window as the window goes away.
  if (root_) root_->setWindowRoot(nullptr);
}

void Window::setRootViewController(std::shared_ptr<ViewController> root) {
  assertUiThread("setRootViewController");
  // Setting the current root again changes nothing and runs no transitions.
  if (root == root_) return;
  const auto old = root_;
  if (old) {
    if (visible_) old->beginAppearanceTransition(false, false);
    if (const auto& v = old->viewIfLoaded()) v->removeFromSuperview();
    old->setWindowRoot(nullptr);
    if (visible_) old->endAppearanceTransition();
  }
  root_ = std::move(root);
  if (!root_) return;
  root_->setWindowRoot(std::static_pointer_cast<Window>(sharedView()));
  if (visible_) root_->beginAppearanceTransition(true, false);
  root_->view()->setFrame(bounds());
  insertSubview(root_->view(), 0);
  if (visible_) root_->endAppearanceTransition();
}

void Window::makeKeyAndVisible() {
  assertUiThread("makeKeyAndVisible");
  // `all()` copies the live windows under the lock, so `resignKey` runs with the lock released.
  for (const auto& other : all()) {
    if (other.get() != this) other->resignKey();
  }
  key_ = true;
  // An already visible window only becomes key; its root has already appeared.
  if (visible_) return;
  visible_ = true;
  if (root_) {
    root_->beginAppearanceTransition(true, false);
    root_->endAppearanceTransition();
  }
}

void Window::updateTraitsOfAllWindows() {
  for (const auto& window : all()) window->updateTraits();
}

}  // namespace halvoran::ui
