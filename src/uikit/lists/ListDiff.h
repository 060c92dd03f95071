#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "uikit/lists/DiffStep.h"

namespace halvoran::uikit {

namespace detail {

// Whether old item i equals new item j, without tying the walk to an item type.
struct EqualAt {
  const void* context = nullptr;
  bool (*call)(const void* context, std::size_t oldIndex, std::size_t newIndex) = nullptr;
  bool operator()(std::size_t oldIndex, std::size_t newIndex) const {
    return call(context, oldIndex, newIndex);
  }
};

struct DiffEdit {
  bool insert = false;
  std::size_t position = 0;
};

// The edits of the longest-common-subsequence walk, in list order (see diff below).
std::vector<DiffEdit> diffEdits(std::size_t oldCount, std::size_t newCount, EqualAt equal);

// diff over lists reached by index, so callers holding items beside other data need not copy
// them out first. `oldAt(i)` and `newAt(j)` return the items.
template <class T, class OldAt, class NewAt>
std::vector<DiffStep<T>> diffBy(std::size_t oldCount, std::size_t newCount, const OldAt& oldAt,
                                const NewAt& newAt) {
  struct Lists {
    const OldAt& oldAt;
    const NewAt& newAt;
  };
  const Lists lists{oldAt, newAt};
  const EqualAt equal{&lists, [](const void* context, std::size_t i, std::size_t j) {
                        const auto& l = *static_cast<const Lists*>(context);
                        return l.oldAt(i) == l.newAt(j);
                      }};
  std::vector<DiffStep<T>> steps;
  for (const DiffEdit& edit : diffEdits(oldCount, newCount, equal)) {
    const auto position = static_cast<std::int64_t>(edit.position);
    steps.push_back(edit.insert ? DiffStep<T>::insert(position, newAt(edit.position))
                                : DiffStep<T>::delete_(position, oldAt(edit.position)));
  }
  return steps;
}

}  // namespace detail

// The steps from `from` to `to` by the items' own equality: the longest common subsequence stays,
// every other old item is deleted at its old position and every other new item inserted at its
// new position. Where several such step lists are equally short, walking back from the lists' ends
// prefers an insertion, then a deletion, then a match; so between two kept items all deletions
// come before all insertions, each in increasing position. Pure: keeps nothing between calls.
template <std::equality_comparable T>
std::vector<DiffStep<T>> diff(const std::vector<T>& from, const std::vector<T>& to) {
  return detail::diffBy<T>(
      from.size(), to.size(), [&](std::size_t i) -> const T& { return from[i]; },
      [&](std::size_t j) -> const T& { return to[j]; });
}

}  // namespace halvoran::uikit
