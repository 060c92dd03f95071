#pragma once

#include <optional>

#include "platform/ui/drawing/BezierPath.h"
#include "platform/ui/view/Layer.h"

namespace halvoran::ui {

// A layer that draws a path: filled (opaque black unless told otherwise; no fill when the colour
// is absent), then stroked when it has a stroke colour, between strokeStart and strokeEnd (parts
// of the path's length, 0 to 1).
struct ShapeLayer : Layer {
  std::optional<BezierPath> path;
  std::optional<ResolvedColor> fillColor = ResolvedColor{0, 0, 0, 1};
  std::optional<ResolvedColor> strokeColor;
  CGFloat lineWidth = 1;
  LineCap lineCap = LineCap::butt;
  LineJoin lineJoin = LineJoin::miter;
  CGFloat strokeStart = 0;
  CGFloat strokeEnd = 1;

  friend bool operator==(const ShapeLayer&, const ShapeLayer&) = default;
};

}  // namespace halvoran::ui
