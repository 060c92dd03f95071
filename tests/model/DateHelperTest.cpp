/*
 * Tests DateHelper's readers, writers and formatters and relativeTimeText against fixed UTC
 * moments, a chosen device time zone and a chosen process locale. Moments come from utc(),
 * DeviceZone sets the zone for one scope, and ProcessLocale sets the user's locale for one scope.
 * Expectations cover strict internet date-time reading, the year 1 to 9999 range, fixed patterns
 * that ignore the locale, display texts that follow it, local day starts, completed years, day
 * numbers checked against ICU's GregorianCalendar, and relative-time thresholds with their
 * localised texts.
 */
#include <gtest/gtest.h>
#include <unicode/basictz.h>
#include <unicode/gregocal.h>
#include <unicode/tztrans.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <memory>
#include <vector>

#include "model/PatientGoals.h"
#include "model/helpers/DateHelper.h"
#include "platform/foundation/LocalizedText.h"
#include "support/Layers.h"
#include "support/core/CapturedLog.h"
#include "support/model/ProcessLocale.h"

namespace halvoran {
namespace {

using namespace std::chrono;

// Builds the moment from UTC calendar fields through sys_days, then casts to Date's own tick
// length; hours to seconds may be omitted for midnight.
Date utc(int y, unsigned m, unsigned d, int h = 0, int mi = 0, int s = 0) {
  return time_point_cast<Date::duration>(sys_days(year(y) / month(m) / day(d)) + hours(h) +
                                         minutes(mi) + seconds(s));
}

// Sets the device zone for one test and restores the system's afterwards.
struct DeviceZone {
  explicit DeviceZone(const char* id) { DateHelper::setDeviceTimeZone(id); }
  ~DeviceZone() { DateHelper::setDeviceTimeZone(""); }
};

TEST(DateHelper, ReadsInternetDateTimeOnly) {
  // Offsets are subtracted to reach UTC: 14:07 at +05:30 is 08:37Z and 14:07 at -0800 is 22:07Z.
  // Fractional seconds, a date alone, missing seconds, a space for T, 29 February in a common
  // year, hour 24, a missing zone, trailing text and an empty string are all refused.
  const std::pair<const char*, std::optional<Date>> cases[] = {
      {"2024-03-05T14:07:00Z", utc(2024, 3, 5, 14, 7)},
      {"2024-03-05T14:07:00+05:30", utc(2024, 3, 5, 8, 37)},
      {"2024-03-05T14:07:00-0800", utc(2024, 3, 5, 22, 7)},
      {"2024-02-29T23:59:59Z", utc(2024, 2, 29, 23, 59, 59)},
      {"2024-03-05T14:07:00.123Z", std::nullopt},
      {"2024-03-05", std::nullopt},
      {"2024-03-05T14:07Z", std::nullopt},
      {"2024-03-05 14:07:00Z", std::nullopt},
      {"2023-02-29T00:00:00Z", std::nullopt},
      {"2024-03-05T24:00:00Z", std::nullopt},
      {"2024-03-05T14:07:00", std::nullopt},
      {"2024-03-05T14:07:00Zjunk", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(DateHelper::date(std::string_view(text)), expected);
  }
  // A missing input gives a missing result in both directions.
  EXPECT_EQ(DateHelper::date(std::nullopt), std::nullopt);
  EXPECT_EQ(DateHelper::iso8601String(utc(2024, 3, 5, 14, 7)), "2024-03-05T14:07:00Z");
  EXPECT_EQ(DateHelper::iso8601String(std::nullopt), std::nullopt);
}

TEST(DateHelper, DayDatesIgnoreMidnightSuffixAndRejectOtherLayouts) {
  // A day may carry only a midnight Z suffix; any other time, a slash layout or month 13 is
  // refused.
  EXPECT_EQ(DateHelper::utcDayDate("2024-03-07"), utc(2024, 3, 7));
  EXPECT_EQ(DateHelper::utcDayDate("2024-03-07T00:00:00Z"), utc(2024, 3, 7));
  EXPECT_EQ(DateHelper::utcDayDate("03/07/2024"), std::nullopt);
  EXPECT_EQ(DateHelper::utcDayDate("2024-03-07T10:00:00Z"), std::nullopt);
  EXPECT_EQ(DateHelper::utcDayDate("2024-13-07"), std::nullopt);
  // The day start truncates to the UTC day, so 18:00 still gives that day's 00:00:00Z.
  EXPECT_EQ(DateHelper::dayStartISO8601String(utc(2024, 3, 7, 18)), "2024-03-07T00:00:00Z");
}

// Every year from 1 to 9999 is held to the second, through each reader and writer; moments that
// fall outside those years are refused, never wrapped around.
TEST(DateHelper, YearsOneTo9999RoundTrip) {
  const std::pair<const char*, Date> cases[] = {
      {"0001-01-01T00:00:00Z", utc(1, 1, 1)},
      {"1600-02-29T12:34:56Z", utc(1600, 2, 29, 12, 34, 56)},
      {"1000-01-01T00:00:00Z", utc(1000, 1, 1)},
      {"2300-07-04T23:59:59Z", utc(2300, 7, 4, 23, 59, 59)},
      {"5587-12-10T00:00:00Z", utc(5587, 12, 10)},
      {"9999-12-31T23:59:59Z", utc(9999, 12, 31, 23, 59, 59)},
  };
  // Each case goes through every reader and writer: the full text, its first ten characters as a
  // UTC day, and the day start.
  for (const auto& [text, moment] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(DateHelper::date(std::string_view(text)), moment);
    EXPECT_EQ(DateHelper::iso8601String(moment), text);
    const std::string day = std::string(text).substr(0, 10);
    EXPECT_EQ(DateHelper::utcDayDate(day), floor<days>(moment));
    EXPECT_EQ(DateHelper::format(DateHelper::Formatter::utcDay, moment), day);
    EXPECT_EQ(DateHelper::dayStartISO8601String(moment), day + "T00:00:00Z");
  }
  // An offset can push a valid-looking text out of range: 0001-01-01T00:00:00+00:01 is 23:59 on 31
  // December of year 0 in UTC, and 9999-12-31T23:59:59-00:01 is 00:00:59 on 1 January 10000.
  for (const char* outside :
       {"0000-12-31T23:59:59Z", "0001-01-01T00:00:00+00:01", "9999-12-31T23:59:59-00:01"}) {
    SCOPED_TRACE(outside);
    EXPECT_EQ(DateHelper::date(std::string_view(outside)), std::nullopt);
  }
  EXPECT_EQ(DateHelper::utcDayDate("0000-12-31"), std::nullopt);
  // Five digits of year are refused rather than read.
  EXPECT_EQ(DateHelper::utcDayDate("10000-01-01"), std::nullopt);
}

// Fixed patterns read and write the Gregorian day in ASCII digits and English names, whatever the
// user's language, calendar or digits.
TEST(DateHelper, FixedPatternsIgnoreTheUsersLocale) {
  const DeviceZone zone("America/New_York");
  const Date afternoon = utc(2024, 3, 5, 19, 7);  // 14:07 in New York
  for (const char* locale :
       {"th_TH", "ar_SA", "fa_IR", "ja_JP@calendar=japanese", "hi_IN@numbers=deva"}) {
    SCOPED_TRACE(locale);
    const testing_support::ProcessLocale user(locale);
    EXPECT_EQ(DateHelper::utcDayDate("1984-06-30"), utc(1984, 6, 30));
    // The local day begins at midnight in New York, which is 05:00 UTC on this date.
    EXPECT_EQ(DateHelper::parse(DateHelper::Formatter::localDay, "2024-03-05"), utc(2024, 3, 5, 5));
    EXPECT_EQ(DateHelper::format(DateHelper::Formatter::localDay, afternoon), "2024-03-05");
    EXPECT_EQ(DateHelper::dayStartISO8601String(afternoon), "2024-03-05T00:00:00Z");
    EXPECT_EQ(DateHelper::shortDateString(afternoon), "3/5/2024");
    EXPECT_EQ(DateHelper::format(DateHelper::Formatter::localShortDate, afternoon), "3/5/2024");
    EXPECT_EQ(DateHelper::longDateTimeString(afternoon), "Tuesday, 3/5/2024 @ 2:07 PM");
    // Month is zero-padded but day is not, and the hour is 12-hour and unpadded: 14:07 becomes
    // 2-07.
    EXPECT_EQ(DateHelper::fileTimestampString(afternoon), "03-5-2024_2-07");
  }
}

// Display texts follow the user's locale and the zone asked for (the device's, read at the call,
// when none is given); fixed patterns keep English names and the Gregorian calendar everywhere.
TEST(DateHelper, DisplayAndFixedPatternTexts) {
  using Style = DateHelper::DisplayStyle;
  const Date evening = utc(2025, 12, 10, 20, 5);
  struct Case {
    const char* locale;
    const char* zone;
    Style dateStyle;
    Style timeStyle;
    const char* display;
    const char* fixed;
  };
  // evening is 20:05 UTC, so 15:05 in New York and 05:05 the next day in Tokyo, which moves the
  // fixed-pattern day to 11 December. An empty zone uses the device zone, and two none styles give
  // empty text.
  const Case cases[] = {
      {"en_US", "America/New_York", Style::none, Style::brief, "3:05\u202fPM", "December 10, 2025"},
      {"en_US", "Asia/Tokyo", Style::none, Style::brief, "5:05\u202fAM", "December 11, 2025"},
      {"en_US", "", Style::full, Style::none, "Wednesday, December 10, 2025", "December 10, 2025"},
      {"de_DE", "America/New_York", Style::none, Style::brief, "15:05", "December 10, 2025"},
      {"de_DE", "", Style::full, Style::none, "Mittwoch, 10. Dezember 2025", "December 10, 2025"},
      {"th_TH", "", Style::none, Style::none, "", "December 10, 2025"},
  };
  const DeviceZone zone("America/New_York");
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.locale) + " " + c.zone);
    const testing_support::ProcessLocale user(c.locale);
    EXPECT_EQ(DateHelper::displayText(evening, c.dateStyle, c.timeStyle, c.zone), c.display);
    EXPECT_EQ(DateHelper::fixedPatternText(evening, "MMMM d, yyyy", c.zone), c.fixed);
  }
  const testing_support::ProcessLocale english("en_US");
  // Set without a DeviceZone; the zone object made above restores the system's zone when the test
  // ends. The calls below take no zone, so they show that the device zone is read at each call and
  // not fixed earlier.
  DateHelper::setDeviceTimeZone("Asia/Tokyo");
  EXPECT_EQ(DateHelper::displayText(evening, Style::full, Style::none),
            "Thursday, December 11, 2025");
  EXPECT_EQ(DateHelper::fixedPatternText(evening, "MMMM d, yyyy"), "December 11, 2025");
}

// A goal day is the first moment of that day in the device's zone, also where the clocks skip
// from 23:59:59 straight to 01:00 and the day has no midnight; a half-hour zone keeps its day.
TEST(DateHelper, LocalDaysStartAtTheirFirstMoment) {
  struct Case {
    const char* zone;
    const char* day;
    Date first;
    const char* text;
  };
  // Expected first moments are in UTC; Kolkata at +05:30 and Kathmandu at +05:45 begin their day
  // on the previous UTC date, at 18:30 and 18:15.
  const Case cases[] = {
      {"America/Santiago", "2024-09-08", utc(2024, 9, 8, 4), "9/8/2024"},
      {"America/Havana", "2024-03-10", utc(2024, 3, 10, 5), "3/10/2024"},
      {"Asia/Beirut", "2024-03-31", utc(2024, 3, 30, 22), "3/31/2024"},
      {"Asia/Kolkata", "2024-03-05", utc(2024, 3, 4, 18, 30), "3/5/2024"},
      {"Asia/Kathmandu", "2024-03-05", utc(2024, 3, 4, 18, 15), "3/5/2024"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zone);
    const DeviceZone zone(c.zone);
    EXPECT_EQ(DateHelper::parse(DateHelper::Formatter::localDay, c.day), c.first);
    // The goal is read from a UTC-midnight string yet lands on the first moment of that day in the
    // device zone, with its text in month/day/year form.
    const GoalDay goal = GoalDay::read(std::string(c.day) + "T00:00:00Z");
    EXPECT_EQ(goal.date, c.first);
    EXPECT_EQ(goal.text, c.text);
  }
}

TEST(DateHelper, FormatsInTheirZones) {
  const DeviceZone zone("America/New_York");
  const Date lateEvening = utc(2024, 3, 6, 3, 30);                  // 5 March, 22:30 in New York
  EXPECT_EQ(DateHelper::shortDateString(lateEvening), "3/6/2024");  // written in UTC
  // The same moment is 22:30 on 5 March in New York, so the local day differs from the UTC short
  // date above.
  EXPECT_EQ(DateHelper::format(DateHelper::Formatter::localDay, lateEvening), "2024-03-05");
  const Date afternoon = utc(2024, 3, 5, 19, 7);  // 14:07 in New York
  EXPECT_EQ(DateHelper::longDateTimeString(afternoon), "Tuesday, 3/5/2024 @ 2:07 PM");
  EXPECT_EQ(DateHelper::fileTimestampString(afternoon), "03-5-2024_2-07");
  EXPECT_EQ(DateHelper::parse(DateHelper::Formatter::localDay, "2024-03-05"), utc(2024, 3, 5, 5));
  EXPECT_EQ(DateHelper::shortDateString(std::nullopt), std::nullopt);
}

// The padded day and the 24-hour time follow the device's zone, never the user's language,
// calendar or digits.
TEST(DateHelper, PaddedDateAndHourMinuteInTheDeviceZone) {
  struct Case {
    const char* zone;
    const char* day;
    const char* time;
  };
  const Case cases[] = {
      {"UTC", "03/05/2024", "13:05"},
      {"Asia/Kolkata", "03/05/2024", "18:35"},
      {"America/Los_Angeles", "03/05/2024", "05:05"},
  };
  const Date moment = utc(2024, 3, 5, 13, 5);
  for (const char* locale : {"en_US", "th_TH@calendar=buddhist", "ar_EG"}) {
    const testing_support::ProcessLocale user(locale);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(locale) + " " + c.zone);
      const DeviceZone zone(c.zone);
      EXPECT_EQ(DateHelper::format(DateHelper::Formatter::localPaddedDate, moment), c.day);
      // Zero-padded month/day/year and 24-hour time with ASCII digits, shifted by the zone's
      // offset: 13:05 UTC is 18:35 at +05:30 and 05:05 at -08:00.
      EXPECT_EQ(DateHelper::format(DateHelper::Formatter::localHourMinute, moment), c.time);
    }
  }
}

TEST(DateHelper, CompletedYearsCountOnlyReachedAnniversaries) {
  struct Case {
    const char* zone;
    Date from, to;
    std::int64_t years;
  } const cases[] = {
      {"UTC", utc(2016, 3, 1), utc(2024, 2, 29), 7},
      {"UTC", utc(2016, 3, 1), utc(2024, 3, 1), 8},
      // A 29 February comes round on 28 February in other years.
      {"UTC", utc(2016, 2, 29), utc(2017, 2, 27, 23, 59), 0},
      {"UTC", utc(2016, 2, 29), utc(2017, 2, 28), 1},
      {"UTC", utc(2020, 5, 5), utc(2020, 5, 5), 0},
      {"UTC", utc(2020, 5, 5), utc(2019, 5, 4), -1},
      {"Pacific/Kiritimati", utc(2010, 1, 1), utc(2019, 12, 31, 23, 30), 9},
      {"Pacific/Honolulu", utc(2010, 1, 1), utc(2020, 1, 1), 10},
      {"UTC", utc(1, 1, 1), utc(9999, 12, 31), 9998},
  };
  for (const auto& c : cases) {
    const DeviceZone zone(c.zone);
    EXPECT_EQ(DateHelper::completedYears(c.from, c.to), c.years)
        << c.zone << " " << c.from.time_since_epoch().count();
  }
}

// Day numbers are a calendar's Julian days in the device's zone, also around the zones' changes
// of offset (summer time, half-hour and skipped days, changes of standard time), whichever way
// a list runs through them.
TEST(DateHelper, DayNumbersAreTheCalendarsJulianDays) {
  const char* const zones[] = {"UTC",
                               "America/New_York",
                               "Asia/Kolkata",
                               "Pacific/Apia",
                               "Australia/Lord_Howe",
                               "Europe/Dublin",
                               "Africa/Casablanca",
                               "America/Sao_Paulo"};
  const auto ms = [](Date date) {
    // ICU takes moments as milliseconds since the epoch in a double.
    return static_cast<UDate>(duration_cast<milliseconds>(date.time_since_epoch()).count());
  };
  for (const char* id : zones) {
    SCOPED_TRACE(id);
    const DeviceZone device(id);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BasicTimeZone> zone(dynamic_cast<icu::BasicTimeZone*>(
        icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(id))));
    ASSERT_NE(zone, nullptr);
    // The calendar takes ownership of the zone it is given, so it gets a clone while the
    // unique_ptr keeps the original for the transition search.
    icu::GregorianCalendar calendar(zone->clone(), icu::Locale("en_US_POSIX"), status);
    ASSERT_TRUE(U_SUCCESS(status));
    // Each change of offset from 1900 to 2040, a millisecond and an hour either side, newest
    // first; then every 7 h 13 min from 2000 to 2030, oldest first.
    std::vector<Date> moments;
    icu::TimeZoneTransition transition;
    // getNextTransition with inclusive false finds only transitions strictly after at, and moving
    // at to each one found walks the zone's changes in order until none is left or 2040 is passed.
    for (UDate at = ms(utc(1900, 1, 1)); zone->getNextTransition(at, false, transition);) {
      at = transition.getTime();
      if (at > ms(utc(2040, 1, 1))) break;
      const Date change{duration_cast<Date::duration>(milliseconds(std::int64_t(at)))};
      for (const milliseconds shift :
           std::array<milliseconds, 5>{-milliseconds(hours(1)), -milliseconds(1), milliseconds(0),
                                       milliseconds(1), milliseconds(hours(1))}) {
        moments.push_back(change + shift);
      }
    }
    // Reversing makes the transition moments run newest first before the oldest-first sweep is
    // appended, so each direction is tried.
    std::reverse(moments.begin(), moments.end());
    for (Date at = utc(2000, 1, 1); at < utc(2030, 1, 1); at += hours(7) + minutes(13)) {
      moments.push_back(at);
    }
    for (const Date moment : moments) {
      calendar.setTime(ms(moment), status);
      const std::int32_t julianDay = calendar.get(UCAL_JULIAN_DAY, status);
      ASSERT_TRUE(U_SUCCESS(status));
      // The moment in milliseconds is printed on failure so the case can be found.
      ASSERT_EQ(DateHelper::localDayNumber(moment), julianDay)
          << duration_cast<milliseconds>(moment.time_since_epoch()).count();
    }
  }
}

TEST(DateHelper, DeviceZoneChangeReachesOtherThreadsFormatters) {
  DateHelper::setDeviceTimeZone("Asia/Tokyo");
  // Tokyo's midnight on 5 March is 15:00 UTC on 4 March; Los Angeles's is 08:00 UTC on 5 March.
  // The device zone is reset by hand at the end, as no DeviceZone guards this test.
  EXPECT_EQ(DateHelper::parse(DateHelper::Formatter::localDay, "2024-03-05"), utc(2024, 3, 4, 15));
  DateHelper::setDeviceTimeZone("America/Los_Angeles");
  EXPECT_EQ(DateHelper::parse(DateHelper::Formatter::localDay, "2024-03-05"), utc(2024, 3, 5, 8));
  DateHelper::setDeviceTimeZone("");
}

TEST(RelativeTimeText, ThresholdsAndTexts) {
  const Date now = utc(2024, 3, 20, 12);
  // Seconds ago map to texts: below 15, including future moments, is JUST NOW, up to 29 is MOMENTS
  // AGO, then seconds, minutes, hours and days, each rounded down, so 7199 is still 1 HOUR and
  // fifteen days is 15 DAYS.
  const std::pair<long long, const char*> cases[] = {
      {-500, "JUST NOW"},     {0, "JUST NOW"},   {14, "JUST NOW"},   {15, "MOMENTS AGO"},
      {29, "MOMENTS AGO"},    {30, "30 SEC"},    {59, "59 SEC"},     {60, "1 MIN"},
      {3'599, "59 MIN"},      {3'600, "1 HOUR"}, {7'199, "1 HOUR"},  {7'200, "2 HOURS"},
      {86'399, "23 HOURS"},   {86'400, "1 DAY"}, {172'799, "1 DAY"}, {172'800, "2 DAYS"},
      {1'296'000, "15 DAYS"},
  };
  for (const auto& [ago, text] : cases) {
    SCOPED_TRACE(ago);
    EXPECT_EQ(relativeTimeText(now - seconds(ago), now, "UTC"), text);
  }
  // 14.5 s rounds away from zero to 15.
  EXPECT_EQ(relativeTimeText(now - milliseconds(14'500), now, "UTC"), "MOMENTS AGO");
  // Past fifteen days: the short date in the given zone, in the user's own style.
  const Date old = utc(2024, 3, 1, 2);
  const testing_support::ProcessLocale english("en_US");
  EXPECT_EQ(relativeTimeText(old, now, "UTC"), "3/1/24");
  // 02:00 UTC on 1 March is 20:00 on 29 February in Chicago, so the zone changes the date written.
  EXPECT_EQ(relativeTimeText(old, now, "America/Chicago"), "2/29/24");
  const testing_support::ProcessLocale german("de_DE");
  EXPECT_EQ(relativeTimeText(old, now, "UTC"), "01.03.24");
}

// An empty zone is the device's zone, as in DateHelper; so is an unknown one, which is logged once.
TEST(RelativeTimeText, EmptyOrUnknownZoneIsTheDevicesZone) {
  const DeviceZone zone("America/Chicago");
  const testing_support::ProcessLocale english("en_US");
  const test_support::CapturedLog log(HalvoranLogLevel::verbose);
  const Date now = utc(2024, 3, 20, 12);
  const Date old = utc(2024, 3, 1, 2);
  EXPECT_EQ(relativeTimeText(old, now, ""), "2/29/24");
  // The unknown zone is asked for twice but must appear in exactly one captured log line.
  EXPECT_EQ(relativeTimeText(old, now, "Mars/Olympus_Mons"), "2/29/24");
  EXPECT_EQ(relativeTimeText(old, now, "Mars/Olympus_Mons"), "2/29/24");
  const auto lines = log.messages();
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& line) {
                            return line.find("Mars/Olympus_Mons") != std::string::npos;
                          }),
            1);
}

TEST(RelativeTimeText, UsesLocalisedFormats) {
  // Adding a table entry replaces the format for that key; the result is upper-cased, so "vor %d
  // Min." with 300 seconds gives "VOR 5 MIN.".
  platform::StringTables::add("Localizable", {{"DateStrings_minutesTitle", "vor %d Min."}});
  const Date now = utc(2024, 3, 20, 12);
  EXPECT_EQ(relativeTimeText(now - seconds(300), now, "UTC"), "VOR 5 MIN.");
  // Numbered and escaped directives are filled as the platform's formatting fills them.
  platform::StringTables::add("Localizable", {{"DateStrings_secondsTitle", "%1$d s (100%%)"}});
  EXPECT_EQ(relativeTimeText(now - seconds(42), now, "UTC"), "42 S (100%)");
  // Clearing the tables keeps these formats out of later tests.
  platform::StringTables::clear();
}

}  // namespace
}  // namespace halvoran
