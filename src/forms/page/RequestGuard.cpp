/*
 * Allows one running request per screen. begin marks it and puts the tapped button into loading;
 * end undoes both.
 */
#include "forms/page/RequestGuard.h"

namespace halvoran::forms {

RequestGuard::RequestGuard(std::function<void()> updateButtonStates)
    : updateButtonStates_(std::move(updateButtonStates)) {}

bool RequestGuard::begin(const std::shared_ptr<uikit::FancyButton>& button) {
  if (running_) return false;
  running_ = true;
  button_ = button;
  if (button) button->setLoading(true);
  return true;
}

void RequestGuard::end() {
  if (!running_) return;
  running_ = false;
  if (const auto button = button_.lock()) button->setLoading(false);
  button_.reset();
  // Runs last, after loading is cleared, because a button refresh skips loading buttons.
  if (updateButtonStates_) updateButtonStates_();
}

}  // namespace halvoran::forms
