#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "platform/ui/table/TableView.h"
#include "platform/ui/table/TableViewCell.h"
#include "platform/ui/table/TableViewProtocols.h"
#include "uikit/lists/DataSource.h"
#include "uikit/lists/TableViewPresenter.h"

namespace halvoran::uikit {

// A list shown by a table: owns the list's rows and answers the table's three data-source
// requests from them, handing each row to the presenter. A screen installs it as its table's data
// source, or answers the table itself and forwards the row count and the cell of the section that
// shows this list (the list keeps its rows in the section of that number).
template <class T, TableViewPresenter P, class Identifier = std::string>
requires std::same_as<typename P::Model, T>
class TableViewDataSource final : public ui::TableViewDataSource {
 public:
  explicit TableViewDataSource(P presenter) : presenter_(std::move(presenter)) {}

  DataSource<T, Identifier>& dataSource() { return dataSource_; }
  const DataSource<T, Identifier>& dataSource() const { return dataSource_; }
  P& presenter() { return presenter_; }

  std::size_t numberOfSections(ui::TableView&) override { return dataSource_.items().size(); }

  std::size_t numberOfRowsInSection(ui::TableView&, std::size_t section) override {
    const auto rows = dataSource_.rows(static_cast<std::int64_t>(section));
    return rows ? rows->size() : 0;
  }

  // The presenter's cell for the row; a plain cell, with no presenter asked, when there is no
  // such row or the table has no cell for the row's identifier.
  std::shared_ptr<ui::TableViewCell> cellForRowAt(ui::TableView& tableView,
                                                  ui::IndexPath indexPath) override {
    const auto* row = dataSource_.item(indexPath);
    if (row == nullptr) return std::make_shared<ui::TableViewCell>();
    auto dequeued = tableView.dequeueReusableCell(text(row->second));
    if (!dequeued) return std::make_shared<ui::TableViewCell>();
    const auto table = std::static_pointer_cast<ui::TableView>(tableView.sharedView());
    return presenter_.cell(row->first, TableViewProperties{std::move(dequeued), indexPath, table});
  }

 private:
  static const std::string& text(const std::string& identifier) { return identifier; }
  static std::string text(std::string_view identifier) { return std::string(identifier); }

  DataSource<T, Identifier> dataSource_;
  P presenter_;
};

}  // namespace halvoran::uikit
