#pragma once

#include <cstdint>
#include <vector>

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/ImageOrientation.h"

namespace halvoran::platform {

// A rectangle in points of a pixel context, origin at the top left.
struct PixelRect {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// A colour with straight components from 0 to 1.
struct PixelColor {
  double red = 0;
  double green = 0;
  double blue = 0;
  double alpha = 1;
  friend bool operator==(const PixelColor&, const PixelColor&) = default;
};

// An RGBA canvas of a size in points at a scale (pixels per point), as the platform's image
// contexts draw: every operation paints source-over, weighted by how much of each pixel it covers,
// inside the clip in force. An opaque canvas starts black and stays opaque; any other starts
// transparent. A canvas of more than kMaxCanvasPixels pixels (or of no pixels) is not made:
// isValid() is false, drawing does nothing and bitmap() is invalid.
class PixelContext {
 public:
  static constexpr long long kMaxCanvasPixels = 4096LL * 4096;

  PixelContext(double width, double height, double scale, bool opaque);

  bool isValid() const { return width_ > 0 && height_ > 0; }
  int pixelWidth() const { return width_; }
  int pixelHeight() const { return height_; }
  double scale() const { return scale_; }

  void fill(const PixelRect& rect, const PixelColor& color);
  // `bitmap`, stood upright by `orientation`, stretched over `rect` with bilinear resampling
  // (edges clamped). An invalid bitmap draws nothing.
  void draw(const Bitmap& bitmap, const PixelRect& rect,
            ImageOrientation orientation = ImageOrientation::up);
  // Narrows the clip to a rectangle with round corners of `radius` (at most half the shorter
  // side); pixels on the curve are partly covered.
  void clipToRoundedRect(const PixelRect& rect, double radius);

  // The canvas with straight alpha, at the context's scale.
  Bitmap bitmap() const;
  // The same, taking the canvas's own pixels instead of copying them; the context is left
  // without pixels.
  Bitmap takeBitmap();

 private:
  // The part of pixel (px, py) that `rect` covers, from 0 to 1.
  double coverage(const PixelRect& rect, int px, int py) const;
  // Paints premultiplied `source` (0 to 255) over pixel `index` with `weight` and the clip.
  void blend(std::size_t index, const double source[4], double weight);
  // draw() one pixel at a time, for clipped canvases and small pictures.
  void drawExactly(const Bitmap& upright, const PixelRect& rect);

  int width_ = 0;
  int height_ = 0;
  double scale_ = 1;
  bool opaque_ = false;
  // True while nothing has been painted on a canvas that started transparent.
  bool blank_ = false;
  // Premultiplied RGBA, four bytes a pixel.
  std::vector<std::uint8_t> pixels_;
  // One byte a pixel, 255 fully inside; empty while nothing is clipped.
  std::vector<std::uint8_t> clip_;
};

}  // namespace halvoran::platform
