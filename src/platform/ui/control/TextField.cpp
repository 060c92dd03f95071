/*
 * Turns user edits, selections and return-key presses into delegate calls, editing events and
 * notifications, each allowed only while the field is first responder. The responder hooks ask the
 * delegate whether editing may begin or end, and once it has, they tell the delegate, send the
 * event and then post the notification.
 */
#include "platform/ui/control/TextField.h"

#include "platform/ui/app/NotificationCenter.h"
#include "platform/ui/app/UiNotifications.h"

namespace halvoran::ui {

bool TextField::userReplace(Range16 range, const std::string& replacement) {
  if (!isFirstResponder()) return false;
  const auto d = delegate_.lock();
  // The delegate can veto before storage changes; with no delegate, every edit goes through.
  if (d && !d->shouldChangeCharactersIn(*this, range, replacement)) return false;
  if (!storage().apply(range, replacement)) return false;
  sendActions(editingChanged);
  NotificationCenter::defaultCenter().post(notifications::textFieldDidChange, this);
  // An edit also moves the caret, so the selection callback comes after the change event and
  // notification.
  if (d) d->textFieldDidChangeSelection(*this);
  return true;
}

bool TextField::userSelect(Range16 range) {
  if (!isFirstResponder()) return false;
  storage().setSelectedRange(range);
  if (const auto d = delegate_.lock()) d->textFieldDidChangeSelection(*this);
  return true;
}

bool TextField::userReturn() {
  const auto d = delegate_.lock();
  return isFirstResponder() && (!d || d->textFieldShouldReturn(*this));
}

bool TextField::shouldBeginResponding() {
  const auto d = delegate_.lock();
  return !d || d->textFieldShouldBeginEditing(*this);
}

void TextField::didBeginResponding() {
  if (const auto d = delegate_.lock()) d->textFieldDidBeginEditing(*this);
  sendActions(editingDidBegin);
  NotificationCenter::defaultCenter().post(notifications::textFieldDidBeginEditing, this);
}

bool TextField::shouldEndResponding() {
  const auto d = delegate_.lock();
  return !d || d->textFieldShouldEndEditing(*this);
}

void TextField::didEndResponding() {
  if (const auto d = delegate_.lock()) d->textFieldDidEndEditing(*this);
  sendActions(editingDidEnd);
  NotificationCenter::defaultCenter().post(notifications::textFieldDidEndEditing, this);
}

}  // namespace halvoran::ui
