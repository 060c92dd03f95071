#pragma once

#include "platform/ui/table/TableView.h"
#include "support/Layers.h"

namespace halvoran::ui::test_support {

// A user's tap on a row (through the delegate); false when the table ignores it.
bool tapRow(TableView& table, IndexPath indexPath);
// Scrolls so that the row is at the top (as far as the content allows), showing and hiding
// cells as a drag would.
void scroll(TableView& table, IndexPath toRow);
// A pull on the table's refresh control; false when there is none or it is refreshing already.
bool pullToRefresh(TableView& table);

}  // namespace halvoran::ui::test_support
