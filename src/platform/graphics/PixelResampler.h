#pragma once

#include <cstdint>
#include <vector>

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/ImageOrientation.h"

namespace halvoran::platform {

// A run of `count` canvas pixels from `first` on one axis that a drawing covers by the same
// part, from 0 to 1.
struct CoverageRun {
  int first = 0;
  int count = 0;
  double coverage = 1;
};

// How a picture lands on a canvas: the picture's upright pixel coordinate on each axis is the
// canvas's pixel coordinate times `step` plus `offset` (both measured at pixel edges, so pixel
// centres map to pixel centres), and only the runs of `columns` by `rows` are painted, each pixel
// weighted by the product of its two coverages.
struct Resampling {
  double stepX = 1;
  double stepY = 1;
  double offsetX = 0;
  double offsetY = 0;
  std::vector<CoverageRun> columns;
  std::vector<CoverageRun> rows;
};

// Paints `picture` (straight alpha), stood upright by `orientation`, source-over onto `canvas`
// (premultiplied RGBA, `width` x `height` pixels) with bilinear resampling, edges clamped, and
// the SIMD paths of the system's rasteriser. `blank` says the canvas is still all transparent,
// where source-over is a plain copy. False, painting nothing, when the rasteriser cannot take
// the picture.
bool resampleOver(std::vector<std::uint8_t>& canvas, int width, int height, const Bitmap& picture,
                  ImageOrientation orientation, const Resampling& resampling, bool blank);

}  // namespace halvoran::platform
