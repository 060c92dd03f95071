#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/graphics/Bitmap.h"

namespace halvoran::platform {

// The image as a baseline JPEG; `quality` from 0.0 to 1.0. Alpha is dropped. None for an invalid
// bitmap or when the encoder fails.
std::optional<std::vector<std::uint8_t>> jpegRepresentation(const Bitmap& image, double quality);

// The image as an 8-bit RGBA PNG. None for an invalid bitmap or when the encoder fails.
std::optional<std::vector<std::uint8_t>> pngRepresentation(const Bitmap& image);

}  // namespace halvoran::platform
