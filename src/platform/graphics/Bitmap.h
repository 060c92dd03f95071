#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace halvoran::platform {

// A decoded image: `width` x `height` pixels, four bytes each (R, G, B, A; straight alpha), rows
// top to bottom. `scale` is the number of pixels per layout point.
struct Bitmap {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
  double scale = 1.0;

  // True when the size is positive and the pixel buffer matches it.
  bool isValid() const {
    return width > 0 && height > 0 &&
           pixels.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
  }

  friend bool operator==(const Bitmap&, const Bitmap&) = default;
};

}  // namespace halvoran::platform
