#pragma once

#include <memory>

#include "platform/ui/table/TableView.h"
#include "platform/ui/view/ScrollView.h"
#include "platform/ui/view/StackView.h"
#include "platform/ui/view/VisualEffectView.h"

namespace halvoran::uikit {

// Lays `view` (already in the effect view's content view) out over the whole content view, by
// constraints on its four edges.
void pinToContentView(ui::VisualEffectView& effectView, const std::shared_ptr<ui::View>& view);

// What the stack of a scrolling layout is held against: the content view's edges, or its safe-area
// guide (so it keeps clear of a notch or rounded corners).
enum class StackBounds { edges, safeArea };

// Puts `scrollView` over the whole of `root`, and inside it a new plain content view as wide as the
// scroll view (so it scrolls only vertically) that holds `stack` `top` points below its top,
// `inset` points in from either side and `bottom` points above its bottom, measured from `bounds`.
// Answers the content view.
std::shared_ptr<ui::View> layOutScrollingStack(const std::shared_ptr<ui::View>& root,
                                               const std::shared_ptr<ui::ScrollView>& scrollView,
                                               const std::shared_ptr<ui::StackView>& stack,
                                               ui::CGFloat top, ui::CGFloat inset,
                                               ui::CGFloat bottom = 0,
                                               StackBounds bounds = StackBounds::edges);

// Holds `inner` on all four edges of `outer` (its top, bottom, leading and trailing anchors).
void pinToEdges(ui::View& inner, ui::View& outer);

// Deselects the table's selected row, if any, so that a row tapped before leaving a screen loses
// its highlight on return. Callers pass whether transitions animate.
void deselectSelectedRow(ui::TableView& table, bool animated);

}  // namespace halvoran::uikit
