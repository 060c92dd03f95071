#include "platform/ui/control/Control.h"

#include <algorithm>

#include "platform/ui/app/UiThread.h"

namespace halvoran::ui {

unsigned Control::state() const {
  unsigned s = controlStateNormal;
  if (highlighted_) s |= controlStateHighlighted;
  if (!enabled_) s |= controlStateDisabled;
  if (selected_) s |= controlStateSelected;
  return s;
}

void Control::addAction(std::function<void(Control&)> action, unsigned events) {
  targets_.push_back({TargetAction<Control>::closure(std::move(action)), events});
}

void Control::removeTarget(const void* target, unsigned events) {
  std::erase_if(targets_, [&](const Entry& e) {
    return e.action.target() == target && (e.events & events) != 0;
  });
}

void Control::sendActions(unsigned events) {
  assertUiThread("sendActions");
  const auto self = sharedView();  // an action may drop the last owner
  const auto entries = targets_;
  for (const auto& e : entries) {
    if ((e.events & events) != 0) e.action(*this);
  }
}

std::size_t Control::actionCount(unsigned events) const {
  return static_cast<std::size_t>(std::count_if(
      targets_.begin(), targets_.end(), [&](const Entry& e) { return (e.events & events) != 0; }));
}

bool Control::acceptsTouches() const {
  if (!enabled_) return false;
  for (const View* v = this; v;) {
    if (v->isHidden() || !v->isUserInteractionEnabled()) return false;
    const auto parent = v->superview();
    v = parent.get();
  }
  return true;
}

bool Control::beginTouch() {
  if (!acceptsTouches()) return false;
  tracking_ = true;
  setHighlighted(true);
  sendActions(touchDown);
  return true;
}

bool Control::endTouch(bool inside) {
  if (!tracking_) return false;
  tracking_ = false;
  setHighlighted(false);
  if (!acceptsTouches()) return false;
  sendActions(inside ? touchUpInside : touchUpOutside);
  return inside;
}

void Control::cancelTouch() {
  if (!tracking_) return;
  tracking_ = false;
  setHighlighted(false);
  sendActions(touchCancel);
}

}  // namespace halvoran::ui
