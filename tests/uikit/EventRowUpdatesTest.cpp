/*
 * Checks eventRowUpdates against diffUpdates by requiring both to give the same updates for the
 * same lists and diff steps. Random pairs come from RowLists, where a list is drawn and then
 * changed as a later snapshot. A hand-built case pins which row an update goes to when two new
 * rows carry the same service id. The seed is fixed, so a failure reported with its pair index can
 * be run again.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "support/Layers.h"
#include "uikit/lists/EventRowUpdates.h"
#include "uikit/lists/ListDiff.h"
#include "uikit/lists/Updateable.h"

namespace halvoran::uikit {
namespace event_row_updates_test {

// Row lists drawn from a small pool of identities, so that equal rows, repeats, local and service
// copies of one message, flipped continuations and separators of the same day meet often.
class RowLists {
 public:
  explicit RowLists(unsigned seed) : random_(seed) {}

  std::vector<StreamEventItem> draw() {
    std::vector<StreamEventItem> rows;
    // Both ends are included, so an empty list is drawn too.
    const int count = pick(0, 12);
    for (int i = 0; i < count; ++i) rows.push_back(rowAt());
    return rows;
  }

  // The same list a moment later: copies answered by the service, moved dates, flipped
  // continuations, rows gone and rows come.
  std::vector<StreamEventItem> change(const std::vector<StreamEventItem>& rows) {
    std::vector<StreamEventItem> next;
    for (const auto& row : rows) {
      // pick(0, 5) has six outcomes. Each old row is dropped with chance 1/6, and otherwise a new
      // row may be put before its changed copy, also with chance 1/6.
      if (pick(0, 5) == 0) continue;
      if (pick(0, 5) == 0) next.push_back(rowAt());
      next.push_back(changed(row));
    }
    // With chance 1/3 a new row is added at the end.
    if (pick(0, 2) == 0) next.push_back(rowAt());
    return next;
  }

 private:
  // Inclusive at both ends, and all picks share the one engine, so each run draws the same
  // sequence.
  int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

  platform::Date when(int minute) { return platform::Date{} + std::chrono::minutes(minute); }

  StreamEventItem rowAt() {
    // With chance 1/5 a separator on one of four days, since 1440 minutes make one day.
    if (pick(0, 4) == 0) return DateSeparatorRow{when(pick(0, 3) * 1440)};
    // Rarely, a row with no event, to cover null events.
    if (pick(0, 30) == 0) return StreamEventRow{nullptr, pick(0, 1) == 1};
    auto event = std::make_shared<StreamEvent>();
    // One time in three an id of 0, otherwise an id from 1 to 5, so repeated ids are common.
    event->id = pick(0, 2) == 0 ? 0 : pick(1, 5);
    event->localId = std::string(1, static_cast<char>('a' + pick(0, 5)));
    event->createdAt = when(pick(0, 3));
    return StreamEventRow{std::move(event), pick(0, 1) == 1};
  }

  StreamEventItem changed(const StreamEventItem& row) {
    const auto* eventRow = std::get_if<StreamEventRow>(&row);
    // Separators and null-event rows pass through unchanged.
    if (eventRow == nullptr || !eventRow->event) return row;
    // Copied so that changes do not reach the event still shared with the earlier list.
    auto event = std::make_shared<StreamEvent>(*eventRow->event);
    // Half the id-0 rows get a service id from 1 to 5.
    if (event->id == 0 && pick(0, 1) == 0) event->id = pick(1, 5);
    if (pick(0, 2) == 0) event->createdAt = when(pick(0, 3));
    // With chance 1/5 the continuation flag flips.
    const bool continues = pick(0, 4) == 0 ? !eventRow->isContinuation : eventRow->isContinuation;
    return StreamEventRow{std::move(event), continues};
  }

  std::mt19937 random_;
};

TEST(EventRowUpdates, FindsWhatTheScanFindsOnRandomPairsOfRowLists) {
  RowLists lists(20260105);
  std::size_t reported = 0;
  for (int pair = 0; pair < 3000; ++pair) {
    const auto from = lists.draw();
    const auto to = lists.change(from);
    const auto steps = diff(from, to);
    const auto expected = diffUpdates(from, to, steps);
    ASSERT_EQ(eventRowUpdates(from, to, steps), expected) << "pair " << pair;
    reported += expected.size();
  }
  // Guards against pairs that only ever agree on having no updates.
  EXPECT_GT(reported, 300U) << "the pairs exercise updates";
}

TEST(EventRowUpdates, AnUpdateGoesToTheFirstEqualRowAndNeverToAnInsertion) {
  const auto at = [](int minute) { return platform::Date{} + std::chrono::minutes(minute); };
  const auto row = [](std::int64_t id, const char* localId, platform::Date created) {
    auto event = std::make_shared<StreamEvent>();
    event->id = id;
    event->localId = localId;
    event->createdAt = created;
    return StreamEventItem(StreamEventRow{std::move(event), false});
  };
  // The local message "a" comes back twice as the service's copy 9 with a new date.
  const std::vector<StreamEventItem> from{row(0, "a", at(1)), DateSeparatorRow{at(0)}};
  const std::vector<StreamEventItem> to{row(9, "a", at(2)), row(9, "b", at(3)),
                                        DateSeparatorRow{at(0)}};
  const auto steps = diff(from, to);
  // Exactly one update is expected, at idx 0, even though two new rows carry id 9. It must also
  // match what diffUpdates finds from the same steps.
  const auto updates = eventRowUpdates(from, to, steps);
  ASSERT_EQ(updates.size(), 1U);
  EXPECT_EQ(updates[0].idx, 0);
  EXPECT_EQ(updates, diffUpdates(from, to, steps));
}

}  // namespace event_row_updates_test
}  // namespace halvoran::uikit
