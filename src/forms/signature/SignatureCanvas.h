#pragma once

#include "platform/ui/values/Geometry.h"

namespace halvoran::forms {

// The signing box is three times as wide as it is high, and never higher than this.
inline constexpr ui::CGFloat signatureCanvasHeight = 600.0;
inline constexpr ui::CGFloat signatureCanvasWidth = 1800.0;

// The largest box of that shape, at most 600 points high, whose edges all stay at least a point
// inside a safe area of `safeArea`; zero when the area leaves no room.
ui::Size signatureBoxSize(ui::Size safeArea);

}  // namespace halvoran::forms
