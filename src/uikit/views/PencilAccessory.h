#pragma once

#include "platform/ui/table/TableViewCell.h"

namespace halvoran::uikit {

// The edit mark of a form row, set each time the row is handed out: none while the row is
// disabled, else the black-weight pencil symbol in the text colour, drawn as it is so that the
// cell's tint does not recolour it.
void applyPencilAccessory(ui::TableViewCell& cell, bool disable);

}  // namespace halvoran::uikit
