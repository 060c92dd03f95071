#pragma once

#include <memory>
#include <string>

#include "platform/ui/view/VisualEffectView.h"

namespace halvoran::video {

// The blur style of the call screen and its control bar.
inline constexpr const char* kDarkBlurStyle = "dark";

// A blur of `style` whose content view is filled by a vibrancy view of that same blur, so that
// what is put on it stands out of the blur.
std::shared_ptr<ui::VisualEffectView> vibrantBlurView(const std::string& style);

}  // namespace halvoran::video
