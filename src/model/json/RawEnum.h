#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <utility>

namespace halvoran::model::json {

// Enumerations that the service sends as text declare their one table of raw texts by
// specialising RawValues:
//   template <> struct RawValues<UserType> {
//     static constexpr std::array table{std::pair{UserType::patient, std::string_view("Patient")},
//     ...};
//   };
// The table is used both ways: reading (fromRaw) and writing (rawValue).
template <class E>
struct RawValues;

template <class E>
concept RawEnum = requires {
  RawValues<E>::table;
};

// The case whose raw text is `text`; absent for any other text (matching is exact).
template <RawEnum E>
constexpr std::optional<E> fromRaw(std::string_view text) {
  for (const auto& [value, raw] : RawValues<E>::table) {
    if (raw == text) return value;
  }
  return std::nullopt;
}

template <RawEnum E>
constexpr std::string_view rawValue(E value) {
  for (const auto& [candidate, raw] : RawValues<E>::table) {
    if (candidate == value) return raw;
  }
  return {};
}

}  // namespace halvoran::model::json
