/*
 * Keeps the single first responder as a static pointer and moves it only when the current holder
 * agrees to resign, unless forced.
 */
#include "platform/ui/view/Responder.h"

#include "platform/ui/app/UiThread.h"
#include "platform/ui/view/View.h"

namespace halvoran::ui {

Responder::~Responder() {
  // Clears the pointer so that a destroyed responder is never left as first.
  if (current_ == this) current_ = nullptr;
}

bool Responder::becomeFirstResponder() {
  assertUiThread("becomeFirstResponder");
  if (isFirstResponder()) return true;
  if (!canBecomeFirstResponder() || !shouldBeginResponding()) return false;
  // The resignation is not forced, so a responder that refuses blocks the change.
  if (current_ && !current_->resignFirstResponder()) return false;
  current_ = this;
  didBeginResponding();
  return true;
}

bool Responder::resignFirstResponder(bool force) {
  assertUiThread("resignFirstResponder");
  if (!isFirstResponder()) return true;
  if (!force && !shouldEndResponding()) return false;
  current_ = nullptr;
  didEndResponding();
  return true;
}

bool endEditing(const View& root, bool force) {
  Responder* const current = Responder::firstResponder();
  if (!current) return true;
  const View* view = current->responderView();
  // When the first responder lies outside root, there is nothing to end.
  if (!view || (view != &root && !view->isDescendant(root))) return true;
  return current->resignFirstResponder(force);
}

}  // namespace halvoran::ui
