#include "uikit/lists/EventRowUpdates.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <string_view>
#include <unordered_map>

namespace halvoran::uikit {
namespace event_row_updates_detail {

constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();

// The first position of each identity among the new rows. Event rows are equal when their
// continuation flags agree and their events are equal: by service id when both have one, else by
// localId. So an old event with an id meets new events of that id and new local events (id 0) of
// its localId; an old local event meets every new event of its localId. Keys point into the rows,
// which outlive the index.
class NewRowIndex {
 public:
  explicit NewRowIndex(const std::vector<model::StreamEventItem>& rows) {
    for (std::size_t flag = 0; flag < 2; ++flag) {
      byId_[flag].reserve(rows.size());
      byLocalId_[flag].reserve(rows.size());
    }
    for (std::size_t k = 0; k < rows.size(); ++k) add(rows[k], k);
  }

  std::size_t firstEqual(const model::StreamEventItem& row) const {
    if (const auto* separator = std::get_if<model::DateSeparatorRow>(&row)) {
      return find(days_, separator->day);
    }
    const auto& eventRow = std::get<model::StreamEventRow>(row);
    const auto flag = static_cast<std::size_t>(eventRow.isContinuation);
    const auto& event = eventRow.event;
    if (!event) return noEvent_[flag];
    if (event->id == 0) return find(byLocalId_[flag], std::string_view(event->localId));
    return std::min(find(byId_[flag], event->id),
                    find(localByLocalId_[flag], std::string_view(event->localId)));
  }

 private:
  template <class Map, class Key>
  static std::size_t find(const Map& map, const Key& key) {
    const auto found = map.find(key);
    return found == map.end() ? kNone : found->second;
  }

  void add(const model::StreamEventItem& row, std::size_t k) {
    if (const auto* separator = std::get_if<model::DateSeparatorRow>(&row)) {
      days_.try_emplace(separator->day, k);
      return;
    }
    const auto& eventRow = std::get<model::StreamEventRow>(row);
    const auto flag = static_cast<std::size_t>(eventRow.isContinuation);
    const auto& event = eventRow.event;
    if (!event) {
      noEvent_[flag] = std::min(noEvent_[flag], k);
      return;
    }
    const std::string_view localId(event->localId);
    byLocalId_[flag].try_emplace(localId, k);
    if (event->id == 0) {
      localByLocalId_[flag].try_emplace(localId, k);
    } else {
      byId_[flag].try_emplace(event->id, k);
    }
  }

  // Each by continuation flag (false, true).
  std::array<std::unordered_map<std::int64_t, std::size_t>, 2> byId_;
  std::array<std::unordered_map<std::string_view, std::size_t>, 2> byLocalId_;
  std::array<std::unordered_map<std::string_view, std::size_t>, 2> localByLocalId_;
  std::array<std::size_t, 2> noEvent_{kNone, kNone};
  std::map<platform::Date, std::size_t> days_;
};

}  // namespace event_row_updates_detail

std::vector<DiffUpdate<model::StreamEventItem>> eventRowUpdates(
    const std::vector<model::StreamEventItem>& from, const std::vector<model::StreamEventItem>& to,
    const std::vector<DiffStep<model::StreamEventItem>>& steps) {
  std::vector<bool> inserted(to.size(), false);
  for (const auto& step : steps) {
    if (step.isInsert()) inserted[static_cast<std::size_t>(step.position())] = true;
  }
  const event_row_updates_detail::NewRowIndex index(to);
  std::vector<DiffUpdate<model::StreamEventItem>> updates;
  for (const auto& old : from) {
    const std::size_t k = index.firstEqual(old);
    if (k == event_row_updates_detail::kNone || inserted[k]) continue;
    if (isUpdated(to[k], old)) updates.push_back({static_cast<std::int64_t>(k), to[k]});
  }
  return updates;
}

}  // namespace halvoran::uikit
