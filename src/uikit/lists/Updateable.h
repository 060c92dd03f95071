#pragma once

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <vector>

#include "model/Encounter.h"
#include "model/StreamEvent.h"
#include "uikit/lists/DiffStep.h"

namespace halvoran::uikit {

// Rows that can show new content while they stay the same row specialise this with
// `static bool isUpdated(const T& item, const T& from)`: asked of a new item with the equal old
// one.
template <class T>
struct UpdateableTraits;

template <class T>
concept Updateable = std::equality_comparable<T> && requires(const T& item, const T& from) {
  { UpdateableTraits<T>::isUpdated(item, from) } -> std::same_as<bool>;
};

template <Updateable T>
bool isUpdated(const T& item, const T& from) {
  return UpdateableTraits<T>::isUpdated(item, from);
}

// An event row is updated when its event's creation date moved (the service's copy of a message
// sent from here); a date separator never is.
template <>
struct UpdateableTraits<model::StreamEventItem> {
  static bool isUpdated(const model::StreamEventItem& item, const model::StreamEventItem& from);
};

// Nothing asks an encounter; it never reports new content.
template <>
struct UpdateableTraits<model::Encounter> {
  static bool isUpdated(const model::Encounter&, const model::Encounter&) { return false; }
};

// A row of the new list, at `idx`, that stays but shows new content.
template <Updateable T>
struct DiffUpdate {
  std::int64_t idx = 0;
  T value;
  friend bool operator==(const DiffUpdate&, const DiffUpdate&) = default;
};

// The updates between two lists given the steps of diff(from, to): for each old item in order,
// the first new position holding an equal item, unless that position is an insertion, when the
// new item there reports itself updated from the old one.
template <Updateable T>
std::vector<DiffUpdate<T>> diffUpdates(const std::vector<T>& from, const std::vector<T>& to,
                                       const std::vector<DiffStep<T>>& steps) {
  std::vector<bool> inserted(to.size(), false);
  for (const DiffStep<T>& step : steps) {
    if (step.isInsert()) inserted[static_cast<std::size_t>(step.position())] = true;
  }
  std::vector<DiffUpdate<T>> updates;
  for (const T& old : from) {
    const auto found = std::find(to.begin(), to.end(), old);
    if (found == to.end()) continue;
    const auto k = static_cast<std::size_t>(found - to.begin());
    if (!inserted[k] && isUpdated(*found, old)) {
      updates.push_back({static_cast<std::int64_t>(k), *found});
    }
  }
  return updates;
}

}  // namespace halvoran::uikit
