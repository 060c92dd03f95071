#include "model/helpers/DateHelper.h"

#include <unicode/datefmt.h>
#include <unicode/dtfmtsym.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <array>
#include <atomic>
#include <cmath>
#include <memory>
#include <mutex>

#include "model/helpers/Iso8601.h"
#include "platform/texts/SharedTexts.h"
#include "platform/texts/TextFormat.h"

namespace halvoran::model {
namespace {

using std::chrono::milliseconds;

std::mutex zoneMutex;
std::string zoneSetting;  // guarded by zoneMutex
std::atomic<std::uint64_t> zoneGeneration{1};

UDate toUDate(Date date) {
  return static_cast<UDate>(
      std::chrono::duration_cast<milliseconds>(date.time_since_epoch()).count());
}

// The moment `ms` milliseconds after the epoch; none outside the range a Date holds (about the
// years 1678 to 2261), which ICU parses happily from years such as 5587.
std::optional<Date> fromUDate(UDate ms) {
  constexpr auto kFirst = std::chrono::duration_cast<milliseconds>(Date::duration::min()).count();
  constexpr auto kLast = std::chrono::duration_cast<milliseconds>(Date::duration::max()).count();
  if (!(ms > static_cast<UDate>(kFirst) && ms < static_cast<UDate>(kLast))) return std::nullopt;
  return Date(std::chrono::duration_cast<Date::duration>(milliseconds(std::int64_t(ms))));
}

std::unique_ptr<icu::TimeZone> makeZone(bool utc) {
  if (utc) return std::unique_ptr<icu::TimeZone>(icu::TimeZone::createTimeZone("UTC"));
  const std::string id = DateHelper::deviceTimeZone();
  if (id.empty()) return std::unique_ptr<icu::TimeZone>(icu::TimeZone::detectHostTimeZone());
  return std::unique_ptr<icu::TimeZone>(
      icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(id)));
}

struct Spec {
  const char* pattern;
  bool utc;
};

constexpr std::array<Spec, 6> kSpecs{{
    {"yyyy-MM-dd", true},
    {"yyyy-MM-dd", false},
    {"M/d/yyyy", true},
    {"MM-d-yyyy_h-mm", false},
    {"EEEE, M/d/yyyy @ h:mm a", false},
    {"M/d/yyyy", false},
}};

std::unique_ptr<icu::SimpleDateFormat> makeFormatter(DateHelper::Formatter which) {
  const Spec& spec = kSpecs[static_cast<std::size_t>(which)];
  UErrorCode status = U_ZERO_ERROR;
  auto formatter = std::make_unique<icu::SimpleDateFormat>(icu::UnicodeString(spec.pattern),
                                                           icu::Locale::getDefault(), status);
  if (U_FAILURE(status)) return nullptr;
  formatter->adoptTimeZone(makeZone(spec.utc).release());
  formatter->setLenient(false);
  if (which == DateHelper::Formatter::longDateTime) {
    auto symbols = std::make_unique<icu::DateFormatSymbols>(*formatter->getDateFormatSymbols());
    const icu::UnicodeString halves[2] = {"AM", "PM"};
    symbols->setAmPmStrings(halves, 2);
    formatter->adoptDateFormatSymbols(symbols.release());
  }
  return formatter;
}

// ICU formatters keep mutable calendars, so each thread uses formatters of its own, made on first
// use and remade when the device zone changes.
struct ThreadFormatters {
  std::uint64_t generation = 0;
  std::array<std::unique_ptr<icu::SimpleDateFormat>, kSpecs.size()> formatters;
  std::unique_ptr<icu::DateFormat> relative;
};

ThreadFormatters& threadFormatters() {
  thread_local ThreadFormatters cache;
  const std::uint64_t generation = zoneGeneration.load(std::memory_order_acquire);
  if (cache.generation != generation) {
    cache = ThreadFormatters{};
    cache.generation = generation;
  }
  return cache;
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

}  // namespace

std::optional<Date> DateHelper::parse(Formatter which, std::string_view text) {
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
  return std::chrono::system_clock::now();
}

namespace {

std::string shortStyleDate(Date date, std::string_view zoneId) {
  ThreadFormatters& cache = threadFormatters();
  if (!cache.relative) {
    cache.relative.reset(
        icu::DateFormat::createDateInstance(icu::DateFormat::kShort, icu::Locale::getDefault()));
  }
  if (!cache.relative) return {};
  cache.relative->adoptTimeZone(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(
      icu::StringPiece(zoneId.data(), static_cast<std::int32_t>(zoneId.size())))));
  icu::UnicodeString out;
  cache.relative->format(toUDate(date), out);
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

std::string relativeTimeText(Date date, Date now, std::string_view zoneId) {
  const double interval = std::chrono::duration<double>(date - now).count();
  const long long s = -std::llround(interval);
  icu::UnicodeString text = icu::UnicodeString::fromUTF8(relativeText(s, date, zoneId));
  text.toUpper(icu::Locale::getRoot());
  return utf8(text);
}

}  // namespace halvoran::model
