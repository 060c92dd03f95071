#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/LocalizedText.h"

namespace halvoran::texts {

// A text-key enumeration: payload-less cases whose raw values are their own names, letter for
// letter. A case's text is looked up under "<enumeration>_<raw value>" in the "Localizable" table;
// the English wording is passed by the code that shows it, so one case may read differently in
// different places. Cases compare and hash as their raw values do (they are distinct).
//
// Each enumeration is declared once with HALVORAN_TEXT_ENUMERATION, which writes both the cases
// and their raw values from one list, so the two cannot drift apart.
template <class E>
struct TextEnumeration;

template <class E>
concept TextKeyEnumeration = requires {
  { TextEnumeration<E>::name } -> std::convertible_to<std::string_view>;
  TextEnumeration<E>::rawValues;
};

template <TextKeyEnumeration E>
inline constexpr std::size_t caseCount = TextEnumeration<E>::rawValues.size();

template <TextKeyEnumeration E>
constexpr std::string_view enumerationName() {
  return TextEnumeration<E>::name;
}

template <TextKeyEnumeration E>
constexpr std::string_view rawValue(E textCase) {
  return TextEnumeration<E>::rawValues[static_cast<std::size_t>(textCase)];
}

// The case whose raw value is exactly `text`; nothing for any other text.
template <TextKeyEnumeration E>
constexpr std::optional<E> fromRawValue(std::string_view text) {
  const auto& values = TextEnumeration<E>::rawValues;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (values[i] == text) return static_cast<E>(i);
  }
  return std::nullopt;
}

template <TextKeyEnumeration E>
constexpr platform::TextKey textKey(E textCase, std::string_view englishDefault = {}) {
  return {TextEnumeration<E>::name, rawValue(textCase), englishDefault};
}

// The text to show for `textCase`: the resource bundle's, else `englishDefault` exactly, returned
// unformatted. `comment` is a note for translators and changes nothing here.
template <TextKeyEnumeration E>
std::string localized(E textCase, std::string_view englishDefault,
                      [[maybe_unused]] std::string_view comment = {}) {
  return textKey(textCase, englishDefault).text();
}

}  // namespace halvoran::texts

#define HALVORAN_TEXT_CASE(caseName) caseName,
#define HALVORAN_TEXT_RAW_VALUE(caseName) std::string_view(#caseName),

// Declares `enum class Enumeration` with the cases of the X-macro `CASES`, in order, and their raw
// values. Use inside namespace halvoran::texts.
#define HALVORAN_TEXT_ENUMERATION(Enumeration, CASES)                      \
  enum class Enumeration { CASES(HALVORAN_TEXT_CASE) };                    \
  template <>                                                              \
  struct TextEnumeration<Enumeration> {                                    \
    static constexpr std::string_view name = #Enumeration;                 \
    static constexpr std::array rawValues{CASES(HALVORAN_TEXT_RAW_VALUE)}; \
  };
