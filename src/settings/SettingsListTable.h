#pragma once

#include <memory>
#include <string>

#include "platform/ui/control/RefreshControl.h"
#include "platform/ui/table/TableView.h"
#include "platform/ui/view/LayoutConstraint.h"
#include "uikit/views/DefaultSectionHeader.h"

namespace halvoran::settings {

// The pulled-to-refresh list of the data-sharing and security screens: an inset-grouped styled
// table on the dark background with single-line separators without insets, white scroll
// indicators (shown), automatic header and row heights at the given estimates, the refresh
// control and an empty footer, added to the screen's view and pinned to its edges. Its height
// constraint follows the content height (made at the first report) at a priority under the pins,
// so a list taller than the screen scrolls inside it. The screen sets the data source, the
// delegate, selection and its cells. Main queue only.
class SettingsListTable {
 public:
  static constexpr float kHeightPriority = 250;

  SettingsListTable(ui::View& root, const std::shared_ptr<ui::RefreshControl>& refreshControl,
                    ui::CGFloat headerEstimate, ui::CGFloat rowEstimate);

  const std::shared_ptr<ui::TableView>& table() const { return table_; }
  // Null until the table first reported its content size.
  const ui::ConstraintPtr& heightConstraint() const { return *height_; }

 private:
  std::shared_ptr<ui::TableView> table_;
  // Shared with the table's content-size observer, which holds it weakly.
  std::shared_ptr<ui::ConstraintPtr> height_ = std::make_shared<ui::ConstraintPtr>();
};

// The body text size less 2: the size of these screens' header texts.
ui::CGFloat settingsListHeaderTextSize();

// A section header of these lists: the dark background, the screen's width by 40 points, 16
// points at the sides and 20 above and below the label, which shows `text` (also the header's
// accessibility label) in the regular system font of `settingsListHeaderTextSize()`, the theme's
// text colour, wrapping words over any number of lines.
std::shared_ptr<uikit::DefaultSectionHeader> makeSettingsListHeader(const std::string& text);

}  // namespace halvoran::settings
