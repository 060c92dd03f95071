#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "platform/time/DateProvider.h"
#include "platform/ui/control/Control.h"

namespace halvoran::ui {

enum class DatePickerMode { time, date, dateAndTime, countDownTimer };
enum class DatePickerStyle { automatic, wheels, compact, inlineStyle };

// A date chooser. The date always lies within the minimum and maximum dates (setting either
// clamps it). Setting the date in code sends nothing; a user's pick sends valueChanged when it
// changes the date.
class DatePicker : public Control {
 public:
  using Date = platform::Date;
  using Control::Control;

  Date date() const { return date_; }
  void setDate(Date date, bool animated = false);
  const std::optional<Date>& minimumDate() const { return minimum_; }
  void setMinimumDate(std::optional<Date> date);
  const std::optional<Date>& maximumDate() const { return maximum_; }
  void setMaximumDate(std::optional<Date> date);
  DatePickerMode datePickerMode() const { return mode_; }
  void setDatePickerMode(DatePickerMode mode) { mode_ = mode; }
  DatePickerStyle preferredDatePickerStyle() const { return style_; }
  void setPreferredDatePickerStyle(DatePickerStyle style) { style_ = style; }
  // An IANA zone name ("UTC"); empty for the device's zone.
  const std::string& timeZone() const { return timeZone_; }
  void setTimeZone(std::string zone) { timeZone_ = std::move(zone); }
  const std::optional<Color>& textColor() const { return textColor_; }
  void setTextColor(std::optional<Color> color) { textColor_ = std::move(color); }
  // False when touches cannot reach the picker or the (clamped) date did not change.
  bool userPick(Date date);

 private:
  Date clamped(Date date) const;

  Date date_ = std::chrono::time_point_cast<Date::duration>(std::chrono::system_clock::now());
  std::optional<Date> minimum_;
  std::optional<Date> maximum_;
  DatePickerMode mode_ = DatePickerMode::dateAndTime;
  DatePickerStyle style_ = DatePickerStyle::automatic;
  std::string timeZone_;
  std::optional<Color> textColor_;
};

}  // namespace halvoran::ui
