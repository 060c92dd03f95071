#include "platform/graphics/Rasterizer.h"

#include <algorithm>
#include <cmath>

namespace halvoran::platform {
namespace rasterizer_detail {

// The pixels a stroke may touch, clamped to the picture; empty when it lies outside.
struct PixelBox {
  int left = 0;
  int top = 0;
  int right = 0;  // exclusive
  int bottom = 0;
  int width() const { return right - left; }
  int height() const { return bottom - top; }
  bool empty() const { return right <= left || bottom <= top; }
};

PixelBox boxOf(const RasterStroke& stroke, int width, int height) {
  const double reach = stroke.width / 2 + 1;
  double minX = stroke.points.front().x, maxX = minX;
  double minY = stroke.points.front().y, maxY = minY;
  for (const auto& p : stroke.points) {
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
  }
  const auto clampTo = [](double v, int limit) {
    return static_cast<int>(std::clamp(v, 0.0, static_cast<double>(limit)));
  };
  return {clampTo(std::floor(minX - reach), width), clampTo(std::floor(minY - reach), height),
          clampTo(std::ceil(maxX + reach), width), clampTo(std::ceil(maxY + reach), height)};
}

double squaredDistanceToSegment(double px, double py, RasterStroke::Point a,
                                RasterStroke::Point b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double length = dx * dx + dy * dy;
  double t = length > 0 ? ((px - a.x) * dx + (py - a.y) * dy) / length : 0;
  t = std::clamp(t, 0.0, 1.0);
  const double ex = a.x + t * dx - px, ey = a.y + t * dy - py;
  return ex * ex + ey * ey;
}

// Marks in `mask` (the box's pixels) those within the stroke's reach of the segment a–b.
void coverSegment(std::vector<bool>& mask, const PixelBox& box, double radius,
                  RasterStroke::Point a, RasterStroke::Point b) {
  const int left = std::max(box.left, static_cast<int>(std::floor(std::min(a.x, b.x) - radius)));
  const int right = std::min(box.right, static_cast<int>(std::ceil(std::max(a.x, b.x) + radius)));
  const int top = std::max(box.top, static_cast<int>(std::floor(std::min(a.y, b.y) - radius)));
  const int bottom = std::min(box.bottom, static_cast<int>(std::ceil(std::max(a.y, b.y) + radius)));
  const double limit = radius * radius;
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) {
      if (squaredDistanceToSegment(x + 0.5, y + 0.5, a, b) <= limit) {
        mask[static_cast<std::size_t>((y - box.top) * box.width() + (x - box.left))] = true;
      }
    }
  }
}

// Lays the colour over one pixel (straight alpha, source over).
void blend(std::uint8_t* pixel, const std::array<std::uint8_t, 4>& rgba) {
  const double sa = rgba[3] / 255.0, da = pixel[3] / 255.0;
  const double outA = sa + da * (1 - sa);
  if (outA <= 0) return;
  for (int c = 0; c < 3; ++c) {
    const double mixed = (rgba[c] * sa + pixel[c] * da * (1 - sa)) / outA;
    pixel[c] = static_cast<std::uint8_t>(std::lround(mixed));
  }
  pixel[3] = static_cast<std::uint8_t>(std::lround(outA * 255));
}

void paint(Bitmap& bitmap, const RasterStroke& stroke) {
  if (stroke.points.empty() || !(stroke.width > 0)) return;
  const auto box = boxOf(stroke, bitmap.width, bitmap.height);
  if (box.empty()) return;
  std::vector<bool> mask(static_cast<std::size_t>(box.width()) * box.height());
  const double radius = stroke.width / 2;
  const auto& points = stroke.points;
  if (points.size() == 1) coverSegment(mask, box, radius, points[0], points[0]);
  for (std::size_t i = 1; i < points.size(); ++i) {
    coverSegment(mask, box, radius, points[i - 1], points[i]);
  }
  for (int y = 0; y < box.height(); ++y) {
    for (int x = 0; x < box.width(); ++x) {
      if (!mask[static_cast<std::size_t>(y * box.width() + x)]) continue;
      const auto offset = (static_cast<std::size_t>(box.top + y) * bitmap.width + box.left + x) * 4;
      blend(&bitmap.pixels[offset], stroke.rgba);
    }
  }
}

}  // namespace rasterizer_detail

std::optional<Bitmap> rasterizeStrokes(std::span<const RasterStroke> strokes, int width, int height,
                                       double scale) {
  if (width <= 0 || height <= 0 || width > kMaxRasterSide || height > kMaxRasterSide) {
    return std::nullopt;
  }
  Bitmap bitmap{width, height,
                std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4, 0), scale};
  for (const auto& stroke : strokes) rasterizer_detail::paint(bitmap, stroke);
  return bitmap;
}

}  // namespace halvoran::platform
