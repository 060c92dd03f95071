#include "platform/graphics/Rasterizer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "platform/graphics/PixelMemory.h"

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

bool reaches(int x, int y, double limit, RasterStroke::Point a, RasterStroke::Point b) {
  return squaredDistanceToSegment(x + 0.5, y + 0.5, a, b) <= limit;
}

// Where on the row of pixel centres at height `cy` the segment a–b thickened by `radius` lies,
// as [left, right] in x, computed directly; reach() settles the pixels at its ends. Empty (left >
// right) when the row misses it.
std::pair<double, double> rowSpan(double cy, double radius, RasterStroke::Point a,
                                  RasterStroke::Point b) {
  double left = std::numeric_limits<double>::infinity();
  double right = -left;
  const auto widen = [&](double from, double to) {
    if (from <= to) left = std::min(left, from), right = std::max(right, to);
  };
  // The round ends.
  for (const auto& end : {a, b}) {
    const double rise = cy - end.y;
    if (rise * rise <= radius * radius) {
      const double half = std::sqrt(radius * radius - rise * rise);
      widen(end.x - half, end.x + half);
    }
  }
  // The band along the segment: within the radius of its line, between the lines through its
  // ends square to it.
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double length = std::sqrt(dx * dx + dy * dy);
  if (length == 0) return {left, right};
  if (dy == 0) {
    if (std::abs(cy - a.y) <= radius) widen(std::min(a.x, b.x), std::max(a.x, b.x));
    return {left, right};
  }
  const double across = a.x + (cy - a.y) * dx / dy;
  const double slack = radius * length / std::abs(dy);
  double from = across - slack, to = across + slack;
  if (dx == 0) {
    if (cy < std::min(a.y, b.y) || cy > std::max(a.y, b.y)) return {left, right};
  } else {
    // Where the lines through the ends cross the row.
    const double atA = a.x - (cy - a.y) * dy / dx;
    const double atB = atA + length * length / dx;
    from = std::max(from, std::min(atA, atB));
    to = std::min(to, std::max(atA, atB));
  }
  widen(from, to);
  return {left, right};
}

// Marks in `mask` (the box's pixels) those within the stroke's reach of the segment a–b: a span
// per row, whose end pixels are checked one by one so that exactly the pixels whose centres lie
// within the reach are marked.
void coverSegment(std::vector<std::uint8_t>& mask, const PixelBox& box, double radius,
                  RasterStroke::Point a, RasterStroke::Point b) {
  const int left = std::max(box.left, static_cast<int>(std::floor(std::min(a.x, b.x) - radius)));
  const int right = std::min(box.right, static_cast<int>(std::ceil(std::max(a.x, b.x) + radius)));
  const int top = std::max(box.top, static_cast<int>(std::floor(std::min(a.y, b.y) - radius)));
  const int bottom = std::min(box.bottom, static_cast<int>(std::ceil(std::max(a.y, b.y) + radius)));
  const double limit = radius * radius;
  for (int y = top; y < bottom; ++y) {
    // Widened a little, so that a row the reach only touches is not lost to rounding.
    const auto [from, to] = rowSpan(y + 0.5, radius + 1e-6, a, b);
    if (!(from <= to)) continue;
    int first = std::clamp(static_cast<int>(std::ceil(from - 0.5)), left, right);
    int last = std::clamp(static_cast<int>(std::floor(to - 0.5)), left - 1, right - 1);
    while (first > left && reaches(first - 1, y, limit, a, b)) --first;
    while (first <= last && !reaches(first, y, limit, a, b)) ++first;
    while (last + 1 < right && reaches(last + 1, y, limit, a, b)) ++last;
    while (last >= first && !reaches(last, y, limit, a, b)) --last;
    if (first > last) continue;
    auto* row = mask.data() + static_cast<std::size_t>(y - box.top) * box.width();
    std::fill(row + (first - box.left), row + (last - box.left) + 1, std::uint8_t{1});
  }
}

// Lays the colour over one pixel (straight alpha, source over).
void blend(std::uint8_t* pixel, const std::array<std::uint8_t, 4>& rgba) {
  if (rgba[3] == 255) {
    std::copy(rgba.begin(), rgba.end(), pixel);
    return;
  }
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
  std::vector<std::uint8_t> mask(static_cast<std::size_t>(box.width()) * box.height());
  const double radius = stroke.width / 2;
  const auto& points = stroke.points;
  if (points.size() == 1) coverSegment(mask, box, radius, points[0], points[0]);
  for (std::size_t i = 1; i < points.size(); ++i) {
    coverSegment(mask, box, radius, points[i - 1], points[i]);
  }
  for (int y = 0; y < box.height(); ++y) {
    const auto* row = mask.data() + static_cast<std::size_t>(y) * box.width();
    auto* pixels = bitmap.pixels.data() +
                   (static_cast<std::size_t>(box.top + y) * bitmap.width + box.left) * 4;
    for (int x = 0; x < box.width(); ++x) {
      if (row[x] != 0) blend(pixels + static_cast<std::size_t>(x) * 4, stroke.rgba);
    }
  }
}

}  // namespace rasterizer_detail

std::optional<Bitmap> rasterizeStrokes(std::span<const RasterStroke> strokes, int width, int height,
                                       double scale) {
  if (width <= 0 || height <= 0 || width > kMaxRasterSide || height > kMaxRasterSide) {
    return std::nullopt;
  }
  Bitmap bitmap{width, height, zeroedPixels(static_cast<std::size_t>(width) * height * 4), scale};
  for (const auto& stroke : strokes) rasterizer_detail::paint(bitmap, stroke);
  return bitmap;
}

}  // namespace halvoran::platform
