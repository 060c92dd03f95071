#pragma once

#include <cstdint>
#include <span>

#include "platform/graphics/Bitmap.h"

namespace halvoran::platform {

// How stored pixels must be turned to stand upright, by the numbers a camera writes into a
// JPEG's Exif block (1 to 8).
enum class ImageOrientation : std::uint16_t {
  up = 1,
  upMirrored = 2,
  down = 3,
  downMirrored = 4,
  leftMirrored = 5,
  right = 6,
  rightMirrored = 7,
  left = 8,
};

// True for the four orientations that turn the picture a quarter, so that its upright width is
// its stored height.
bool swapsSides(ImageOrientation orientation);

// The orientation a JPEG's Exif block (tag 0x0112 of its first directory) gives. A file without
// such a block or tag, or with a value outside 1 to 8, is upright. A damaged block is upright too,
// and writes one log line.
ImageOrientation exifOrientation(std::span<const std::uint8_t> bytes);

// The pixels of `bitmap` moved so that the picture stands upright; every pixel keeps its value.
// An invalid bitmap comes back as it is.
Bitmap uprightBitmap(const Bitmap& bitmap, ImageOrientation orientation);

}  // namespace halvoran::platform
