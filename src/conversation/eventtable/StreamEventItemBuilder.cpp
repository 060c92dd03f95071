/*
 * Turns a newest-first list of events into table rows. Each event gives one row, flagged by
 * whether it continues the older event after it in the list. A date separator follows the last row
 * of each local day. `build` walks the list once, comparing each event's day with the previous
 * one's, and asks `continues` about each event and its older neighbour.
 */
#include "conversation/eventtable/StreamEventItemBuilder.h"

#include <chrono>
#include <cmath>
#include <cstdint>

#include "model/helpers/DateHelper.h"

namespace halvoran::conversation {

bool ConcreteItemBuilder::continues(const model::StreamEvent* older,
                                    const model::StreamEvent& current) const {
  if (older == nullptr) return false;
  if (older->type != model::StreamEventType::message ||
      current.type != model::StreamEventType::message) {
    return false;
  }
  if (!older->hasSameAuthor(current)) return false;
  const double gap = std::chrono::duration<double>(current.createdAt - older->createdAt).count();
  // The gap is taken as an absolute value, so the order of the two events does not matter. With
  // the default of 300, messages 240 s apart continue and messages 301 s apart do not.
  return std::abs(gap) <= threshold;
}

std::vector<model::StreamEventItem> ConcreteItemBuilder::build(const EventList& events) const {
  std::vector<model::StreamEventItem> rows;
  if (events.empty()) return rows;
  rows.reserve(events.size() + events.size() / 8 + 1);
  std::int64_t previousDay = 0;
  for (std::size_t i = 0; i < events.size(); ++i) {
    const auto& event = events[i];
    const std::int64_t day = model::DateHelper::localDayNumber(event->createdAt);
    if (i > 0 && day != previousDay) {
      // The separator is dated by the newer day's oldest event. For A and B on one day and C on
      // the day before, the rows are A, B, sep(B), C, sep(C).
      rows.emplace_back(model::DateSeparatorRow{events[i - 1]->createdAt});
    }
    previousDay = day;
    const model::StreamEvent* older = i + 1 < events.size() ? events[i + 1].get() : nullptr;
    rows.emplace_back(model::StreamEventRow{event, continues(older, *event)});
  }
  rows.emplace_back(model::DateSeparatorRow{events.back()->createdAt});
  return rows;
}

}  // namespace halvoran::conversation
