#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "conversation/eventtable/EventRows.h"
#include "conversation/eventtable/StreamEventItemBuilder.h"
#include "model/helpers/DateHelper.h"
#include "support/model/ProcessLocale.h"
#include "support/model/TestDates.h"

namespace halvoran::conversation {
namespace event_rows_test {

using model::StreamEventType;
using model::UserType;
using testing_support::utc;

// An event as a case names it: its id, and the wall time in the device's zone as the minutes
// and seconds after midnight of 5 March 2024 (a whole day is 1440 minutes).
struct Spec {
  std::int64_t id = 0;
  double minutes = 0;
  StreamEventType type = StreamEventType::message;
  std::int64_t author = 1;
  UserType authorType = UserType::patient;
};

std::shared_ptr<const model::StreamEvent> event(std::int64_t id, platform::Date at,
                                                StreamEventType type = StreamEventType::message,
                                                std::int64_t author = 1,
                                                UserType authorType = UserType::patient) {
  auto e = std::make_shared<model::StreamEvent>();
  e->id = id;
  e->localId = "local-" + std::to_string(id);
  e->createdAt = at;
  e->type = type;
  e->author.id = author;
  e->author.type = authorType;
  return e;
}

// The rows as "id" for an event ("+" after a continuation) and "|id" for a separator dated like
// event id.
std::string describe(const std::vector<model::StreamEventItem>& rows,
                     const StreamEventItemBuilder::EventList& events) {
  std::string out;
  for (const auto& row : rows) {
    if (!out.empty()) out += " ";
    if (const auto* e = std::get_if<model::StreamEventRow>(&row)) {
      out += std::to_string(e->event->id) + (e->isContinuation ? "+" : "");
      continue;
    }
    const auto day = std::get<model::DateSeparatorRow>(row).day;
    out += "|";
    for (const auto& candidate : events) {
      if (candidate->createdAt == day) out += std::to_string(candidate->id);
    }
  }
  return out;
}

struct Case {
  const char* name;
  std::vector<Spec> events;  // newest first
  const char* rows;
};

constexpr double kDay = 1440;
constexpr double k10am = 600;

const std::vector<Case>& rowCases() {
  using T = StreamEventType;
  static const std::vector<Case> cases{
      {"no events", {}, ""},
      {"one event", {{1, k10am}}, "1 |1"},
      {"two days: the separator between carries the newer day",
       {{2, kDay + k10am}, {1, k10am}},
       "2 |2 1 |1"},
      {"one author at 10:00:00, 10:04:59, 10:10:00",
       {{3, k10am + 10}, {2, k10am + 4 + 59.0 / 60}, {1, k10am}},
       "3 2+ 1 |1"},
      {"300 s apart continues", {{2, k10am + 5}, {1, k10am}}, "2+ 1 |1"},
      {"300.5 s apart does not", {{2, k10am + 5 + 0.5 / 60}, {1, k10am}}, "2 1 |1"},
      {"301 s apart does not", {{2, k10am + 5 + 1.0 / 60}, {1, k10am}}, "2 1 |1"},
      {"an automated message between breaks the run",
       {{3, k10am + 2}, {2, k10am + 1, T::automatedMessage}, {1, k10am}},
       "3 2 1 |1"},
      {"same numeric id, another author type",
       {{2, k10am + 1, T::message, 1, UserType::provider}, {1, k10am}},
       "2 1 |1"},
      {"a note after a message", {{2, k10am + 1, T::progressNote}, {1, k10am}}, "2 1 |1"},
      {"a message after a note", {{2, k10am + 1}, {1, k10am, T::progressNote}}, "2 1 |1"},
      {"three days", {{3, 2 * kDay + k10am}, {2, kDay + k10am}, {1, k10am}}, "3 |3 2 |2 1 |1"},
      {"a pair across midnight continues with a separator between",
       {{2, kDay + 1}, {1, kDay - 1}},
       "2+ |2 1 |1"},
  };
  return cases;
}

// Midnight of 5 March 2024 on the wall clock of a zone `offsetHours` east of UTC, in UTC.
platform::Date localMidnight(int offsetHours) {
  return utc(2024, 3, 5) - std::chrono::hours(offsetHours);
}

StreamEventItemBuilder::EventList eventsOf(const std::vector<Spec>& specs, int offsetHours) {
  StreamEventItemBuilder::EventList events;
  for (const auto& spec : specs) {
    const auto at = localMidnight(offsetHours) +
                    std::chrono::round<platform::Date::duration>(
                        std::chrono::duration<double, std::ratio<60>>(spec.minutes));
    events.push_back(event(spec.id, at, spec.type, spec.author, spec.authorType));
  }
  return events;
}

TEST(EventRows, RowsFollowTheDaysAndRunsOfTheDeviceZoneEastAndWestOfUtc) {
  // Etc zones count west as positive: Etc/GMT-9 is nine hours east of UTC.
  for (const auto& [zone, offset] : {std::pair{"Etc/GMT-9", 9}, std::pair{"Etc/GMT+8", -8}}) {
    const testing_support::ScopedDeviceZone device(zone);
    for (const auto& c : rowCases()) {
      const auto events = eventsOf(c.events, offset);
      EXPECT_EQ(describe(ConcreteItemBuilder(300).build(events), events), c.rows)
          << zone << ": " << c.name;
    }
  }
}

TEST(EventRows, DaysFollowDaylightSavingTime) {
  const testing_support::ScopedDeviceZone device("America/New_York");
  // 01:59 EST and 03:01 EDT on 10 March 2024 are one day and two minutes apart; 23:30 EDT on
  // 10 March and 00:15 EDT on 11 March are two days, which a standard-time offset would join.
  const StreamEventItemBuilder::EventList events{
      event(4, utc(2024, 3, 11, 4, 15)), event(3, utc(2024, 3, 11, 3, 30)),
      event(2, utc(2024, 3, 10, 7, 1)), event(1, utc(2024, 3, 10, 6, 59))};
  EXPECT_EQ(describe(ConcreteItemBuilder(300).build(events), events), "4 |4 3 2+ 1 |1") << "rows";
}

TEST(EventRows, EachRowTakesTheCellOfItsEventTypeHeadlineAndMetadata) {
  using T = StreamEventType;
  // Per type, the kinds for the headline none, "" and "x" (in that order), each with the metadata
  // none, image and action: M a message cell, N a note cell.
  const std::vector<std::pair<T, std::string>> table{
      {T::unknown, "MMM MMM MMM"},           {T::message, "MMM MMM MMM"},
      {T::progressNote, "NNN NNN NNN"},      {T::encounter, "MMN MMN NNN"},
      {T::assessmentResult, "MMM MMM MMM"},  {T::automatedMessage, "MMM MMM MMM"},
      {T::preEncounterAlert, "MMM MMM MMM"}, {T::universal, "MMN MMN NNN"},
  };
  const std::vector<std::optional<std::string>> headlines{std::nullopt, "", "x"};
  const std::vector<model::EventContent> metadata{
      std::monostate{},
      model::ImageAttachmentContent{std::make_shared<const model::ImageAttachment>()},
      model::ActionContent{}};
  for (const auto& [type, expected] : table) {
    std::string kinds;
    for (const auto& headline : headlines) {
      if (!kinds.empty()) kinds += " ";
      for (const auto& content : metadata) {
        auto e = std::make_shared<model::StreamEvent>(*event(1, utc(2024, 3, 5), type));
        e->headline = headline;
        e->metadata = content;
        const auto id = reuseIdentifier(model::StreamEventRow{e, false});
        kinds += id == kNoteEventCellIdentifier      ? "N"
                 : id == kMessageEventCellIdentifier ? "M"
                                                     : "?";
      }
    }
    EXPECT_EQ(kinds, expected) << "type " << static_cast<int>(type);
  }
  EXPECT_EQ(reuseIdentifier(model::DateSeparatorRow{utc(2024, 3, 5)}), "DateSeparatorCell");
}

TEST(EventRows, TheCacheKeyFollowsTheLocalIdAndTheContinuation) {
  const auto local = event(0, utc(2024, 3, 5));
  auto served = std::make_shared<model::StreamEvent>(*local);
  served->id = 77;
  const auto key = [](std::shared_ptr<const model::StreamEvent> e, bool continues) {
    return rowCacheKey(model::StreamEventRow{std::move(e), continues});
  };
  EXPECT_EQ(key(local, false), key(served, false)) << "the service's copy keeps the key";
  EXPECT_NE(key(local, false), key(local, true)) << "a flipped continuation is a new key";
  EXPECT_NE(key(local, true), key(event(1, utc(2024, 3, 5)), true)) << "another event";
  EXPECT_EQ(rowCacheKey(model::DateSeparatorRow{utc(2024, 3, 5)}), std::nullopt);
}

// The height cache answers for a row exactly what its key answers, with the least recently used
// heights dropped beyond the limit, heights erased, and localIds that share their length and last
// bytes (so that counting them by a hash cannot tell them apart).
TEST(EventRows, RowHeightsAreFoundForRowsAsForTheirKeys) {
  const auto withLocalId = [](std::string localId) {
    auto e = std::make_shared<model::StreamEvent>();
    e->localId = std::move(localId);
    return std::shared_ptr<const model::StreamEvent>(std::move(e));
  };
  const std::vector<std::shared_ptr<const model::StreamEvent>> events{
      withLocalId("aaaa-12345678"), withLocalId("bbbb-12345678"), withLocalId(""), withLocalId("x"),
      withLocalId("y+first")};
  std::vector<model::StreamEventItem> rows{model::DateSeparatorRow{utc(2024, 3, 5)}};
  for (const auto& e : events) {
    rows.emplace_back(model::StreamEventRow{e, false});
    rows.emplace_back(model::StreamEventRow{e, true});
  }
  struct Step {
    enum { put, erase } what;
    std::string key;
  };
  const std::vector<Step> steps{
      {Step::put, "aaaa-12345678+first"},
      {Step::put, "+continued"},
      {Step::put, "no suffix"},
      {Step::put, "y+first+first"},
      {Step::erase, "+continued"},
      {Step::put, "x+continued"},
      {Step::put, "aaaa-12345678+first"},
      {Step::put, "bbbb-12345678+continued"},
      {Step::erase, "bbbb-12345678+continued"},
      {Step::erase, "never kept"},
      {Step::put, "+first"},
  };
  RowHeightCache cache(3);
  core::RecentlyUsed<ui::CGFloat> reference(3);
  double height = 10;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.key);
    if (step.what == Step::put) {
      cache.put(step.key, ++height);
      reference.put(step.key, height, 1);
    } else {
      cache.erase(step.key);
      reference.erase(step.key);
    }
    ASSERT_EQ(cache.size(), reference.size());
    for (std::size_t r = 0; r < rows.size(); ++r) {
      const auto key = rowCacheKey(rows[r]);
      const ui::CGFloat* expected = key ? reference.find(*key) : nullptr;
      const ui::CGFloat* found = cache.find(rows[r]);
      ASSERT_EQ(found != nullptr, expected != nullptr) << "row " << r;
      if (found) {
        EXPECT_EQ(*found, *expected) << "row " << r;
      }
    }
  }
}

}  // namespace event_rows_test
}  // namespace halvoran::conversation
