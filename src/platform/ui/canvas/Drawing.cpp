/*
 * Measures, scales and rasterizes a drawing's strokes. bounds widens each point by half its
 * stroke's width, transformed moves points only, and image shifts points into the target
 * rectangle, scales them and hands them with RGBA bytes to the platform rasterizer, then wraps the
 * bitmap it returns as an Image.
 */
#include "platform/ui/canvas/Drawing.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/graphics/Rasterizer.h"
#include "platform/ui/values/TraitCollection.h"

namespace halvoran::ui {
namespace drawing_detail {

// Each component is clamped to 0–1 and rounded to a byte, so 0.5 gives 128 and 1.2 gives 255.
std::array<std::uint8_t, 4> rgbaOf(const Color& color) {
  const auto resolved = color.resolve(TraitCollection::current());
  const auto byte = [](double component) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(component, 0.0, 1.0) * 255));
  };
  return {byte(resolved.red), byte(resolved.green), byte(resolved.blue), byte(resolved.alpha)};
}

}  // namespace drawing_detail

Rect Drawing::bounds() const {
  // any marks whether a point has been seen, so the first point seeds all four extremes instead of
  // the zero start values.
  bool any = false;
  CGFloat minX = 0, minY = 0, maxX = 0, maxY = 0;
  for (const auto& stroke : strokes_) {
    const auto reach = stroke.ink.width / 2;
    for (const auto& p : stroke.points) {
      minX = any ? std::min(minX, p.x - reach) : p.x - reach;
      minY = any ? std::min(minY, p.y - reach) : p.y - reach;
      maxX = any ? std::max(maxX, p.x + reach) : p.x + reach;
      maxY = any ? std::max(maxY, p.y + reach) : p.y + reach;
      any = true;
    }
  }
  // Example: width 4 with points (10,20) and (30,5) gives a reach of 2 and Rect{8,3,24,19}; a
  // stroke with no points adds nothing.
  return any ? Rect{minX, minY, maxX - minX, maxY - minY} : Rect{};
}

Drawing Drawing::transformed(CGFloat scale) const {
  auto strokes = strokes_;
  for (auto& stroke : strokes) {
    for (auto& p : stroke.points) p = {p.x * scale, p.y * scale};
  }
  return Drawing(std::move(strokes));
}

std::optional<Image> Drawing::image(Rect rect, CGFloat scale) const {
  std::vector<platform::RasterStroke> raster;
  raster.reserve(strokes_.size());
  for (const auto& stroke : strokes_) {
    platform::RasterStroke out{
        {}, stroke.ink.width * scale, drawing_detail::rgbaOf(stroke.ink.color)};
    for (const auto& p : stroke.points) {
      // Points move so rect's corner becomes the origin, then scale: (15,25) in a rect at (10,20)
      // at scale 2 lands at (10,10).
      out.points.push_back({(p.x - rect.minX()) * scale, (p.y - rect.minY()) * scale});
    }
    raster.push_back(std::move(out));
  }
  const auto width = static_cast<int>(std::lround(rect.width() * scale));
  const auto height = static_cast<int>(std::lround(rect.height() * scale));
  auto bitmap = platform::rasterizeStrokes(raster, width, height, scale);
  if (!bitmap) return std::nullopt;
  return Image::bitmap(std::make_shared<const platform::Bitmap>(std::move(*bitmap)));
}

}  // namespace halvoran::ui
