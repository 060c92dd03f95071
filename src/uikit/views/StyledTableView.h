#pragma once

#include <memory>

#include "platform/ui/table/TableView.h"

namespace halvoran::uikit {

// The library's table: no selection, separators inset 30 points on the left, automatic row
// heights, the keyboard dismissed on drag, on the theme's background.
class StyledTableView : public ui::TableView {
 protected:
  struct Tag {};

 public:
  StyledTableView(Tag, ui::Rect frame, ui::TableViewStyle style);
  static std::shared_ptr<StyledTableView> make(
      ui::Rect frame = {}, ui::TableViewStyle style = ui::TableViewStyle::plain);

 protected:
  // The house settings; runs once, when the table is made.
  virtual void applyStyle();
};

}  // namespace halvoran::uikit
