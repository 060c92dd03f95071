/*
 * Renders a byte token as bracketed lower-case hex digits, two per byte.
 */
#include "core/storage/HexTokenString.h"

namespace halvoran::core {

std::string hexTokenString(std::span<const std::uint8_t> token) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text = "<";
  text.reserve(2 + token.size() * 2 + token.size() / 4);
  for (std::size_t i = 0; i < token.size(); ++i) {
    // A space goes before every fourth byte after the first, so five bytes give eight digits, a
    // space, then two digits.
    if (i > 0 && i % 4 == 0) text += ' ';
    text += kDigits[token[i] >> 4];
    text += kDigits[token[i] & 0x0F];
  }
  text += '>';
  return text;
}

}  // namespace halvoran::core
