/*
 * Builds a blur of the given style whose content view is filled by a vibrancy view of the same
 * style, and returns the blur.
 */
#include "video/controls/VibrantBlurView.h"

#include "uikit/helpers/ViewHelpers.h"

namespace halvoran::video {

std::shared_ptr<ui::VisualEffectView> vibrantBlurView(const std::string& style) {
  using Kind = ui::VisualEffect::Kind;
  auto blur = std::make_shared<ui::VisualEffectView>(ui::VisualEffect{Kind::blur, style});
  const auto vibrancy =
      std::make_shared<ui::VisualEffectView>(ui::VisualEffect{Kind::vibrancy, style});
  blur->contentView()->addSubview(vibrancy);
  uikit::pinToContentView(*blur, vibrancy);
  return blur;
}

}  // namespace halvoran::video
