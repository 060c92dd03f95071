#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/control/RefreshControl.h"
#include "platform/ui/table/TableView.h"
#include "platform/ui/values/Image.h"
#include "platform/ui/view/ImageView.h"
#include "platform/ui/view/Label.h"
#include "platform/ui/view/View.h"
#include "uikit/controllers/BackArrowViewController.h"

namespace halvoran::records {

// What the paged record lists (goals, labs) share of their looks.

// The list's table: theme background, selection allowed, no separators, white indicators with the
// vertical one hidden, `refresh` attached, automatic header and row heights with these estimates.
void styleRecordsTable(ui::TableView& table, const std::shared_ptr<ui::RefreshControl>& refresh,
                       ui::CGFloat headerEstimate, ui::CGFloat rowEstimate);

// The illustrated empty state that covers a list's table while it has nothing to show.
struct EmptyStateViews {
  std::shared_ptr<ui::View> view = std::make_shared<ui::View>();
  std::shared_ptr<ui::ImageView> image = std::make_shared<ui::ImageView>();
  std::shared_ptr<ui::Label> title = std::make_shared<ui::Label>();
  std::shared_ptr<ui::Label> body = std::make_shared<ui::Label>();
};

// Puts the hidden empty state into `root` over `table` (edge to edge): a centred stack 50 points
// above the middle, inside the view, at least 17 from its leading edge and `bottomMargin` from its
// bottom, of `picture` in the primary colour (160 × 160, 25 above the title), `title` in bold
// (body − 2) × 1.5 and `body` at (body − 2), both centred and wrapped.
void layOutEmptyState(ui::View& root, ui::View& table, const EmptyStateViews& views,
                      std::optional<ui::Image> picture, const std::string& title,
                      const std::string& body, ui::CGFloat bottomMargin);

}  // namespace halvoran::records
