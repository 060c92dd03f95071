#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace halvoran::ui {

// Decodes one code point of UTF-8 at `pos` and advances `pos`; malformed bytes read as U+FFFD,
// one byte at a time, so that every input makes progress.
char32_t decodeUtf8(std::string_view text, std::size_t& pos);

std::size_t utf16Length(char32_t codePoint);
std::size_t utf16Length(std::string_view utf8);

// The UTF-8 byte offset of UTF-16 offset `offset16`; nothing when it is past the end or falls
// inside a surrogate pair.
std::optional<std::size_t> utf8Offset(std::string_view utf8, std::size_t offset16);

}  // namespace halvoran::ui

namespace halvoran::ui {

// `text` with the UTF-16 range `range` replaced by `replacement`; nothing when the range runs past
// the end or cuts a surrogate pair, since no UTF-8 text could hold the result.
std::optional<std::string> replacingUtf16Range(std::string_view text, std::size_t location,
                                               std::size_t length, std::string_view replacement);

}  // namespace halvoran::ui
