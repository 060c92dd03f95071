#include "forms/model/FormTextScan.h"

#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <cstdint>

namespace halvoran::forms {
namespace form_text_scan_detail {

// Where a regular expression's "." stops: line feed to carriage return, next line, and the line
// and paragraph separators.
bool endsLine(char16_t c) {
  return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029;
}

}  // namespace form_text_scan_detail

std::optional<std::string> firstParenthesised(std::string_view text) {
  // One pass: the earliest "(" of the current line pairs with the first ")" after it, which is
  // the lazy match the expression finds first, without its backtracking over every "(".
  const auto input = icu::UnicodeString::fromUTF8(
      icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  std::optional<int32_t> open;
  for (int32_t i = 0; i < input.length(); ++i) {
    const char16_t c = input.charAt(i);
    if (c == u'(' && !open) {
      open = i + 1;
    } else if (c == u')' && open) {
      std::string out;
      input.tempSubString(*open, i - *open).toUTF8String(out);
      return out;
    } else if (form_text_scan_detail::endsLine(c)) {
      open.reset();
    }
  }
  return std::nullopt;
}

std::string withoutTrailingWhiteSpace(const std::string& text) {
  // Back from the end over white space as "\s" knows it; matching "\s+$" from the front would
  // try every blank of a long inner run against the end.
  const auto input = icu::UnicodeString::fromUTF8(text);
  int32_t end = input.length();
  while (end > 0) {
    const int32_t before = input.moveIndex32(end, -1);
    if (!u_isUWhiteSpace(input.char32At(before))) break;
    end = before;
  }
  std::string out;
  input.tempSubString(0, end).toUTF8String(out);
  return out;
}

}  // namespace halvoran::forms
