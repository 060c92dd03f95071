#pragma once

#include <concepts>
#include <memory>

#include "platform/ui/values/Geometry.h"

namespace halvoran::ui {
class TableView;
class TableViewCell;
}  // namespace halvoran::ui

namespace halvoran::uikit {

// What a presenter is told about the row it fills.
struct TableViewProperties {
  // The cell dequeued with the row's reuse identifier, of the class the screen registered for it.
  std::shared_ptr<ui::TableViewCell> dequeuedCell;
  ui::IndexPath indexPath;
  std::shared_ptr<ui::TableView> tableView;
};

// Fills the cell of one row of a list: `cell(model, properties)` answers the cell to show,
// normally the dequeued one, configured.
template <class P>
concept TableViewPresenter = requires(P& presenter, const typename P::Model& model,
                                      const TableViewProperties& properties) {
  { presenter.cell(model, properties) } -> std::convertible_to<std::shared_ptr<ui::TableViewCell>>;
};

}  // namespace halvoran::uikit
