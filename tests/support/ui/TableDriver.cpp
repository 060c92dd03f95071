/*
 * Thin wrappers that route taps, scrolls and pulls through the table's user-facing entry points;
 * scroll jumps to the top position without animation.
 */
#include "support/ui/TableDriver.h"

#include "support/Layers.h"

namespace halvoran::ui::test_support {

bool tapRow(TableView& table, IndexPath indexPath) {
  return table.userTapRow(indexPath);
}

void scroll(TableView& table, IndexPath toRow) {
  table.scrollToRow(toRow, TableViewScrollPosition::top, false);
}

bool pullToRefresh(TableView& table) {
  const auto& control = table.refreshControl();
  return control && control->userPull();
}

}  // namespace halvoran::ui::test_support
