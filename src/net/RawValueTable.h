#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <utility>

namespace halvoran::net {

// An enumeration's raw texts, used both ways: case to text, and exact text back to its case.
template <class E, std::size_t N>
struct RawValueTable {
  std::array<std::pair<E, std::string_view>, N> entries;

  constexpr std::string_view text(E value) const {
    for (const auto& [e, t] : entries) {
      if (e == value) return t;
    }
    return {};
  }

  constexpr std::optional<E> value(std::string_view text) const {
    for (const auto& [e, t] : entries) {
      if (t == text) return e;
    }
    return std::nullopt;
  }
};

}  // namespace halvoran::net
