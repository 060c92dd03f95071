#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace halvoran::meeting {

// The texts of an enumeration whose raw values run from 0 without gaps, one text per value.
template <class E, std::size_t N>
struct RawValueTable {
  std::array<std::string_view, N> texts;
  // The text of values out of range (a client's later addition, or a bad cast).
  E fallback;

  std::optional<E> fromRaw(int raw) const {
    if (raw < 0 || raw >= static_cast<int>(N)) return std::nullopt;
    return static_cast<E>(raw);
  }

  std::string_view text(E value) const {
    const auto known = fromRaw(static_cast<int>(value)).value_or(fallback);
    return texts[static_cast<std::size_t>(known)];
  }
};

}  // namespace halvoran::meeting
