#pragma once

#include <concepts>
#include <memory>
#include <utility>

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

namespace halvoran::uikit {

// A presenter that others reach weakly (its cells call back into it), owned by the list that
// holds this handle: the list's presenter lives exactly as long as the list.
template <class P>
class SharedPresenter {
 public:
  using Model = typename P::Model;

  explicit SharedPresenter(std::shared_ptr<P> presenter) : presenter_(std::move(presenter)) {}

  std::shared_ptr<ui::TableViewCell> cell(const Model& model,
                                          const TableViewProperties& properties) {
    return presenter_->cell(model, properties);
  }

  P& operator*() const { return *presenter_; }
  P* operator->() const { return presenter_.get(); }
  std::weak_ptr<P> weak() const { return presenter_; }

 private:
  std::shared_ptr<P> presenter_;
};

}  // namespace halvoran::uikit
