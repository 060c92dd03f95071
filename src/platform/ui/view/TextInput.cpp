/*
 * Keeps an input's text and caret in UTF-16 units and raises a revision count on each change to
 * the text.
 */
#include "platform/ui/view/TextInput.h"

#include <algorithm>

#include "platform/ui/values/Utf16.h"

namespace halvoran::ui {

void TextStorage::setText(std::string text) {
  ++revision_;
  text_ = std::move(text);
  attributed_.reset();
  selection_ = {length16(), 0};
}

void TextStorage::setAttributedText(std::optional<AttributedString> text) {
  ++revision_;
  // Null attributed text empties the plain text too.
  text_ = text ? text->string() : std::string();
  attributed_ = std::move(text);
  selection_ = {length16(), 0};
}

std::size_t TextStorage::length16() const {
  return utf16Length(text_);
}

void TextStorage::setSelectedRange(Range16 range) {
  const std::size_t n = length16();
  const std::size_t location = std::min(range.location, n);
  // For text of length 5, {3, 10} becomes {3, 2} and {9, 1} becomes {5, 0}.
  selection_ = {location, std::min(range.length, n - location)};
}

bool TextStorage::apply(Range16 range, const std::string& replacement) {
  auto changed = replacingUtf16Range(text_, range.location, range.length, replacement);
  // A rejected range leaves the text, the revision and the caret untouched.
  if (!changed) return false;
  ++revision_;
  text_ = std::move(*changed);
  attributed_.reset();
  selection_ = {range.location + utf16Length(replacement), 0};
  return true;
}

}  // namespace halvoran::ui
