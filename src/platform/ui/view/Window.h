#pragma once

#include <memory>
#include <vector>

#include "platform/ui/view/View.h"

namespace halvoran::ui {

class ViewController;

// The root of a view tree shown on the screen. Windows are listed in the order they were made;
// a window leaves the list when its last owner lets go. At most one window is the key window.
class Window : public View {
 public:
  // A window the size of the main screen.
  static std::shared_ptr<Window> make();
  static std::shared_ptr<Window> make(Rect frame);
  static std::vector<std::shared_ptr<Window>> all();
  // Delivers the screen's traits to every window's tree (after the screen's traits changed).
  static void updateTraitsOfAllWindows();

  explicit Window(Rect frame) : View(frame) {}
  ~Window() override;

  EdgeInsets safeAreaInsets() const override { return safeAreaInsets_; }
  void setSafeAreaInsets(EdgeInsets insets) { safeAreaInsets_ = insets; }

  // The root controller's view fills the window; on a visible window the old root disappears
  // and the new one appears.
  std::shared_ptr<ViewController> rootViewController() const { return root_; }
  void setRootViewController(std::shared_ptr<ViewController> root);

  bool isKeyWindow() const { return key_; }
  bool isVisible() const { return visible_; }
  // Makes this the key window (the others resign) and shows it, so its root appears.
  void makeKeyAndVisible();
  void resignKey() { key_ = false; }

 private:
  EdgeInsets safeAreaInsets_;
  std::shared_ptr<ViewController> root_;
  bool key_ = false;
  bool visible_ = false;
};

}  // namespace halvoran::ui
