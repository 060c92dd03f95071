#pragma once

#include <concepts>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/texts/TextEnumeration.h"

namespace halvoran::texts {

// A value for a placeholder, held as the text that is put in.
class TextValue {
 public:
  TextValue(std::string_view text) : text_(text) {}    // NOLINT: values read as plain arguments
  TextValue(const std::string& text) : text_(text) {}  // NOLINT
  TextValue(const char* text) : text_(text) {}         // NOLINT
  template <std::integral Number>
  TextValue(Number number) : text_(std::to_string(number)) {}  // NOLINT

  const std::string& text() const noexcept { return text_; }

 private:
  std::string text_;
};

// One placeholder of a text: the value it takes (1 for the first) and what kind of value.
struct Placeholder {
  enum class Kind { text, number };
  std::size_t argument = 0;
  Kind kind = Kind::text;

  friend auto operator<=>(const Placeholder&, const Placeholder&) = default;
};

// The placeholders a text uses, each once, ordered by argument: "%@" takes a text, "%d" / "%i" /
// "%u" (also with "l", "ll" or "h") a whole number; "%2$@" names its argument, an unnumbered one
// takes the next; "%%" is a percent sign. Nothing when the text holds any other directive.
std::optional<std::vector<Placeholder>> placeholdersOf(std::string_view text);

// `format` with its placeholders replaced by `values`, in one pass: a value is put in as it is and
// never read as a format, so a value holding "%@" or "%n" shows those characters. A placeholder
// without a value is left empty; a directive that is not a placeholder stays as written.
std::string fillPlaceholders(std::string_view format, std::span<const TextValue> values);

// The text of `key` filled with `values`: the table's text when its placeholders are those of
// `englishFormat`, else `englishFormat` (a translation that takes other values would show the
// wrong ones or none; a warning names the key).
std::string localizedFormat(const platform::TextKey& key, std::span<const TextValue> values);

template <TextKeyEnumeration E>
std::string localizedFormat(E textCase, std::string_view englishFormat,
                            std::initializer_list<TextValue> values,
                            [[maybe_unused]] std::string_view comment = {}) {
  return localizedFormat(textKey(textCase, englishFormat),
                         std::span<const TextValue>(values.begin(), values.size()));
}

}  // namespace halvoran::texts
