#include "platform/graphics/PixelContext.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "platform/graphics/PixelMemory.h"
#include "platform/graphics/PixelResampler.h"

namespace halvoran::platform {
namespace pixel_context_detail {

// Samples per pixel side when measuring how much of a pixel a curved edge covers.
constexpr int kClipSamples = 4;
// Below this many covered pixels a picture is drawn one pixel at a time: the rasteriser's 7-bit
// bilinear weights round differently, by up to 3 levels at scale 1 and up to 5 where a picture is
// enlarged three times and more (its tests hold it to 3 at scales 1 and 2 and 4 at scale 3), which
// matters only where a picture is small enough to be looked at pixel by pixel, and there the cost
// is nothing.
constexpr long long kExactDrawPixels = 256 * 256;

std::uint8_t toByte(double value) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0, 255.0)));
}

// A side in points at `scale` as whole pixels; 0 for a side that is not a finite positive size.
int pixelSide(double points, double scale) {
  const double side = std::ceil(points * scale - 1e-9);
  if (!(side >= 1) || side > static_cast<double>(PixelContext::kMaxCanvasPixels)) return 0;
  return static_cast<int>(side);
}

// The length of [a0, a1] that lies inside [b0, b1].
double overlap(double a0, double a1, double b0, double b1) {
  return std::max(0.0, std::min(a1, b1) - std::max(a0, b0));
}

bool insideRoundedRect(const PixelRect& r, double radius, double x, double y) {
  if (x < r.x || y < r.y || x > r.x + r.width || y > r.y + r.height) return false;
  const double cx = std::clamp(x, r.x + radius, r.x + r.width - radius);
  const double cy = std::clamp(y, r.y + radius, r.y + r.height - radius);
  const double dx = x - cx;
  const double dy = y - cy;
  return dx * dx + dy * dy <= radius * radius;
}

// Premultiplied components (0 to 255) of the pixel at `index` of a straight-alpha bitmap.
void premultiplied(const Bitmap& bitmap, std::size_t index, double out[4]) {
  const double alpha = bitmap.pixels[index + 3];
  for (int c = 0; c < 3; ++c) out[c] = bitmap.pixels[index + c] * alpha / 255.0;
  out[3] = alpha;
}

// The bitmap's colour at (u, v), in pixel coordinates whose integers are pixel centres, mixed
// from its four nearest pixels; coordinates outside take the nearest edge.
void bilinear(const Bitmap& bitmap, double u, double v, double out[4]) {
  u = std::clamp(u, 0.0, static_cast<double>(bitmap.width - 1));
  v = std::clamp(v, 0.0, static_cast<double>(bitmap.height - 1));
  const int x0 = static_cast<int>(std::floor(u));
  const int y0 = static_cast<int>(std::floor(v));
  const int x1 = std::min(x0 + 1, bitmap.width - 1);
  const int y1 = std::min(y0 + 1, bitmap.height - 1);
  const double fx = u - x0;
  const double fy = v - y0;
  const auto at = [&](int x, int y) {
    return (static_cast<std::size_t>(y) * static_cast<std::size_t>(bitmap.width) +
            static_cast<std::size_t>(x)) *
           4;
  };
  double p00[4], p10[4], p01[4], p11[4];
  premultiplied(bitmap, at(x0, y0), p00);
  premultiplied(bitmap, at(x1, y0), p10);
  premultiplied(bitmap, at(x0, y1), p01);
  premultiplied(bitmap, at(x1, y1), p11);
  for (int c = 0; c < 4; ++c) {
    const double top = p00[c] + (p10[c] - p00[c]) * fx;
    const double bottom = p01[c] + (p11[c] - p01[c]) * fx;
    out[c] = top + (bottom - top) * fy;
  }
}

// The runs of pixels along one axis of `count` pixels that [start, start + length) points cover,
// at `scale` pixels a point.
std::vector<CoverageRun> coverageRuns(double start, double length, double scale, int count) {
  std::vector<CoverageRun> runs;
  const int first = std::max(0, static_cast<int>(std::floor(start * scale)));
  const int last = std::min(count, static_cast<int>(std::ceil((start + length) * scale)));
  for (int i = first; i < last; ++i) {
    double part = overlap(i / scale, (i + 1) / scale, start, start + length) * scale;
    if (part > 1 - 1e-9) part = 1;
    if (part <= 0) continue;
    if (!runs.empty() && runs.back().first + runs.back().count == i &&
        std::abs(runs.back().coverage - part) < 1e-12) {
      ++runs.back().count;
    } else {
      runs.push_back({i, 1, part});
    }
  }
  return runs;
}

long long pixelsIn(const std::vector<CoverageRun>& runs) {
  long long total = 0;
  for (const auto& run : runs) total += run.count;
  return total;
}

// Straight alpha from premultiplied, in place, rounding to the nearest level.
void unpremultiply(std::uint8_t* pixels, std::size_t size) {
  for (std::size_t i = 0; i < size; i += 4) {
    const unsigned alpha = pixels[i + 3];
    if (alpha == 255) continue;
    for (int c = 0; c < 3; ++c) {
      pixels[i + c] = alpha == 0 ? 0
                                 : static_cast<std::uint8_t>(std::min(
                                       255U, (pixels[i + c] * 255U * 2 + alpha) / (2 * alpha)));
    }
  }
}

}  // namespace pixel_context_detail

namespace detail = pixel_context_detail;

PixelContext::PixelContext(double width, double height, double scale, bool opaque)
    : scale_(scale), opaque_(opaque), blank_(!opaque) {
  if (!(scale > 0) || !std::isfinite(scale)) return;
  const int w = detail::pixelSide(width, scale);
  const int h = detail::pixelSide(height, scale);
  if (w == 0 || h == 0 || static_cast<long long>(w) * h > kMaxCanvasPixels) return;
  width_ = w;
  height_ = h;
  const std::size_t count = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
  pixels_ = zeroedPixels(count * 4);
  if (opaque_) {
    for (std::size_t i = 3; i < pixels_.size(); i += 4) pixels_[i] = 255;
  }
}

double PixelContext::coverage(const PixelRect& rect, int px, int py) const {
  const double x0 = px / scale_;
  const double y0 = py / scale_;
  const double step = 1 / scale_;
  return detail::overlap(x0, x0 + step, rect.x, rect.x + rect.width) * scale_ *
         detail::overlap(y0, y0 + step, rect.y, rect.y + rect.height) * scale_;
}

void PixelContext::blend(std::size_t index, const double source[4], double weight) {
  if (!clip_.empty()) weight *= clip_[index / 4] / 255.0;
  if (weight <= 0) return;
  const double keep = 1 - source[3] * weight / 255.0;
  for (int c = 0; c < 4; ++c) {
    pixels_[index + c] = detail::toByte(source[c] * weight + pixels_[index + c] * keep);
  }
  if (opaque_) pixels_[index + 3] = 255;
}

void PixelContext::fill(const PixelRect& rect, const PixelColor& color) {
  if (!isValid()) return;
  const double alpha = std::clamp(color.alpha, 0.0, 1.0);
  const double source[4] = {std::clamp(color.red, 0.0, 1.0) * alpha * 255,
                            std::clamp(color.green, 0.0, 1.0) * alpha * 255,
                            std::clamp(color.blue, 0.0, 1.0) * alpha * 255, alpha * 255};
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      const double weight = coverage(rect, x, y);
      if (weight > 0) blend((static_cast<std::size_t>(y) * width_ + x) * 4, source, weight);
    }
  }
  blank_ = false;
}

void PixelContext::draw(const Bitmap& bitmap, const PixelRect& rect, ImageOrientation orientation) {
  if (!isValid() || !bitmap.isValid() || !(rect.width > 0) || !(rect.height > 0)) return;
  const bool blank = std::exchange(blank_, false);
  const bool turned = swapsSides(orientation);
  Resampling resampling;
  resampling.columns = detail::coverageRuns(rect.x, rect.width, scale_, width_);
  resampling.rows = detail::coverageRuns(rect.y, rect.height, scale_, height_);
  const bool large = detail::pixelsIn(resampling.columns) * detail::pixelsIn(resampling.rows) >=
                     detail::kExactDrawPixels;
  if (clip_.empty() && large) {
    const double perPointX = (turned ? bitmap.height : bitmap.width) / rect.width;
    const double perPointY = (turned ? bitmap.width : bitmap.height) / rect.height;
    resampling.stepX = perPointX / scale_;
    resampling.stepY = perPointY / scale_;
    resampling.offsetX = -rect.x * perPointX;
    resampling.offsetY = -rect.y * perPointY;
    // Source-over keeps an opaque canvas opaque.
    if (resampleOver(pixels_, width_, height_, bitmap, orientation, resampling, blank)) return;
  }
  if (orientation == ImageOrientation::up) {
    drawExactly(bitmap, rect);
  } else {
    drawExactly(uprightBitmap(bitmap, orientation), rect);
  }
}

void PixelContext::drawExactly(const Bitmap& bitmap, const PixelRect& rect) {
  const double perPointX = bitmap.width / rect.width;
  const double perPointY = bitmap.height / rect.height;
  double source[4];
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      const double weight = coverage(rect, x, y);
      if (weight <= 0) continue;
      const double u = ((x + 0.5) / scale_ - rect.x) * perPointX - 0.5;
      const double v = ((y + 0.5) / scale_ - rect.y) * perPointY - 0.5;
      detail::bilinear(bitmap, u, v, source);
      blend((static_cast<std::size_t>(y) * width_ + x) * 4, source, weight);
    }
  }
}

void PixelContext::clipToRoundedRect(const PixelRect& rect, double radius) {
  if (!isValid()) return;
  radius = std::clamp(radius, 0.0, std::max(0.0, std::min(rect.width, rect.height) / 2));
  if (clip_.empty()) clip_.assign(static_cast<std::size_t>(width_) * height_, 255);
  constexpr int n = detail::kClipSamples;
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      int inside = 0;
      for (int sy = 0; sy < n; ++sy) {
        for (int sx = 0; sx < n; ++sx) {
          inside += detail::insideRoundedRect(rect, radius, (x + (sx + 0.5) / n) / scale_,
                                              (y + (sy + 0.5) / n) / scale_);
        }
      }
      auto& mask = clip_[static_cast<std::size_t>(y) * width_ + x];
      mask = detail::toByte(mask * static_cast<double>(inside) / (n * n));
    }
  }
}

Bitmap PixelContext::bitmap() const {
  Bitmap out;
  if (!isValid()) return out;
  out.width = width_;
  out.height = height_;
  out.scale = scale_;
  out.pixels = pixels_;
  detail::unpremultiply(out.pixels.data(), out.pixels.size());
  return out;
}

Bitmap PixelContext::takeBitmap() {
  Bitmap out;
  if (!isValid()) return out;
  out.width = std::exchange(width_, 0);
  out.height = std::exchange(height_, 0);
  out.scale = scale_;
  out.pixels = std::move(pixels_);
  clip_.clear();
  detail::unpremultiply(out.pixels.data(), out.pixels.size());
  return out;
}

}  // namespace halvoran::platform
