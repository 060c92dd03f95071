/*
 * Keeps the picker's date within its optional bounds and reports only user picks that change it.
 */
#include "platform/ui/control/DatePicker.h"

namespace halvoran::ui {

DatePicker::Date DatePicker::clamped(Date date) const {
  if (maximum_ && date > *maximum_) date = *maximum_;
  // The maximum is applied before the minimum, so if the minimum exceeds the maximum the minimum
  // wins.
  if (minimum_ && date < *minimum_) date = *minimum_;
  return date;
}

void DatePicker::setDate(Date date, bool animated) {
  (void)animated;
  date_ = clamped(date);
}

void DatePicker::setMinimumDate(std::optional<Date> date) {
  minimum_ = date;
  date_ = clamped(date_);
}

void DatePicker::setMaximumDate(std::optional<Date> date) {
  maximum_ = date;
  date_ = clamped(date_);
}

bool DatePicker::userPick(Date date) {
  if (!acceptsTouches()) return false;
  const Date next = clamped(date);
  // A pick that clamps to the current date sends nothing.
  if (next == date_) return false;
  date_ = next;
  sendActions(valueChanged);
  return true;
}

}  // namespace halvoran::ui
