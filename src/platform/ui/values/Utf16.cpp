/*
 * Maps between UTF-8 byte offsets and UTF-16 unit offsets by decoding one code point at a time.
 * replacingUtf16Range turns both ends of a UTF-16 range into byte offsets through utf8Offset and
 * splices the replacement between them.
 */
#include "platform/ui/values/Utf16.h"

namespace halvoran::ui {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// The sequence length comes from the lead byte's high bits: 0xxxxxxx gives 1, 110xxxxx gives 2,
// 1110xxxx gives 3 and 11110xxx gives 4. A continuation byte or any other lead gives 0, which
// decodeUtf8 reads as malformed.
std::size_t sequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead >> 5) == 0x6) return 2;
  if ((lead >> 4) == 0xE) return 3;
  if ((lead >> 3) == 0x1E) return 4;
  return 0;
}

}  // namespace

// `pos` must be below text.size(), because the lead byte is read before any check.
char32_t decodeUtf8(std::string_view text, std::size_t& pos) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  const std::size_t len = sequenceLength(lead);
  if (len == 0 || pos + len > text.size()) {
    ++pos;
    return kReplacement;
  }
  // Keeps the lead's payload bits. For 0xC3, len is 2, and 0x7F >> 2 = 0x1F leaves 3; a following
  // 0xA9 then makes (3 << 6) | 0x29 = 0xE9.
  char32_t cp = len == 1 ? lead : lead & (0x7F >> len);
  for (std::size_t i = 1; i < len; ++i) {
    const auto c = static_cast<unsigned char>(text[pos + i]);
    if ((c & 0xC0) != 0x80) {
      ++pos;
      return kReplacement;
    }
    cp = (cp << 6) | (c & 0x3F);
  }
  pos += len;
  return cp;
}

std::size_t utf16Length(char32_t codePoint) {
  return codePoint >= 0x10000 ? 2 : 1;
}

std::size_t utf16Length(std::string_view utf8) {
  std::size_t n = 0;
  for (std::size_t pos = 0; pos < utf8.size();) n += utf16Length(decodeUtf8(utf8, pos));
  return n;
}

std::optional<std::size_t> utf8Offset(std::string_view utf8, std::size_t offset16) {
  std::size_t units = 0;
  std::size_t pos = 0;
  while (units < offset16 && pos < utf8.size()) units += utf16Length(decodeUtf8(utf8, pos));
  // A four-byte character adds 2 at once, so an offset of 1 before it stops at 2 and gives
  // nothing. An offset past the text also stops short and gives nothing.
  if (units != offset16) return std::nullopt;
  return pos;
}

}  // namespace halvoran::ui

namespace halvoran::ui {

std::optional<std::string> replacingUtf16Range(std::string_view text, std::size_t location,
                                               std::size_t length, std::string_view replacement) {
  const auto begin = utf8Offset(text, location);
  const auto end = utf8Offset(text, location + length);
  if (!begin || !end) return std::nullopt;
  std::string result(text.substr(0, *begin));
  result.append(replacement);
  result.append(text.substr(*end));
  return result;
}

}  // namespace halvoran::ui
