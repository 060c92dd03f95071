#pragma once

#include <optional>

#include "platform/ui/values/Color.h"
#include "platform/ui/values/Geometry.h"

namespace halvoran::ui {

enum class CornerCurve { circular, continuous };

// The layer properties a view exposes. Colours here are snapshots resolved when set, so views
// set them again when their traits change.
struct Layer {
  CGFloat cornerRadius = 0;
  CornerCurve cornerCurve = CornerCurve::circular;
  CGFloat borderWidth = 0;
  std::optional<ResolvedColor> borderColor;
  bool masksToBounds = false;
  // Absent means the default, opaque black.
  std::optional<ResolvedColor> shadowColor;
  float shadowOpacity = 0;
  Size shadowOffset{0, -3};
  CGFloat shadowRadius = 3;
  Transform3D sublayerTransform;

  friend bool operator==(const Layer&, const Layer&) = default;
};

}  // namespace halvoran::ui
