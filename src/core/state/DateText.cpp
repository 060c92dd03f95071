/*
 * Formats a date as UTC text to the whole second.
 */
#include "core/state/DateText.h"

#include <chrono>
#include <cstdio>

namespace halvoran::core::state_text {

std::string dateText(platform::Date date) {
  // Flooring rather than truncating keeps dates before 1970 on the right day: one second before
  // the epoch gives "1969-12-31 23:59:59 +0000".
  const auto seconds = std::chrono::floor<std::chrono::seconds>(date);
  const auto day = std::chrono::floor<std::chrono::days>(seconds);
  const std::chrono::year_month_day ymd(day);
  const std::chrono::hh_mm_ss time(seconds - day);
  // Forty characters hold the 25-character text, with room for longer years.
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u %02lld:%02lld:%02lld +0000",
                static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
                static_cast<unsigned>(ymd.day()), static_cast<long long>(time.hours().count()),
                static_cast<long long>(time.minutes().count()),
                static_cast<long long>(time.seconds().count()));
  return text;
}

}  // namespace halvoran::core::state_text
