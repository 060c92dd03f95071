#pragma once

#include <optional>
#include <string_view>

#include "platform/ui/values/AttributedString.h"
#include "platform/ui/values/Color.h"

namespace halvoran::uikit {

// The code point a glyph's raw text names, read case-blind as a signed base-16 number; nothing for
// an empty text, a malformed number, a negative one, or one that is no Unicode scalar value.
std::optional<char32_t> iconCodePoint(std::string_view rawValue);

// One character of the icon font for a glyph's raw text at `size` in `color`; the text "?" without
// attributes when the code point cannot be read.
ui::AttributedString iconGlyphString(const ui::Color& color, std::string_view rawValue,
                                     ui::CGFloat size);

}  // namespace halvoran::uikit
