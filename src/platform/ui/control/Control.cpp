/*
 * Tracks a control's state bits and registered actions, turns a touch sequence into event sends,
 * and walks the responder chain for actions added by name. A touch passes through begin and then
 * end or cancel; sendActions fires the matching entries, and named actions climb through views,
 * their owning controllers and presenters until one responder handles them.
 */
#include "platform/ui/control/Control.h"

#include <algorithm>

#include "platform/ui/app/UiThread.h"
#include "platform/ui/control/ActionResponder.h"
#include "platform/ui/controller/ViewController.h"
#include "platform/ui/view/Responder.h"

namespace halvoran::ui {

unsigned Control::state() const {
  unsigned s = controlStateNormal;
  // Bits combine: highlighted and disabled give 1 | 2 = 3.
  if (highlighted_) s |= controlStateHighlighted;
  if (!enabled_) s |= controlStateDisabled;
  if (selected_) s |= controlStateSelected;
  return s;
}

void Control::addAction(std::function<void(Control&)> action, unsigned events) {
  targets_.push_back({TargetAction<Control>::closure(std::move(action)), events});
}

void Control::addAction(std::string action, unsigned events) {
  addAction(
      [action = std::move(action)](Control& sender) { sendActionToResponderChain(action, sender); },
      events);
}

void Control::removeTarget(const void* target, unsigned events) {
  std::erase_if(targets_, [&](const Entry& e) {
    // An entry that overlaps any of events is removed whole, so removing touchDown also drops that
    // entry's touchUpInside.
    return e.action.target() == target && (e.events & events) != 0;
  });
}

void Control::sendActions(unsigned events) {
  assertUiThread("sendActions");
  const auto self = sharedView();  // an action may drop the last owner
  // Iterates a copy, so actions that add or remove targets do not disturb the loop.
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
  // Tracking and the highlight are cleared even when touches can no longer reach the control, but
  // then no event is sent.
  setHighlighted(false);
  if (!acceptsTouches()) return false;
  sendActions(inside ? touchUpInside : touchUpOutside);
  if (inside) touchEndedInside();
  return inside;
}

void Control::cancelTouch() {
  if (!tracking_) return;
  tracking_ = false;
  setHighlighted(false);
  // Cancel sends touchCancel without the acceptsTouches check that endTouch uses.
  sendActions(touchCancel);
}

namespace {

bool offer(ActionResponder* responder, std::string_view action, Control& sender) {
  return responder && responder->performAction(action, sender);
}

}  // namespace

bool sendActionToResponderChain(std::string_view action, Control& sender) {
  assertUiThread("sendAction");
  const View* start = &sender;
  if (const Responder* first = Responder::firstResponder()) {
    // A first responder with no view leaves the walk starting at the sender.
    if (const View* view = first->responderView()) start = view;
  }
  // The walk holds each view it stands on: a handler may take views out of the tree.
  std::shared_ptr<const LayoutItem> held = start->weak_from_this().lock();
  const View* view = start;
  while (view) {
    if (offer(dynamic_cast<ActionResponder*>(const_cast<View*>(view)), action, sender)) return true;
    // The superview is read before the controller is asked; a presenter's view replaces it.
    std::shared_ptr<View> next = view->superview();
    if (const auto controller =
            std::dynamic_pointer_cast<ViewController>(view->owningController())) {
      if (offer(dynamic_cast<ActionResponder*>(controller.get()), action, sender)) return true;
      // A presented screen hands on to its presenter, wherever its view was put.
      if (const auto presenter = controller->presentingViewController()) next = presenter->view();
    }
    held = next;
    view = next.get();
  }
  return false;
}

}  // namespace halvoran::ui
