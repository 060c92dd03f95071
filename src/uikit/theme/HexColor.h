#pragma once

#include <string_view>

#include "platform/ui/values/Color.h"

namespace halvoran::uikit {

// An opaque colour from "#RRGGBB" or "RRGGBB". The six characters are read the way a text scanner
// reads a hexadecimal number: leading white space skipped, an optional "0x", then as many digits
// (either case) as follow; what cannot be read counts as 0, so "12G456" is 0x12 and "zzzzzz" black.
// A text that is not six characters after the "#" gives black (with a debug line).
ui::Color colorFromHexString(std::string_view text);

// The colour, resolved against the current traits, with its brightness multiplied by `factor` (not
// clamped, so components may go past 1); the colour itself when its components cannot be read.
ui::Color adjustedBrightness(const ui::Color& color, float factor);

}  // namespace halvoran::uikit
