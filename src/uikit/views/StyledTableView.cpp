/*
 * Builds the library's standard table view: make constructs it and then applies the house
 * settings, which a subclass may override through the virtual applyStyle.
 */
#include "uikit/views/StyledTableView.h"

#include "uikit/theme/Styles.h"

namespace halvoran::uikit {

StyledTableView::StyledTableView(Tag, ui::Rect frame, ui::TableViewStyle style)
    : TableView(frame, style) {}

std::shared_ptr<StyledTableView> StyledTableView::make(ui::Rect frame, ui::TableViewStyle style) {
  auto table = std::make_shared<StyledTableView>(Tag{}, frame, style);
  // Applied after construction, because a virtual call made inside the constructor would not reach
  // an override.
  table->applyStyle();
  return table;
}

void StyledTableView::applyStyle() {
  setSeparatorInset({0, 30, 0, 0});
  setAllowsSelection(false);
  setAllowsMultipleSelection(false);
  setKeyboardDismissMode(ui::KeyboardDismissMode::onDrag);
  setRowHeight(automaticDimension);
  setEstimatedRowHeight(100);
  setSeparatorStyle(ui::TableViewSeparatorStyle::singleLine);
  setBackgroundColor(Styles::color(Styles::Color::background));
  setSectionHeaderTopPadding(0);
}

}  // namespace halvoran::uikit
