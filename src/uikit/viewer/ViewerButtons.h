#pragma once

#include <memory>

#include "platform/ui/control/Button.h"
#include "platform/ui/view/LayoutConstraint.h"
#include "platform/ui/view/View.h"

namespace halvoran::uikit {

// The full-screen viewers' buttons, styled and placed alike; the viewer adds their actions.

// "Close" in white on black at 0.4, 30 high, 2 below the safe area's top and 20 inside its
// trailing edge, added to `root`.
void setUpViewerCloseButton(ui::View& root, const std::shared_ptr<ui::Button>& button);

// The round Share button: the bold share symbol in white on the theme's primary colour, 60 × 60,
// 30 above the safe area's bottom, added to `root`. Returns its trailing constraint, `trailing`
// from the safe area's trailing edge (positive: beyond it), which slides it in and out.
ui::ConstraintPtr setUpViewerShareButton(ui::View& root, const std::shared_ptr<ui::Button>& button,
                                         ui::CGFloat trailing);

}  // namespace halvoran::uikit
