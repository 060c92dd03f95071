#pragma once

#include <memory>

#include "platform/ui/table/TableView.h"
#include "platform/ui/view/VisualEffectView.h"

namespace halvoran::uikit {

// Lays `view` (already in the effect view's content view) out over the whole content view, by
// constraints on its four edges.
void pinToContentView(ui::VisualEffectView& effectView, const std::shared_ptr<ui::View>& view);

// Holds `inner` on all four edges of `outer` (its top, bottom, leading and trailing anchors).
void pinToEdges(ui::View& inner, ui::View& outer);

// Deselects the table's selected row, if any, so that a row tapped before leaving a screen loses
// its highlight on return. Callers pass whether transitions animate.
void deselectSelectedRow(ui::TableView& table, bool animated);

}  // namespace halvoran::uikit
