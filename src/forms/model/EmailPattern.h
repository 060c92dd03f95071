#pragma once

#include <string_view>

namespace halvoran::forms {

// Whether the whole text reads as an e-mail address: ASCII letters, digits and ' ! ? # $ & * / ^ `
// { } | = . _ % + - before a single "@", then letters, digits, dots and hyphens, then a dot and 2
// to 63 letters at the end. Letter case and blanks count as typed; nothing is trimmed. The forms
// that collect an address all ask this one function. Safe from any thread.
bool matchesEmailPattern(std::string_view text);

}  // namespace halvoran::forms
