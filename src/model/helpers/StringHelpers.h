#pragma once

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// Text operations shared by the records and screens, and offered to the host. Texts are UTF-8;
// character counts and positions are user-perceived characters (grapheme clusters), except in
// rangeFromNSRange, which takes UTF-16 code units.
namespace halvoran::model {

// Without leading and trailing Unicode white space (newlines included).
std::string strip(std::string_view text);
// Not empty; a text of spaces is present.
bool isPresent(std::string_view text);
// Every character upper-cased by the full Unicode mapping ("straße" -> "STRASSE"), the same in
// every language: the device's is not consulted. Invalid UTF-8 bytes become U+FFFD.
std::string uppercased(std::string_view text);
// The first character upper-cased, the rest unchanged.
std::string capitalizingFirstLetter(std::string_view text);
// Each word's first letter upper-cased and its other letters lower-cased ("prefer NOT to say" ->
// "Prefer Not To Say"), the same in every language.
std::string capitalized(std::string_view text);
// The plain characters of the text read as an HTML document; absent when it cannot be read.
std::optional<std::string> strippingHtml(std::string_view text);
std::optional<std::string> nonEmptyValue(std::string_view text);
std::string ValueOrEmptyString(const std::optional<std::string>& text);

// A range of the text in UTF-8 byte offsets, both on character boundaries.
struct TextRange {
  std::size_t begin = 0;
  std::size_t end = 0;
  friend bool operator==(const TextRange&, const TextRange&) = default;
};
// The range that starts `location` UTF-16 units into the text and spans `length` more; absent
// when either end lies beyond the text or off a character boundary.
std::optional<TextRange> rangeFromNSRange(std::string_view text, std::size_t location,
                                          std::size_t length);

// `base` (a URL) followed by "/" and the components joined into one standardised path. Absent
// components are skipped; ".." never climbs above the base. The empty text when `base` is not a
// URL.
std::string asURLPath(std::string_view base, std::span<const std::string_view> components);
inline std::string asURLPath(std::string_view base,
                             std::initializer_list<std::string_view> components) {
  return asURLPath(base, std::span<const std::string_view>(components.begin(), components.size()));
}

// The number of user-perceived characters.
std::size_t characterCount(std::string_view text);
// The first `length` characters and `trailing` when the text is longer; otherwise the text.
std::string trunc(std::string_view text, std::size_t length, std::string_view trailing = "...");
// `offsetBy` characters from character `start`; absent when either end lies beyond the text.
std::optional<std::string> substring(std::string_view text, std::size_t start,
                                     std::size_t offsetBy);
// "(555) 123-4567" for ten digits, or eleven starting with 1; absent otherwise.
std::optional<std::string> formatAsFullPhoneNumber(std::string_view text);

}  // namespace halvoran::model
