#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace halvoran::core {

// The line-by-line difference of two debug texts: each, with a final line break added, is split at
// line breaks, and the two are walked in
// step for as many pieces as the shorter has; equal pieces appear once, changed ones as
// "- old" / "+ new". Pieces beyond the shorter text are left out.
std::string stateDifferenceText(std::string_view oldText, std::string_view newText);

// Milliseconds with exactly three fraction digits and "," grouping ("1,234.500"), or "unknown"
// when the value cannot be rendered.
std::string reduceTimeText(double milliseconds);

}  // namespace halvoran::core
