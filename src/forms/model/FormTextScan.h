#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace halvoran::forms {

// The text inside the first pair of parentheses within one line of `text` (possibly empty), as
// the first match of "\((.*?)\)" has it; nothing without such a pair. Linear in the text.
std::optional<std::string> firstParenthesised(std::string_view text);

// `text` without its trailing white space (every match of "\s+$" removed); leading white space
// stays. Linear in the text.
std::string withoutTrailingWhiteSpace(const std::string& text);

}  // namespace halvoran::forms
