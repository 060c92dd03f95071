#include "platform/ui/view/Window.h"

#include <mutex>

#include "platform/ui/app/Screen.h"

namespace halvoran::ui {
namespace {

struct Registry {
  std::mutex mutex;
  std::vector<std::weak_ptr<Window>> windows;
};

Registry& registry() {
  static Registry r;
  return r;
}

}  // namespace

std::shared_ptr<Window> Window::make() {
  return make(Screen::main().bounds());
}

std::shared_ptr<Window> Window::make(Rect frame) {
  auto window = std::make_shared<Window>(frame);
  auto& r = registry();
  const std::lock_guard lock(r.mutex);
  std::erase_if(r.windows, [](const auto& w) { return w.expired(); });
  r.windows.push_back(window);
  return window;
}

std::vector<std::shared_ptr<Window>> Window::all() {
  auto& r = registry();
  const std::lock_guard lock(r.mutex);
  std::vector<std::shared_ptr<Window>> out;
  for (const auto& weak : r.windows) {
    if (auto w = weak.lock()) out.push_back(std::move(w));
  }
  return out;
}

void Window::updateTraitsOfAllWindows() {
  for (const auto& window : all()) window->updateTraits();
}

}  // namespace halvoran::ui
