#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/time/DateProvider.h"

namespace halvoran::model {

using Date = platform::Date;

// The shared fixed-pattern date formatters and the functions over them. Each formatter is made
// once and is safe to use from any thread (every thread works on its own copy of it).
class DateHelper {
 public:
  // The formatters, by the pattern and zone they use.
  enum class Formatter {
    utcDay,           // "yyyy-MM-dd", UTC
    localDay,         // "yyyy-MM-dd", the device's zone
    shortDate,        // "M/d/yyyy", UTC
    fileTimestamp,    // "MM-d-yyyy_h-mm", the device's zone
    longDateTime,     // "EEEE, M/d/yyyy @ h:mm a", the device's zone, "AM"/"PM"
    localShortDate,   // "M/d/yyyy", the device's zone (days read with localDay)
    localPaddedDate,  // "MM/dd/yyyy", the device's zone
    localHourMinute,  // "HH:mm", the device's zone: 24-hour time in every language
  };

  // Parses the whole text with a fixed-pattern formatter (strictly: nothing may be left over).
  static std::optional<Date> parse(Formatter formatter, std::string_view text);
  static std::string format(Formatter formatter, Date date);

  // How much of the date or of the time a display text shows; its form is the user's locale's.
  enum class DisplayStyle { none, brief, medium, detailed, full };

  // `date` for display in the user's locale (the process's default, read at the call) with the
  // given date and time styles, in the zone `zoneId`: the device's zone, as it is at the call, when
  // empty or unknown.
  static std::string displayText(Date date, DisplayStyle dateStyle, DisplayStyle timeStyle,
                                 std::string_view zoneId = {});
  // `date` in a fixed pattern (English names, Gregorian calendar, ASCII digits) in the zone
  // `zoneId` (the device's when empty or unknown).
  static std::string fixedPatternText(Date date, std::string_view pattern,
                                      std::string_view zoneId = {});
  // `date` in `pattern` for display: names, digits and calendar of the user's locale (the
  // process's default, read at the call), in the zone `zoneId` as above.
  static std::string localizedPatternText(Date date, std::string_view pattern,
                                          std::string_view zoneId = {});

  // Internet date-time: "2024-03-05T14:07:00Z" or with a numeric offset ("+05:30", "-0800");
  // no fractional seconds, no bare day.
  static std::optional<Date> date(std::optional<std::string_view> iso8601);
  static std::optional<std::string> iso8601String(std::optional<Date> date);

  static std::optional<std::string> dayStartISO8601String(std::optional<Date> date);
  static std::optional<std::string> shortDateString(std::optional<Date> date);
  static std::optional<std::string> longDateTimeString(std::optional<Date> date);
  static std::optional<std::string> fileTimestampString(std::optional<Date> date);
  static std::optional<std::string> string(std::optional<Date> date, Formatter formatter);

  // The device's time zone (an IANA id) that the local formatters use; empty means the
  // system's. Changing it takes effect on every thread at its next use.
  static void setDeviceTimeZone(std::string_view zoneId);
  static std::string deviceTimeZone();
  // The number of the day that `date` falls on in the device's zone (Gregorian calendar): two
  // dates get the same number exactly when their year, month and day there agree. Each thread
  // keeps the zone's offset between two of its transitions, learnt again when the device zone
  // changes, so a list of dates costs an offset lookup per transition, not a calendar per date.
  static std::int64_t localDayNumber(Date date);

  // The whole years from `from` to `to` on the Gregorian calendar in the device's zone: a year
  // counts once its anniversary there is reached (a 29 February's on 28 February in other years).
  // Negative when `to` is earlier; nothing when the calendar cannot count.
  static std::optional<std::int64_t> completedYears(Date from, Date to);

  // The day of a birth date: every "T00:00:00Z" removed, the rest read as a UTC day.
  static std::optional<Date> utcDayDate(std::string_view text);
};

// The card's relative-time text ("JUST NOW", "5 MIN", "3 DAYS", or the short date in `zoneId`),
// upper-cased, for `date` seen at `now`.
std::string relativeTimeText(Date date, Date now, std::string_view zoneId);

// The moment a record is decoded, for the fields that fall back to it.
Date decodingNow();

}  // namespace halvoran::model
