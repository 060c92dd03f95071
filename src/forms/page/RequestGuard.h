#pragma once

#include <functional>
#include <memory>

#include "uikit/buttons/FancyButton.h"

namespace halvoran::forms {

// The library's rule for a button that writes: one request of a screen at a time. A tap that
// starts a request asks `begin` first; while the request runs every further tap is refused and the
// tapped button shows its loading state (which also disables it). `end`, called with the answer
// whatever it was, leaves the loading state and lets the screen set its buttons again, so a
// button whose check failed meanwhile stays disabled. Main queue only.
class RequestGuard {
 public:
  // `updateButtonStates` sets the screen's buttons after a request; it may do nothing.
  explicit RequestGuard(std::function<void()> updateButtonStates);

  // False while a request of this screen runs; otherwise `button` (held weakly) shows its loading
  // state, and the request may start.
  bool begin(const std::shared_ptr<uikit::FancyButton>& button);
  // The request ended: the button leaves its loading state, then the buttons are set again.
  // Nothing happens while no request runs.
  void end();
  bool running() const { return running_; }

 private:
  std::function<void()> updateButtonStates_;
  std::weak_ptr<uikit::FancyButton> button_;
  bool running_ = false;
};

}  // namespace halvoran::forms
