#pragma once

#include <cassert>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ui/values/Geometry.h"
#include "uikit/lists/ListDiff.h"

namespace halvoran::uikit {

// The rows of a sectioned list: each row a model and the reuse identifier of the cell that shows
// it. A list changes only by replacing a whole section; sections are never removed, and sections
// below the highest one may stay empty. A list whose identifiers are a few constants may hold them
// as `std::string_view`s of those constants (static storage), so that a long list's rows own no
// text of their own. Main thread only.
template <std::equality_comparable T, class Identifier = std::string>
class DataSource {
 public:
  using Row = std::pair<T, Identifier>;
  using Section = std::vector<Row>;

  const std::vector<Section>& items() const { return items_; }

  // Replaces section `section` by `rows`, adding empty sections up to it, and answers the steps
  // from the old models to the new ones; identifiers take no part, yet a change of identifier
  // alone is stored. A negative section changes nothing.
  std::vector<DiffStep<T>> update(std::int64_t section, Section rows) {
    assert(section >= 0 && "sections are numbered from 0");
    if (section < 0) return {};
    Section& old = grownTo(section);
    auto steps = detail::diffBy<T>(
        old.size(), rows.size(), [&](std::size_t i) -> const T& { return old[i].first; },
        [&](std::size_t j) -> const T& { return rows[j].first; });
    old = std::move(rows);
    return steps;
  }

  // Replaces section `section` by `rows`, adding empty sections up to it, without working out the
  // steps: for lists that reload whole (a page appended to a long list costs no comparison of its
  // rows). A negative section changes nothing.
  void replace(std::int64_t section, Section rows) {
    assert(section >= 0 && "sections are numbered from 0");
    if (section < 0) return;
    grownTo(section) = std::move(rows);
  }

  // The row at the index path, or null outside the stored rows. Valid until the next update.
  const Row* item(const ui::IndexPath& indexPath) const {
    const auto rows = this->rows(static_cast<std::int64_t>(indexPath.section));
    if (!rows || indexPath.row >= rows->size()) return nullptr;
    return &(*rows)[indexPath.row];
  }

  // A section's rows (empty for an empty section), or nothing when it does not exist. Valid until
  // the next update.
  std::optional<std::span<const Row>> rows(std::int64_t section) const {
    if (section < 0 || static_cast<std::size_t>(section) >= items_.size()) return std::nullopt;
    return std::span<const Row>(items_[static_cast<std::size_t>(section)]);
  }

  // A section's models in row order, or nothing when it does not exist.
  std::optional<std::vector<T>> items(std::int64_t section) const {
    const auto rows = this->rows(section);
    if (!rows) return std::nullopt;
    std::vector<T> models;
    models.reserve(rows->size());
    for (const Row& row : *rows) models.push_back(row.first);
    return models;
  }

 private:
  // Section `section` (not negative), after adding empty sections up to it.
  Section& grownTo(std::int64_t section) {
    const auto s = static_cast<std::size_t>(section);
    if (items_.size() <= s) items_.resize(s + 1);
    return items_[s];
  }

  std::vector<Section> items_;
};

}  // namespace halvoran::uikit
