#pragma once

#include "platform/ui/control/Control.h"

namespace halvoran::ui {

// An on/off control. Setting the value in code sends nothing; a user's toggle sends valueChanged.
class Switch : public Control {
 public:
  using Control::Control;

  bool isOn() const { return on_; }
  void setOn(bool on, bool animated = false) {
    (void)animated;
    on_ = on;
  }
  const std::optional<Color>& onTintColor() const { return onTint_; }
  void setOnTintColor(std::optional<Color> color) { onTint_ = std::move(color); }
  // False, and nothing changes, when touches cannot reach the switch.
  bool userToggle() {
    if (!acceptsTouches()) return false;
    on_ = !on_;
    sendActions(valueChanged);
    return true;
  }

 private:
  bool on_ = false;
  std::optional<Color> onTint_;
};

}  // namespace halvoran::ui
