#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/graphics/Bitmap.h"

namespace halvoran::platform {

// One polyline to paint: points in pixels, a line width in pixels, a straight-alpha RGBA colour.
struct RasterStroke {
  struct Point {
    double x = 0;
    double y = 0;
  };
  std::vector<Point> points;
  double width = 1;
  std::array<std::uint8_t, 4> rgba{0, 0, 0, 255};
};

// The largest side of a rasterised picture, in pixels.
inline constexpr int kMaxRasterSide = 16384;

// Paints the strokes, in order, over a transparent `width` × `height` picture: each stroke covers
// every pixel whose centre lies within half its width of the polyline (round caps and joins; a
// single point is a dot), without anti-aliasing, and is laid over what is there once, however
// often it crosses itself. Nothing for a size that is not positive or exceeds kMaxRasterSide.
std::optional<Bitmap> rasterizeStrokes(std::span<const RasterStroke> strokes, int width, int height,
                                       double scale = 1.0);

}  // namespace halvoran::platform
