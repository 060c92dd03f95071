#pragma once

#include <memory>

#include "platform/ui/control/Button.h"
#include "platform/ui/view/ImageView.h"
#include "platform/ui/view/View.h"

namespace halvoran::uikit {

// The content of the back item in a navigation bar: the back chevron, a red dot for unread
// notifications, and a transparent button over both that receives the touches. The owner wires the
// button and decides when the dot shows.
class BackArrowView : public ui::View {
  struct Tag {};

 public:
  explicit BackArrowView(Tag);
  static std::shared_ptr<BackArrowView> make();

  const std::shared_ptr<ui::Button>& button() const { return button_; }
  const std::shared_ptr<ui::ImageView>& arrow() const { return arrow_; }
  const std::shared_ptr<ui::View>& redDot() const { return redDot_; }

  bool showRedDot() const { return showRedDot_; }
  // Shows or hides the dot and says so in the button's accessibility label.
  void setShowRedDot(bool show);

 private:
  void setUp();
  void updateRedDot();

  std::shared_ptr<ui::Button> button_;
  std::shared_ptr<ui::ImageView> arrow_;
  std::shared_ptr<ui::View> redDot_;
  bool showRedDot_ = false;
};

}  // namespace halvoran::uikit
