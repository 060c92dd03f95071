#include "model/helpers/DateHelper.h"

#include <unicode/basictz.h>
#include <unicode/datefmt.h>
#include <unicode/dtfmtsym.h>
#include <unicode/gregocal.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/tztrans.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>

#include "logging/Logger.h"
#include "model/helpers/Iso8601.h"
#include "platform/texts/SharedTexts.h"
#include "platform/texts/TextFormat.h"

namespace halvoran::model {
namespace {

using std::chrono::milliseconds;

std::mutex zoneMutex;
std::string zoneSetting;  // guarded by zoneMutex
std::atomic<std::uint64_t> zoneGeneration{1};

// Service dates and the other fixed patterns read and write the same whatever the user's
// language: Gregorian calendar, ASCII digits, English names.
const icu::Locale& fixedPatternLocale() {
  static const icu::Locale posix("en_US_POSIX");
  return posix;
}

UDate toUDate(Date date) {
  return static_cast<UDate>(
      std::chrono::duration_cast<milliseconds>(date.time_since_epoch()).count());
}

// The moment `ms` milliseconds after the epoch; none outside the years 1 to 9999, which ICU
// parses happily from longer year fields.
std::optional<Date> fromUDate(UDate ms) {
  const auto first = toUDate(firstSupportedDate());
  const auto last = toUDate(lastSupportedDate());
  if (!(ms >= first && ms <= last)) return std::nullopt;
  return Date(std::chrono::duration_cast<Date::duration>(milliseconds(std::int64_t(ms))));
}

// Dates before 1582 follow the same calendar as the ones after it (as the internet date-time
// writer does), not the Julian one.
void makeProleptic(icu::Calendar& calendar) {
  if (auto* gregorian = dynamic_cast<icu::GregorianCalendar*>(&calendar)) {
    UErrorCode status = U_ZERO_ERROR;
    gregorian->setGregorianChange(-std::numeric_limits<UDate>::infinity(), status);
  }
}

void warnUnknownZoneOnce(std::string_view id) {
  static std::mutex mutex;
  static std::set<std::string, std::less<>> warned;
  {
    const std::lock_guard lock(mutex);
    if (!warned.emplace(id).second) return;
  }
  logging::Logger::log(
      [&] { return "Unknown time zone \"" + std::string(id) + "\"; the device's zone is used"; },
      logging::LogType::error, logging::LogCategory::none, "zoneNamed");
}

std::unique_ptr<icu::TimeZone> deviceZone() {
  const std::string id = DateHelper::deviceTimeZone();
  if (!id.empty()) {
    std::unique_ptr<icu::TimeZone> zone(
        icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(id)));
    if (*zone != icu::TimeZone::getUnknown()) return zone;
    warnUnknownZoneOnce(id);
  }
  return std::unique_ptr<icu::TimeZone>(icu::TimeZone::detectHostTimeZone());
}

// The zone named `id`: the device's when `id` is empty or unknown (an unknown id is logged once).
std::unique_ptr<icu::TimeZone> zoneNamed(std::string_view id) {
  if (id.empty()) return deviceZone();
  std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(
      icu::StringPiece(id.data(), static_cast<std::int32_t>(id.size())))));
  if (*zone != icu::TimeZone::getUnknown()) return zone;
  warnUnknownZoneOnce(id);
  return deviceZone();
}

std::unique_ptr<icu::TimeZone> makeZone(bool utc) {
  return utc ? zoneNamed("UTC") : deviceZone();
}

struct Spec {
  const char* pattern;
  bool utc;
};

constexpr std::array<Spec, 8> kSpecs{{
    {"yyyy-MM-dd", true},
    {"yyyy-MM-dd", false},
    {"M/d/yyyy", true},
    {"MM-d-yyyy_h-mm", false},
    {"EEEE, M/d/yyyy @ h:mm a", false},
    {"M/d/yyyy", false},
    {"MM/dd/yyyy", false},
    {"HH:mm", false},
}};

std::unique_ptr<icu::SimpleDateFormat> makeFormatter(DateHelper::Formatter which) {
  const Spec& spec = kSpecs[static_cast<std::size_t>(which)];
  UErrorCode status = U_ZERO_ERROR;
  auto formatter = std::make_unique<icu::SimpleDateFormat>(icu::UnicodeString(spec.pattern),
                                                           fixedPatternLocale(), status);
  if (U_FAILURE(status)) return nullptr;
  formatter->adoptTimeZone(makeZone(spec.utc).release());
  std::unique_ptr<icu::Calendar> calendar(formatter->getCalendar()->clone());
  makeProleptic(*calendar);
  formatter->adoptCalendar(calendar.release());
  formatter->setLenient(false);
  if (which == DateHelper::Formatter::longDateTime) {
    auto symbols = std::make_unique<icu::DateFormatSymbols>(*formatter->getDateFormatSymbols());
    const icu::UnicodeString halves[2] = {"AM", "PM"};
    symbols->setAmPmStrings(halves, 2);
    formatter->adoptDateFormatSymbols(symbols.release());
  }
  return formatter;
}

// Day numbers in the device's zone, as a Gregorian calendar's Julian day field counts them (the
// local time, UTC plus the zone's offset at that moment, in whole days), without the calendar's
// field arithmetic: the offset is kept for the span between the zone's transitions around the
// last date asked, which the dates of one list nearly always share.
class DayCounter {
 public:
  // Nothing when the zone cannot tell its offset.
  std::optional<std::int64_t> dayNumber(UDate ms) {
    // The calendar holds its time within these bounds (leniently clamping the rest).
    static constexpr UDate kEarliest = -184303902528000000.0;
    static constexpr UDate kLatest = 183882168921600000.0;
    ms = std::clamp(ms, kEarliest, kLatest);
    if (!(ms >= from_ && ms < until_) && !learnOffsetAt(ms)) return std::nullopt;
    static constexpr double kDay = 86'400'000.0;
    static constexpr std::int64_t kJulianDayOfTheEpoch = 2'440'588;
    return static_cast<std::int32_t>(std::floor((ms + offset_) / kDay)) + kJulianDayOfTheEpoch;
  }

 private:
  bool learnOffsetAt(UDate ms) {
    if (!zone_) zone_ = deviceZone();
    if (!zone_) return false;
    UErrorCode status = U_ZERO_ERROR;
    std::int32_t raw = 0, dst = 0;
    zone_->getOffset(ms, false, raw, dst, status);
    if (U_FAILURE(status)) return false;
    offset_ = static_cast<double>(raw) + dst;
    from_ = ms;
    until_ = std::nextafter(ms, kForever);
    if (const auto* transitions = dynamic_cast<const icu::BasicTimeZone*>(zone_.get())) {
      icu::TimeZoneTransition transition;
      from_ = transitions->getPreviousTransition(ms, true, transition) ? transition.getTime()
                                                                       : -kForever;
      until_ =
          transitions->getNextTransition(ms, false, transition) ? transition.getTime() : kForever;
    }
    return true;
  }

  static constexpr UDate kForever = std::numeric_limits<UDate>::infinity();
  std::unique_ptr<icu::TimeZone> zone_;
  // The offset in milliseconds that holds over [from_, until_).
  double offset_ = 0;
  UDate from_ = kForever;
  UDate until_ = -kForever;
};

// ICU formatters keep mutable calendars, so each thread uses formatters of its own, made on first
// use and remade when the device zone changes.
struct ThreadFormatters {
  std::uint64_t generation = 0;
  std::array<std::unique_ptr<icu::SimpleDateFormat>, kSpecs.size()> formatters;
  std::unique_ptr<icu::DateFormat> relative;
  std::string relativeLocale;
  DayCounter days;
  // Display and fixed-pattern formatters by locale, styles or pattern; dropped together when
  // full, which only a stream of locale changes brings about.
  std::map<std::string, std::unique_ptr<icu::DateFormat>, std::less<>> byKey;
  // Zones by the id they were asked for ("" for the device's); dropped together when full.
  std::map<std::string, std::unique_ptr<icu::TimeZone>, std::less<>> zones;
};

constexpr std::size_t kFormattersByKeyLimit = 32;

// The thread's cache as it stands, possibly of an earlier device zone.
ThreadFormatters& threadCache() {
  thread_local ThreadFormatters cache;
  return cache;
}

ThreadFormatters& threadFormatters() {
  ThreadFormatters& cache = threadCache();
  const std::uint64_t generation = zoneGeneration.load(std::memory_order_acquire);
  if (cache.generation != generation) {
    cache = ThreadFormatters{};
    cache.generation = generation;
  }
  return cache;
}

// The zone named `zoneId` as zoneNamed finds it, made once per thread and device zone: a formatter
// takes a copy of it for each text instead of a zone looked up anew. Asked while a formatter of the
// cache is in use, so it leaves the cache's generation alone (the next threadFormatters renews it).
const icu::TimeZone& threadZone(std::string_view zoneId) {
  auto& zones = threadCache().zones;
  if (const auto found = zones.find(zoneId); found != zones.end()) return *found->second;
  if (zones.size() >= kFormattersByKeyLimit) zones.clear();
  return *zones.emplace(std::string(zoneId), zoneNamed(zoneId)).first->second;
}

icu::SimpleDateFormat* formatterFor(DateHelper::Formatter which) {
  auto& slot = threadFormatters().formatters[static_cast<std::size_t>(which)];
  if (!slot) slot = makeFormatter(which);
  return slot.get();
}

std::string utf8(const icu::UnicodeString& text) {
  std::string out;
  text.toUTF8String(out);
  return out;
}

// The first moment, in the device's zone, of the day that `utcDay` starts. Where the clocks skip
// midnight (daylight saving starting at 00:00) that is the first moment after the gap.
std::optional<Date> firstMomentOfDay(std::optional<Date> utcDay) {
  if (!utcDay) return std::nullopt;
  const std::chrono::year_month_day day{std::chrono::floor<std::chrono::days>(*utcDay)};
  UErrorCode status = U_ZERO_ERROR;
  icu::GregorianCalendar calendar(deviceZone().release(), fixedPatternLocale(), status);
  if (U_FAILURE(status)) return std::nullopt;
  makeProleptic(calendar);
  calendar.setLenient(true);
  calendar.setSkippedWallTimeOption(UCAL_WALLTIME_NEXT_VALID);
  calendar.clear();
  calendar.set(int(day.year()), int(unsigned(day.month())) - 1, int(unsigned(day.day())));
  const UDate moment = calendar.getTime(status);
  if (U_FAILURE(status)) return std::nullopt;
  return fromUDate(moment);
}

}  // namespace

std::optional<Date> DateHelper::parse(Formatter which, std::string_view text) {
  if (which == Formatter::localDay) return firstMomentOfDay(parse(Formatter::utcDay, text));
  icu::SimpleDateFormat* formatter = formatterFor(which);
  if (formatter == nullptr) return std::nullopt;
  const icu::UnicodeString input = icu::UnicodeString::fromUTF8(
      icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())));
  icu::ParsePosition position(0);
  const UDate parsed = formatter->parse(input, position);
  if (position.getErrorIndex() >= 0 || position.getIndex() != input.length()) return std::nullopt;
  return fromUDate(parsed);
}

std::string DateHelper::format(Formatter which, Date date) {
  icu::SimpleDateFormat* formatter = formatterFor(which);
  if (formatter == nullptr) return {};
  icu::UnicodeString out;
  formatter->format(toUDate(date), out);
  return utf8(out);
}

std::optional<Date> DateHelper::date(std::optional<std::string_view> iso8601) {
  if (!iso8601) return std::nullopt;
  return parseInternetDateTime(*iso8601);
}

std::optional<std::string> DateHelper::iso8601String(std::optional<Date> date) {
  if (!date) return std::nullopt;
  return formatInternetDateTime(*date);
}

std::optional<std::string> DateHelper::dayStartISO8601String(std::optional<Date> date) {
  if (!date) return std::nullopt;
  return format(Formatter::utcDay, *date) + "T00:00:00Z";
}

std::optional<std::string> DateHelper::string(std::optional<Date> date, Formatter formatter) {
  if (!date) return std::nullopt;
  return format(formatter, *date);
}

std::optional<std::string> DateHelper::shortDateString(std::optional<Date> date) {
  return string(date, Formatter::shortDate);
}

std::optional<std::string> DateHelper::longDateTimeString(std::optional<Date> date) {
  return string(date, Formatter::longDateTime);
}

std::optional<std::string> DateHelper::fileTimestampString(std::optional<Date> date) {
  return string(date, Formatter::fileTimestamp);
}

void DateHelper::setDeviceTimeZone(std::string_view zoneId) {
  {
    const std::lock_guard lock(zoneMutex);
    zoneSetting = std::string(zoneId);
  }
  zoneGeneration.fetch_add(1, std::memory_order_acq_rel);
}

std::int64_t DateHelper::localDayNumber(Date date) {
  const UDate ms = toUDate(date);
  if (const auto day = threadFormatters().days.dayNumber(ms)) return *day;
  return std::chrono::floor<std::chrono::days>(date).time_since_epoch().count();
}

std::optional<std::int64_t> DateHelper::completedYears(Date from, Date to) {
  UErrorCode status = U_ZERO_ERROR;
  icu::GregorianCalendar calendar(deviceZone().release(), fixedPatternLocale(), status);
  if (U_FAILURE(status)) return std::nullopt;
  makeProleptic(calendar);
  calendar.setTime(toUDate(from), status);
  const std::int32_t years = calendar.fieldDifference(toUDate(to), UCAL_YEAR, status);
  if (U_FAILURE(status)) return std::nullopt;
  return years;
}

std::string DateHelper::deviceTimeZone() {
  const std::lock_guard lock(zoneMutex);
  return zoneSetting;
}

std::optional<Date> DateHelper::utcDayDate(std::string_view text) {
  static constexpr std::string_view kMidnight = "T00:00:00Z";
  std::string day(text);
  for (auto at = day.find(kMidnight); at != std::string::npos; at = day.find(kMidnight, at)) {
    day.erase(at, kMidnight.size());
  }
  return parse(Formatter::utcDay, day);
}

Date decodingNow() {
  return std::chrono::time_point_cast<Date::duration>(std::chrono::system_clock::now());
}

namespace {

std::string shortStyleDate(Date date, std::string_view zoneId) {
  ThreadFormatters& cache = threadFormatters();
  // A display format: it follows the user's locale, also when that changes.
  const icu::Locale& locale = icu::Locale::getDefault();
  if (!cache.relative || cache.relativeLocale != locale.getName()) {
    cache.relative.reset(icu::DateFormat::createDateInstance(icu::DateFormat::kShort, locale));
    cache.relativeLocale = locale.getName();
  }
  if (!cache.relative) return {};
  cache.relative->setTimeZone(threadZone(zoneId));
  icu::UnicodeString out;
  cache.relative->format(toUDate(date), out);
  return utf8(out);
}

icu::DateFormat::EStyle icuStyle(DateHelper::DisplayStyle style) {
  using Style = DateHelper::DisplayStyle;
  switch (style) {
    case Style::none:
      return icu::DateFormat::kNone;
    case Style::brief:
      return icu::DateFormat::kShort;
    case Style::medium:
      return icu::DateFormat::kMedium;
    case Style::detailed:
      return icu::DateFormat::kLong;
    case Style::full:
      return icu::DateFormat::kFull;
  }
  return icu::DateFormat::kNone;
}

// The thread's formatter under `key`, made by `make` on first use; null when ICU cannot make it.
template <class Make>
icu::DateFormat* formatterByKey(const std::string& key, Make make) {
  auto& byKey = threadFormatters().byKey;
  if (const auto found = byKey.find(key); found != byKey.end()) return found->second.get();
  std::unique_ptr<icu::DateFormat> made = make();
  if (!made) return nullptr;
  if (byKey.size() >= kFormattersByKeyLimit) byKey.clear();
  return byKey.emplace(key, std::move(made)).first->second.get();
}

std::string formatIn(icu::DateFormat* formatter, Date date, std::string_view zoneId) {
  if (formatter == nullptr) return {};
  formatter->setTimeZone(threadZone(zoneId));
  icu::UnicodeString out;
  formatter->format(toUDate(date), out);
  return utf8(out);
}

std::string relativeText(long long s, Date date, std::string_view zoneId) {
  using texts::DateStrings;
  using texts::localized;
  using texts::localizedFormat;
  if (s <= 14) return localized(DateStrings::justNowTitle, "Just Now");
  if (s <= 29) return localized(DateStrings::momentsAgoTitle, "Moments Ago");
  if (s <= 59) return localizedFormat(DateStrings::secondsTitle, "%d sec", {s});
  if (s <= 3'599) return localizedFormat(DateStrings::minutesTitle, "%d min", {s / 60});
  if (s <= 7'199) return localized(DateStrings::oneHourTitle, "1 hour");
  if (s <= 86'399) return localizedFormat(DateStrings::hoursTitle, "%d hours", {s / 3'600});
  if (s <= 172'799) return localized(DateStrings::oneDayTitle, "1 day");
  if (s <= 1'296'000) return localizedFormat(DateStrings::daysTitle, "%d days", {s / 86'400});
  return shortStyleDate(date, zoneId);
}

}  // namespace

std::string DateHelper::displayText(Date date, DisplayStyle dateStyle, DisplayStyle timeStyle,
                                    std::string_view zoneId) {
  if (dateStyle == DisplayStyle::none && timeStyle == DisplayStyle::none) return {};
  const icu::Locale& locale = icu::Locale::getDefault();
  const std::string key = std::string("display|") + locale.getName() + "|" +
                          std::to_string(int(dateStyle)) + "|" + std::to_string(int(timeStyle));
  auto* formatter = formatterByKey(key, [&] {
    return std::unique_ptr<icu::DateFormat>(
        icu::DateFormat::createDateTimeInstance(icuStyle(dateStyle), icuStyle(timeStyle), locale));
  });
  return formatIn(formatter, date, zoneId);
}

namespace {

std::unique_ptr<icu::SimpleDateFormat> patternFormatter(std::string_view pattern,
                                                        const icu::Locale& locale) {
  UErrorCode status = U_ZERO_ERROR;
  auto made = std::make_unique<icu::SimpleDateFormat>(
      icu::UnicodeString::fromUTF8(
          icu::StringPiece(pattern.data(), static_cast<std::int32_t>(pattern.size()))),
      locale, status);
  if (U_FAILURE(status)) return nullptr;
  std::unique_ptr<icu::Calendar> calendar(made->getCalendar()->clone());
  makeProleptic(*calendar);
  made->adoptCalendar(calendar.release());
  return made;
}

}  // namespace

std::string DateHelper::fixedPatternText(Date date, std::string_view pattern,
                                         std::string_view zoneId) {
  const std::string key = "pattern|" + std::string(pattern);
  auto* formatter = formatterByKey(key, [&]() -> std::unique_ptr<icu::DateFormat> {
    return patternFormatter(pattern, fixedPatternLocale());
  });
  return formatIn(formatter, date, zoneId);
}

std::string DateHelper::localizedPatternText(Date date, std::string_view pattern,
                                             std::string_view zoneId) {
  const icu::Locale& locale = icu::Locale::getDefault();
  const std::string key = std::string("localized|") + locale.getName() + "|" + std::string(pattern);
  auto* formatter = formatterByKey(
      key, [&]() -> std::unique_ptr<icu::DateFormat> { return patternFormatter(pattern, locale); });
  return formatIn(formatter, date, zoneId);
}

std::string relativeTimeText(Date date, Date now, std::string_view zoneId) {
  const double interval = std::chrono::duration<double>(date - now).count();
  const long long s = -std::llround(interval);
  icu::UnicodeString text = icu::UnicodeString::fromUTF8(relativeText(s, date, zoneId));
  text.toUpper(icu::Locale::getRoot());
  return utf8(text);
}

}  // namespace halvoran::model
