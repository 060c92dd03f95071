#pragma once

#include <optional>
#include <vector>

#include "platform/ui/values/Color.h"
#include "platform/ui/values/Geometry.h"
#include "platform/ui/values/Image.h"

namespace halvoran::ui {

// The ink a canvas draws with.
struct InkingTool {
  enum class InkType { pen, pencil, marker };
  InkType inkType = InkType::pen;
  Color color = Color::black();
  CGFloat width = 1;
};

// One stroke: the points the finger or pencil passed through, in the canvas's points.
struct Stroke {
  std::vector<Point> points;
  InkingTool ink;
};

// What has been drawn on a canvas, as strokes; a value.
class Drawing {
 public:
  Drawing() = default;
  explicit Drawing(std::vector<Stroke> strokes) : strokes_(std::move(strokes)) {}

  const std::vector<Stroke>& strokes() const { return strokes_; }
  // The area the ink covers; the empty rectangle when nothing is drawn.
  Rect bounds() const;
  // Every point scaled by `scale` about the origin (the ink keeps its width).
  Drawing transformed(CGFloat scale) const;
  // The strokes inside `rect` as a picture of rect's size at `scale` on a transparent ground, the
  // ink's colours resolved against the current traits. Nothing for an empty or oversized picture.
  std::optional<Image> image(Rect rect, CGFloat scale) const;

 private:
  std::vector<Stroke> strokes_;
};

}  // namespace halvoran::ui
