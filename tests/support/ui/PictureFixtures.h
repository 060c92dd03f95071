#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/graphics/Bitmap.h"
#include "support/Layers.h"

namespace halvoran::test_support {

using Bytes = std::vector<std::uint8_t>;

// `width` x `height` opaque pixels whose colour runs with x and y.
platform::Bitmap gradient(int width, int height);
// A small PNG whose header claims `width` x `height` (its checksum made to match), so that a
// decoder sees a picture that size and finds its pixels missing.
Bytes pngClaiming(std::uint32_t width, std::uint32_t height);
// A small JPEG whose frame header claims `width` x `height`.
Bytes jpegClaiming(std::uint16_t width, std::uint16_t height);

// What a PNG file says before its pixels: the types of its chunks before the first image data, in
// order, an sRGB chunk with its rendering intent ("sRGB 0" for perceptual). Nothing for no PNG.
std::vector<std::string> pngPreamble(const Bytes& png);

}  // namespace halvoran::test_support
