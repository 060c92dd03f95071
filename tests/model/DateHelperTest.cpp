#include <gtest/gtest.h>

#include <chrono>

#include "model/helpers/DateHelper.h"
#include "platform/foundation/LocalizedText.h"
#include "support/Layers.h"

namespace halvoran {
namespace {

using namespace std::chrono;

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
  EXPECT_EQ(DateHelper::date(std::nullopt), std::nullopt);
  EXPECT_EQ(DateHelper::iso8601String(utc(2024, 3, 5, 14, 7)), "2024-03-05T14:07:00Z");
  EXPECT_EQ(DateHelper::iso8601String(std::nullopt), std::nullopt);
}

TEST(DateHelper, DayDatesIgnoreMidnightSuffixAndRejectOtherLayouts) {
  EXPECT_EQ(DateHelper::utcDayDate("2024-03-07"), utc(2024, 3, 7));
  EXPECT_EQ(DateHelper::utcDayDate("2024-03-07T00:00:00Z"), utc(2024, 3, 7));
  EXPECT_EQ(DateHelper::utcDayDate("03/07/2024"), std::nullopt);
  EXPECT_EQ(DateHelper::utcDayDate("2024-03-07T10:00:00Z"), std::nullopt);
  EXPECT_EQ(DateHelper::utcDayDate("2024-13-07"), std::nullopt);
  // Years a Date cannot hold are refused, not wrapped around.
  EXPECT_EQ(DateHelper::utcDayDate("5587-12-10"), std::nullopt);
  EXPECT_EQ(DateHelper::utcDayDate("1000-01-01"), std::nullopt);
  EXPECT_EQ(DateHelper::date("5587-12-10T00:00:00Z"), std::nullopt);
  EXPECT_EQ(DateHelper::dayStartISO8601String(utc(2024, 3, 7, 18)), "2024-03-07T00:00:00Z");
}

TEST(DateHelper, FormatsInTheirZones) {
  const DeviceZone zone("America/New_York");
  const Date lateEvening = utc(2024, 3, 6, 3, 30);                  // 5 March, 22:30 in New York
  EXPECT_EQ(DateHelper::shortDateString(lateEvening), "3/6/2024");  // written in UTC
  EXPECT_EQ(DateHelper::format(DateHelper::Formatter::localDay, lateEvening), "2024-03-05");
  const Date afternoon = utc(2024, 3, 5, 19, 7);  // 14:07 in New York
  EXPECT_EQ(DateHelper::longDateTimeString(afternoon), "Tuesday, 3/5/2024 @ 2:07 PM");
  EXPECT_EQ(DateHelper::fileTimestampString(afternoon), "03-5-2024_2-07");
  EXPECT_EQ(DateHelper::parse(DateHelper::Formatter::localDay, "2024-03-05"), utc(2024, 3, 5, 5));
  EXPECT_EQ(DateHelper::shortDateString(std::nullopt), std::nullopt);
}

TEST(DateHelper, DeviceZoneChangeReachesOtherThreadsFormatters) {
  DateHelper::setDeviceTimeZone("Asia/Tokyo");
  EXPECT_EQ(DateHelper::parse(DateHelper::Formatter::localDay, "2024-03-05"), utc(2024, 3, 4, 15));
  DateHelper::setDeviceTimeZone("America/Los_Angeles");
  EXPECT_EQ(DateHelper::parse(DateHelper::Formatter::localDay, "2024-03-05"), utc(2024, 3, 5, 8));
  DateHelper::setDeviceTimeZone("");
}

TEST(RelativeTimeText, ThresholdsAndTexts) {
  const Date now = utc(2024, 3, 20, 12);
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
  // Past fifteen days: the short date in the given zone.
  const Date old = utc(2024, 3, 1, 2);
  EXPECT_EQ(relativeTimeText(old, now, "UTC"), "3/1/24");
  EXPECT_EQ(relativeTimeText(old, now, "America/Chicago"), "2/29/24");
}

TEST(RelativeTimeText, UsesLocalisedFormats) {
  platform::StringTables::add("Localizable", {{"DateStrings_minutesTitle", "vor %d Min."}});
  const Date now = utc(2024, 3, 20, 12);
  EXPECT_EQ(relativeTimeText(now - seconds(300), now, "UTC"), "VOR 5 MIN.");
  platform::StringTables::clear();
}

}  // namespace
}  // namespace halvoran
