#pragma once

#include <memory>

#include "platform/ui/control/Button.h"
#include "platform/ui/view/ImageView.h"
#include "platform/ui/view/View.h"

namespace halvoran::shell {

// The family arrow of the home header, with a red dot at its top left while something in the
// family needs attention. It has no action of its own: the header's tap area over it opens the
// family picker. The transparent button on top gives assistive technologies its name.
class FamilyButton : public ui::View {
  struct Tag {};

 public:
  static constexpr ui::CGFloat kDotSide = 12;
  static constexpr ui::CGFloat kIconGap = 5;

  explicit FamilyButton(Tag, ui::Rect frame);
  static std::shared_ptr<FamilyButton> make(ui::Rect frame = {});

  const std::shared_ptr<ui::Button>& button() const { return button_; }
  const std::shared_ptr<ui::ImageView>& family() const { return family_; }
  const std::shared_ptr<ui::View>& redDot() const { return redDot_; }

  bool showRedDot() const { return showRedDot_; }
  // Every write updates the dot and the spoken label.
  void setShowRedDot(bool show);
  void updateRedDot();

 private:
  void setUp();

  const std::shared_ptr<ui::Button> button_;
  const std::shared_ptr<ui::ImageView> family_;
  const std::shared_ptr<ui::View> redDot_;
  bool showRedDot_ = false;
};

}  // namespace halvoran::shell
