/*
 * Maps rows of the event stream to cell kinds and height-cache keys, and keeps cached row heights.
 * Date separators get their own cell, no key and slot 0. Event rows are keyed by localId plus a
 * continuation suffix. RowHeightCache counts its keys per 12-bit slot of the localId, so a lookup
 * can be answered with "none" without building a string when that slot holds no keys. put, erase
 * and the eviction list returned by the recently-used store must all go through count so that
 * these counts stay equal to the kept keys.
 */
#include "conversation/eventtable/EventRows.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace halvoran::conversation {
namespace event_rows_detail {

bool showsAsNote(const model::StreamEvent& event) {
  using Type = model::StreamEventType;
  // Progress notes always take the note cell. Encounter and universal events take it only with a
  // non-empty headline or action metadata. Every other type, and any value outside the enum, takes
  // a message cell.
  switch (event.type) {
    case Type::progressNote:
      return true;
    case Type::encounter:
    case Type::universal:
      return (event.headline && !event.headline->empty()) ||
             std::holds_alternative<model::ActionContent>(event.metadata);
    case Type::unknown:
    case Type::message:
    case Type::assessmentResult:
    case Type::automatedMessage:
    case Type::preEncounterAlert:
      return false;
  }
  return false;
}

// The endings of a row's key: the continuation flag false, then true.
constexpr std::array<std::string_view, 2> kKeySuffixes{"+first", "+continued"};

// The key of `row` written over `key`, whose storage is reused; false, leaving `key` as it was,
// for a date separator.
bool writeRowCacheKey(const model::StreamEventItem& row, std::string& key) {
  const auto* eventRow = std::get_if<model::StreamEventRow>(&row);
  if (eventRow == nullptr || !eventRow->event) return false;
  // assign and append overwrite the existing storage, so the key buffer reused by find keeps its
  // capacity. For example, localId "e7" as a continuation gives "e7+continued".
  key.assign(eventRow->event->localId).append(kKeySuffixes[eventRow->isContinuation ? 1 : 0]);
  return true;
}

}  // namespace event_rows_detail

std::string_view reuseIdentifier(const model::StreamEventItem& row) {
  const auto* eventRow = std::get_if<model::StreamEventRow>(&row);
  // An event row whose event is missing still gets the message cell, but writeRowCacheKey gives it
  // no key.
  if (eventRow == nullptr) return kDateSeparatorCellIdentifier;
  if (eventRow->event && event_rows_detail::showsAsNote(*eventRow->event)) {
    return kNoteEventCellIdentifier;
  }
  return kMessageEventCellIdentifier;
}

std::optional<std::string> rowCacheKey(const model::StreamEventItem& row) {
  std::string key;
  if (!event_rows_detail::writeRowCacheKey(row, key)) return std::nullopt;
  return key;
}

RowHeightCache::Slot RowHeightCache::slotOf(const model::StreamEventItem& row) {
  const auto* eventRow = std::get_if<model::StreamEventRow>(&row);
  // Rows with no event share slot 0. find then builds no key for them, because writeRowCacheKey
  // refuses them.
  if (eventRow == nullptr || !eventRow->event) return 0;
  return slot(eventRow->event->localId);
}

const ui::CGFloat* RowHeightCache::find(const model::StreamEventItem& row, Slot slot) {
  // When the slot's count is 0, no key in the cache can belong to this row, so nullptr is returned
  // without building a string. Otherwise the key is written into rowKey_ and looked up.
  if (keysBySlot_[slot] == 0 || !event_rows_detail::writeRowCacheKey(row, rowKey_)) return nullptr;
  return heights_.find(rowKey_);
}

void RowHeightCache::put(const std::string& key, ui::CGFloat height) {
  // Only a new key is counted in, so putting the same key twice does not inflate its slot. Each
  // entry evicted to stay within the limit is counted out.
  if (!heights_.contains(key)) count(key, true);
  for (const auto& dropped : heights_.put(key, height, 1)) count(dropped.first, false);
}

void RowHeightCache::erase(const std::string& key) {
  // Only keys that are actually present are counted out, which keeps the counts from going below
  // the kept keys.
  if (!heights_.contains(key)) return;
  count(key, false);
  heights_.erase(key);
}

RowHeightCache::Slot RowHeightCache::slot(std::string_view localId) {
  std::uint64_t tail = 0;
  // Up to the last eight bytes of the localId are copied into tail; a shorter id leaves the high
  // bytes zero, and an empty id copies nothing.
  const std::size_t length = std::min<std::size_t>(sizeof tail, localId.size());
  if (length > 0) std::memcpy(&tail, localId.data() + localId.size() - length, length);
  // For 4096 slots, countr_zero gives 12, so the shift is 52 and the top 12 bits of the product
  // give a slot from 0 to 4095.
  constexpr int kShift = 64 - std::countr_zero(kSlots);
  return static_cast<Slot>(((tail ^ localId.size()) * 0x9E3779B97F4A7C15ULL) >> kShift);
}

void RowHeightCache::count(std::string_view key, bool in) {
  // The suffix is stripped off to recover the localId, so a key is counted in the same slot that
  // slotOf gives its row. A key with neither suffix is left uncounted.
  for (const std::string_view suffix : event_rows_detail::kKeySuffixes) {
    if (key.ends_with(suffix)) {
      auto& keys = keysBySlot_[slot(key.substr(0, key.size() - suffix.size()))];
      keys = in ? keys + 1 : keys - 1;
      return;
    }
  }
}

}  // namespace halvoran::conversation
