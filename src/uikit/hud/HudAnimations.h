#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "platform/ui/values/Color.h"
#include "platform/ui/values/Image.h"

namespace halvoran::ui {
class View;
}  // namespace halvoran::ui

namespace halvoran::uikit {

// The loading animations the HUD can show; the first is the system's spinner, the others are
// drawn with shape layers.
enum class AnimationType {
  systemActivityIndicator,
  horizontalCirclesPulse,
  lineScaling,
  singleCirclePulse,
  multipleCirclePulse,
  singleCircleScaleRipple,
  multipleCircleScaleRipple,
  circleSpinFade,
  lineSpinFade,
  circleRotateChase,
  circleStrokeSpin,
};

// The stroked result icons.
enum class AnimatedIcon { succeed, failed, added };

// The notices shown with a system symbol.
enum class AlertIcon {
  heart,
  doc,
  bookmark,
  moon,
  star,
  exclamation,
  flag,
  message,
  question,
  bolt,
  shuffle,
  eject,
  card,
  rotate,
  like,
  dislike,
  privacy,
  cart,
  search,
  copy,
  info,
  noCamera,
};
inline constexpr std::size_t kAlertIconCount = 22;

std::string_view symbolName(AlertIcon icon);
// The icon's system symbol, or nothing when the system has no such symbol.
std::optional<ui::Image> symbolImage(AlertIcon icon);

// Every animation under the key "animation", on layers added to the host's layer; geometry from
// the host's frame. The system spinner is not drawn here (the HUD builds it).
inline constexpr const char* kAnimationKey = "animation";
void drawLoadingAnimation(AnimationType type, ui::View& host, const ui::Color& color);
// The icon's strokes, drawn one after the other; they wait 0.25 s more while the HUD is hidden.
void drawAnimatedIcon(AnimatedIcon icon, ui::View& host, const ui::Color& color, bool hudHidden);

}  // namespace halvoran::uikit
