#pragma once

#include <string_view>

namespace halvoran::ui {

class Control;

// A view, controller or window that can handle an action sent to no particular target. The action
// travels up the responder chain until one of them answers true.
class ActionResponder {
 public:
  virtual ~ActionResponder() = default;
  virtual bool performAction(std::string_view action, Control& sender) = 0;
};

// Sends `action` from `sender` up the responder chain: from the first responder's view when there
// is one, else from the sender; each view, then the controller whose root view it is, then the
// superview, up to the window; a presented controller hands on to its presenter's view.
// False when nobody handled it.
bool sendActionToResponderChain(std::string_view action, Control& sender);

}  // namespace halvoran::ui
