/*
 * Tests the row diff for event lists. summary renders diff's insert and delete steps and then the
 * indices from diffUpdates as one string, and each case pins which fields count toward row
 * equality and when a kept row is also reported as updated. isUpdated is also checked directly on
 * event rows, separators, rows with no event and encounters.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "support/Layers.h"
#include "uikit/lists/ListDiff.h"
#include "uikit/lists/Updateable.h"

namespace halvoran::uikit {
namespace {

platform::Date minute(int m) {
  return platform::Date{} + std::chrono::minutes(m);
}

// An event row; `id` 0 is a message the service has not numbered yet.
StreamEventItem row(std::int64_t id, const std::string& localId, int createdAt,
                    bool continuation = false, const std::string& body = "") {
  auto event = std::make_shared<StreamEvent>();
  event->id = id;
  event->localId = localId;
  event->createdAt = minute(createdAt);
  event->body = body;
  return StreamEventRow{event, continuation};
}

StreamEventItem day(int d) {
  // Separator d sits d * 1440 minutes after the base date, so day(1) and day(2) differ and one
  // replaces the other.
  return DateSeparatorRow{minute(d * 24 * 60)};
}

// Steps and updates as "+0 -1 ~2" (insert at 0, delete at 1, update at 2).
std::string summary(const std::vector<StreamEventItem>& from,
                    const std::vector<StreamEventItem>& to) {
  const auto steps = diff(from, to);
  std::string out;
  const auto add = [&](std::string text) { out += (out.empty() ? "" : " ") + text; };
  for (const auto& step : steps)
    add((step.isInsert() ? "+" : "-") + std::to_string(step.position()));
  // Updates are computed from the steps already found and are listed after them, with idx counted
  // in the new list: "+0 ~1" is an insert at 0, then the kept row now at index 1.
  for (const auto& update : diffUpdates(from, to, steps)) add("~" + std::to_string(update.idx));
  return out;
}

TEST(EventRowDiff, StepsAndUpdates) {
  struct Case {
    const char* name;
    std::vector<StreamEventItem> from;
    std::vector<StreamEventItem> to;
    const char* expected;
  };
  // A server id and id 0 with the same local id count as one row, and with equal ids neither local
  // id nor body matters. A changed continuation flag gives a delete and an insert at 0.
  const Case cases[] = {
      {"fields the equality ignores",
       {row(1, "a", 1, false, "hi"), day(1)},
       {row(1, "b", 1, false, "edited"), day(1)},
       ""},
      {"local and server copy, same date", {row(0, "a", 1)}, {row(7, "a", 1)}, ""},
      {"server copy with its own date, moved by a new row",
       {row(0, "a", 1), day(1)},
       {row(8, "n", 3), row(7, "a", 2), day(1)},
       "+0 ~1"},
      {"continuation changes", {row(1, "a", 1, true)}, {row(1, "a", 1, false)}, "-0 +0"},
      {"date separators of different days", {day(1)}, {day(2)}, "-0 +0"},
      {"same day", {day(1)}, {day(1)}, ""},
      {"separator never equals an event", {day(0)}, {row(0, "", 0)}, "-0 +0"},
      {"duplicates: first equal position only",
       {row(1, "a", 1)},
       {row(1, "a", 2), row(1, "a", 2)},
       "+1 ~0"},
      {"first equal position inserted: no update",
       {row(2, "b", 1), row(1, "a", 1)},
       {row(1, "a", 2), row(2, "b", 1), row(1, "a", 2)},
       "+0"},
  };
  // Only the first new position equal to an old row is checked for an update. In the last case
  // that position is the inserted row at 0, so nothing is marked updated.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(summary(c.from, c.to), c.expected);
  }
}

TEST(EventRowDiff, UpdatedOnlyWhenAnEventsDateMoved) {
  // A row with a null event, which is never reported as updated on either side.
  const StreamEventItem noEvent = StreamEventRow{nullptr, false};
  struct Case {
    StreamEventItem item;
    StreamEventItem from;
    bool updated;
  };
  const Case cases[] = {
      {row(1, "a", 2), row(1, "a", 1), true},
      {row(1, "a", 1, false, "new"), row(1, "a", 1, false, "old"), false},
      {day(1), day(1), false},
      {row(1, "a", 1), day(1), false},
      {day(1), row(1, "a", 1), false},
      {noEvent, row(1, "a", 1), false},
      {row(1, "a", 1), noEvent, false},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(isUpdated(cases[i].item, cases[i].from), cases[i].updated);
  }
  // Encounters with the same uuid are not reported as updated, even when lastUpdatedAt moves to
  // minute 5.
  Encounter before, after;
  before.uuid = after.uuid = "e";
  after.lastUpdatedAt = minute(5);
  EXPECT_FALSE(isUpdated(after, before));
}

}  // namespace
}  // namespace halvoran::uikit
