#include "uikit/lists/EventRowUpdates.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

namespace halvoran::uikit {
namespace event_row_updates_detail {

constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();

// The first new position of each service id with a continuation flag: open addressing over a
// power-of-two table at most two thirds full, so a long list costs no allocation per row.
class FirstById {
 public:
  explicit FirstById(std::size_t count) {
    std::size_t capacity = 16;
    while (capacity < count + count / 2) capacity *= 2;
    slots_.resize(capacity);
    shift_ = 64 - static_cast<unsigned>(std::countr_zero(capacity));
  }

  // Keeps the first position given for a key.
  void add(std::int64_t id, bool continuation, std::size_t position) {
    Slot& slot = slots_[slotOf(id, continuation)];
    if (slot.position == kNone) slot = {id, continuation, position};
  }

  std::size_t find(std::int64_t id, bool continuation) const {
    return slots_[slotOf(id, continuation)].position;
  }

 private:
  struct Slot {
    std::int64_t id = 0;
    bool continuation = false;
    std::size_t position = kNone;
  };

  // The slot holding the key, or the empty one where it would go.
  std::size_t slotOf(std::int64_t id, bool continuation) const {
    const std::uint64_t key = (static_cast<std::uint64_t>(id) << 1) | (continuation ? 1U : 0U);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = (key * 0x9E3779B97F4A7C15ULL) >> shift_;; at = (at + 1) & mask) {
      const Slot& slot = slots_[at];
      if (slot.position == kNone || (slot.id == id && slot.continuation == continuation)) {
        return at;
      }
    }
  }

  std::vector<Slot> slots_;
  unsigned shift_ = 0;
};

// The first position of each identity among the new rows. Event rows are equal when their
// continuation flags agree and their events are equal: by service id when both have one, else by
// localId. So an old event with an id meets new events of that id and new local events (id 0) of
// its localId; an old local event meets every new event of its localId. Keys point into the rows,
// which outlive the index. The index of every new row's localId is built only when some old row
// is a local event (`byLocalId`): the usual list has none.
class NewRowIndex {
 public:
  NewRowIndex(const std::vector<model::StreamEventItem>& rows, bool byLocalId)
      : byId_(rows.size()), byLocalIdKept_(byLocalId) {
    if (byLocalIdKept_) {
      for (auto& map : byLocalId_) map.reserve(rows.size());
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
    const std::size_t byId = byId_.find(event->id, eventRow.isContinuation);
    if (localByLocalId_[flag].empty()) return byId;
    return std::min(byId, find(localByLocalId_[flag], std::string_view(event->localId)));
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
    if (byLocalIdKept_) byLocalId_[flag].try_emplace(localId, k);
    if (event->id == 0) {
      localByLocalId_[flag].try_emplace(localId, k);
    } else {
      byId_.add(event->id, eventRow.isContinuation, k);
    }
  }

  FirstById byId_;
  bool byLocalIdKept_;
  // Each by continuation flag (false, true).
  std::array<std::unordered_map<std::string_view, std::size_t>, 2> byLocalId_;
  std::array<std::unordered_map<std::string_view, std::size_t>, 2> localByLocalId_;
  std::array<std::size_t, 2> noEvent_{kNone, kNone};
  std::map<platform::Date, std::size_t> days_;
};

// Whether any of `rows` shows a local event (one the service has not numbered yet).
bool holdsLocalEvents(const std::vector<model::StreamEventItem>& rows) {
  return std::any_of(rows.begin(), rows.end(), [](const model::StreamEventItem& row) {
    const auto* eventRow = std::get_if<model::StreamEventRow>(&row);
    return eventRow != nullptr && eventRow->event && eventRow->event->id == 0;
  });
}

}  // namespace event_row_updates_detail

std::vector<DiffUpdate<model::StreamEventItem>> eventRowUpdates(
    const std::vector<model::StreamEventItem>& from, const std::vector<model::StreamEventItem>& to,
    const std::vector<DiffStep<model::StreamEventItem>>& steps) {
  std::vector<bool> inserted(to.size(), false);
  for (const auto& step : steps) {
    if (step.isInsert()) inserted[static_cast<std::size_t>(step.position())] = true;
  }
  const event_row_updates_detail::NewRowIndex index(
      to, event_row_updates_detail::holdsLocalEvents(from));
  std::vector<DiffUpdate<model::StreamEventItem>> updates;
  for (const auto& old : from) {
    const std::size_t k = index.firstEqual(old);
    if (k == event_row_updates_detail::kNone || inserted[k]) continue;
    if (isUpdated(to[k], old)) updates.push_back({static_cast<std::int64_t>(k), to[k]});
  }
  return updates;
}

}  // namespace halvoran::uikit
