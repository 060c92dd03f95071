#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "platform/time/DateProvider.h"

namespace halvoran::model {

// The dates the records hold: 0001-01-01T00:00:00Z to the last microsecond of 9999-12-31 (UTC).
constexpr platform::Date firstSupportedDate() {
  using namespace std::chrono;
  return platform::Date(sys_days(year(1) / January / 1));
}
constexpr platform::Date lastSupportedDate() {
  using namespace std::chrono;
  return platform::Date(sys_days(year(10000) / January / 1)) - platform::Date::duration(1);
}

// Internet date and time ("2024-03-05T14:07:00Z", "2024-03-05T14:07:00+05:30"), whole seconds
// only. Hand-written because every event and encounter carries several of these and a general
// formatter costs more than the rest of the decoding.
std::optional<platform::Date> parseInternetDateTime(std::string_view text);
// Written in UTC with the designator Z.
std::string formatInternetDateTime(platform::Date date);

}  // namespace halvoran::model
