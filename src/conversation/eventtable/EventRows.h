#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/images/RecentlyUsed.h"
#include "model/StreamEvent.h"
#include "platform/ui/values/Geometry.h"

namespace halvoran::conversation {

inline constexpr std::string_view kMessageEventCellIdentifier = "MessageEventCell";
inline constexpr std::string_view kNoteEventCellIdentifier = "NoteEventCell";
inline constexpr std::string_view kDateSeparatorCellIdentifier = "DateSeparatorCell";

// The reuse identifier of the cell that shows `row`: notes, and encounter or universal events with
// a headline or an action, take a note cell; every other event a message cell.
std::string_view reuseIdentifier(const model::StreamEventItem& row);

// The key a row's cell carries and its height is cached under: the event's localId with the
// continuation flag, which changes how tall the row is (a continuation hides its header). Nothing
// for a date separator.
std::optional<std::string> rowCacheKey(const model::StreamEventItem& row);

// Row heights by row cache key, the most recently used kept within a limit (each costs one). The
// table asks for every row's height on each reload, so a row is looked up without building its
// key unless a kept key may carry its event's localId: the cache counts its keys by a small hash
// of that localId.
class RowHeightCache {
 public:
  explicit RowHeightCache(std::uintmax_t limit) : heights_(limit) {}

  // Where a row's key is counted (slotOf), worked out once per row while the row is built, so that
  // a reload asks the cache without reading the event again.
  using Slot = std::uint16_t;
  static Slot slotOf(const model::StreamEventItem& row);

  // The height kept under `key`, or for `row`'s key (whose slot is `slot`); now the most recently
  // used.
  const ui::CGFloat* find(const std::string& key) { return heights_.find(key); }
  const ui::CGFloat* find(const model::StreamEventItem& row) { return find(row, slotOf(row)); }
  const ui::CGFloat* find(const model::StreamEventItem& row, Slot slot);
  bool contains(const std::string& key) const { return heights_.contains(key); }
  // Keeps `height` under `key`, dropping the least recently used heights beyond the limit.
  void put(const std::string& key, ui::CGFloat height);
  void erase(const std::string& key);
  std::size_t size() const { return heights_.size(); }

 private:
  static constexpr std::size_t kSlots = 4096;  // a power of two
  // The slot of a localId: its length and last eight bytes, mixed.
  static Slot slot(std::string_view localId);
  // Counts `key` in or out of its localId's slot; a key that no row has is not counted.
  void count(std::string_view key, bool in);

  core::RecentlyUsed<ui::CGFloat> heights_;
  std::array<std::uint32_t, kSlots> keysBySlot_{};
  // The key of the row last looked up, kept for its storage.
  std::string rowKey_;
};

}  // namespace halvoran::conversation
