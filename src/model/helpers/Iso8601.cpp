/*
 * Reads and writes Internet date-times by hand with std::chrono. Parsing checks the separators at
 * fixed positions and reads each field with digits(). It then checks the calendar day and the
 * clock, and subtracts the offset from zoneOffset() to reach UTC. Moments outside the supported
 * years are refused. Formatting floors to whole seconds and writes UTC with Z.
 */
#include "model/helpers/Iso8601.h"

#include <chrono>
#include <cstdio>

namespace halvoran::model {
namespace {

using namespace std::chrono;

// Reads `count` decimal digits at `at`; -1 when any is not a digit.
int digits(std::string_view text, std::size_t at, std::size_t count) {
  if (at + count > text.size()) return -1;
  int value = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    const char c = text[i];
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
  }
  return value;
}

// The zone designator at the end: "Z", "+HH:MM", "+HHMM" or "+HH". Seconds east of UTC.
std::optional<int> zoneOffset(std::string_view zone) {
  if (zone == "Z") return 0;
  if (zone.size() < 3 || (zone[0] != '+' && zone[0] != '-')) return std::nullopt;
  const int sign = zone[0] == '-' ? -1 : 1;
  const int hours = digits(zone, 1, 2);
  int minutes = 0;
  // The zone's length picks its form: 6 with a colon is "+HH:MM", 5 is "+HHMM" and 3 is "+HH", and
  // any other length is refused. For example, "-08:00" gives -28800.
  if (zone.size() == 6 && zone[3] == ':') {
    minutes = digits(zone, 4, 2);
  } else if (zone.size() == 5) {
    minutes = digits(zone, 3, 2);
  } else if (zone.size() != 3) {
    return std::nullopt;
  }
  if (hours < 0 || hours > 23 || minutes < 0 || minutes > 59) return std::nullopt;
  return sign * (hours * 3600 + minutes * 60);
}

}  // namespace

std::optional<platform::Date> parseInternetDateTime(std::string_view t) {
  // yyyy-MM-ddTHH:mm:ss then the zone
  if (t.size() < 20 || t[4] != '-' || t[7] != '-' || t[10] != 'T' || t[13] != ':' || t[16] != ':') {
    return std::nullopt;
  }
  const int y = digits(t, 0, 4), mo = digits(t, 5, 2), d = digits(t, 8, 2);
  const int h = digits(t, 11, 2), mi = digits(t, 14, 2), s = digits(t, 17, 2);
  if (y < 0 || mo < 0 || d < 0 || h < 0 || mi < 0 || s < 0) return std::nullopt;
  const year_month_day day{year(y), month(unsigned(mo)), std::chrono::day(unsigned(d))};
  // year_month_day::ok() refuses days the month lacks, such as 2023-02-29, and a leap second of 60
  // is refused as well.
  if (!day.ok() || h > 23 || mi > 59 || s > 59) return std::nullopt;
  const auto offset = zoneOffset(t.substr(19));
  if (!offset) return std::nullopt;
  // Subtracting the offset turns local clock time into UTC, so 14:07 at +05:30 becomes 08:37Z.
  const auto local = sys_days(day) + hours(h) + minutes(mi) + seconds(s) - seconds(*offset);
  // Year 0 and offsets that push a moment out of the years 1 to 9999 are refused.
  const auto moment = time_point_cast<platform::Date::duration>(local);
  if (moment < firstSupportedDate() || moment > lastSupportedDate()) return std::nullopt;
  return moment;
}

std::string formatInternetDateTime(platform::Date date) {
  // Fractions of a second are floored away, so the output always shows whole seconds; floor also
  // keeps moments before 1970 on their own second.
  const auto secs = floor<seconds>(date);
  const auto dayPoint = floor<days>(secs);
  const year_month_day ymd{dayPoint};
  const hh_mm_ss<seconds> time{secs - dayPoint};
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02uT%02lld:%02lld:%02lldZ", int(ymd.year()),
                unsigned(ymd.month()), unsigned(ymd.day()),
                static_cast<long long>(time.hours().count()),
                static_cast<long long>(time.minutes().count()),
                static_cast<long long>(time.seconds().count()));
  return buffer;
}

}  // namespace halvoran::model
