#pragma once

#include <memory>
#include <vector>

#include "platform/ui/view/View.h"

namespace halvoran::ui {

// The root of a view tree shown on the screen. Windows are listed in the order they were made;
// a window leaves the list when its last owner lets go.
class Window : public View {
 public:
  // A window the size of the main screen.
  static std::shared_ptr<Window> make();
  static std::shared_ptr<Window> make(Rect frame);
  static std::vector<std::shared_ptr<Window>> all();
  // Delivers the screen's traits to every window's tree (after the screen's traits changed).
  static void updateTraitsOfAllWindows();

  explicit Window(Rect frame) : View(frame) {}

  EdgeInsets safeAreaInsets() const override { return safeAreaInsets_; }
  void setSafeAreaInsets(EdgeInsets insets) { safeAreaInsets_ = insets; }

 private:
  EdgeInsets safeAreaInsets_;
};

}  // namespace halvoran::ui
