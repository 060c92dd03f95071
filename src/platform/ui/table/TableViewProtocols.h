/*
 * Declares the two interfaces a TableView consults. The data source gives section and row counts,
 * cells and section index titles. The delegate, itself a ScrollViewDelegate, gives heights, header
 * and footer views, display notices and the steps of selecting and deselecting. Only
 * numberOfRowsInSection and cellForRowAt must be written; every other method has a default. The
 * defaults answer one section, no titles, no views and no heights, so the table's own settings
 * apply. They also allow highlighting and pass the proposed row through unchanged on select and
 * deselect.
 */
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/values/Geometry.h"
#include "platform/ui/view/ScrollView.h"

namespace halvoran::ui {

// Forward declarations only, since TableView.h includes this header and the methods take these
// types by reference or pointer.
class TableView;
class TableViewCell;

// What a table shows. Held weakly.
class TableViewDataSource {
 public:
  // Virtual so a source held through a base pointer is destroyed as its own type.
  virtual ~TableViewDataSource() = default;
  virtual std::size_t numberOfSections(TableView& tableView) {
    (void)tableView;
    // One section by default, so a single-list source implements only rows and cells.
    return 1;
  }
  virtual std::size_t numberOfRowsInSection(TableView& tableView, std::size_t section) = 0;
  // May answer nothing (a dequeue that found no registration); the row then stays empty.
  virtual std::shared_ptr<TableViewCell> cellForRowAt(TableView& tableView,
                                                      IndexPath indexPath) = 0;
  // An empty list means the table shows no section index.
  virtual std::vector<std::string> sectionIndexTitles(TableView& tableView) {
    (void)tableView;
    return {};
  }
};

// How a table's rows look and react. Held weakly. A height answered as nothing falls back to the
// table's own settings.
class TableViewDelegate : public ScrollViewDelegate {
 public:
  // Nothing lets the table use its fixed row height, or else its estimate.
  virtual std::optional<CGFloat> heightForRowAt(TableView& tableView, IndexPath indexPath) {
    (void)tableView, (void)indexPath;
    return std::nullopt;
  }
  // Null leaves the section without a header view.
  virtual std::shared_ptr<View> viewForHeaderInSection(TableView& tableView, std::size_t section) {
    (void)tableView, (void)section;
    return nullptr;
  }
  // Nothing falls back to the table's sectionHeaderHeight setting.
  virtual std::optional<CGFloat> heightForHeaderInSection(TableView& tableView,
                                                          std::size_t section) {
    (void)tableView, (void)section;
    return std::nullopt;
  }
  virtual std::shared_ptr<View> viewForFooterInSection(TableView& tableView, std::size_t section) {
    (void)tableView, (void)section;
    return nullptr;
  }
  virtual std::optional<CGFloat> heightForFooterInSection(TableView& tableView,
                                                          std::size_t section) {
    (void)tableView, (void)section;
    return std::nullopt;
  }
  // Can arrive inside reloadData, before that call returns.
  virtual void willDisplay(TableView& tableView, TableViewCell& cell, IndexPath indexPath) {
    (void)tableView, (void)cell, (void)indexPath;
  }
  virtual void didEndDisplaying(TableView& tableView, TableViewCell& cell, IndexPath indexPath) {
    (void)tableView, (void)cell, (void)indexPath;
  }
  // True by default, so every row can highlight.
  virtual bool shouldHighlightRowAt(TableView& tableView, IndexPath indexPath) {
    (void)tableView, (void)indexPath;
    return true;
  }
  // Answers the row to select instead, or nothing to refuse.
  virtual std::optional<IndexPath> willSelectRowAt(TableView& tableView, IndexPath indexPath) {
    (void)tableView;
    // Returning the same row lets selection go ahead; another row redirects it.
    return indexPath;
  }
  virtual void didSelectRowAt(TableView& tableView, IndexPath indexPath) {
    (void)tableView, (void)indexPath;
  }
  virtual std::optional<IndexPath> willDeselectRowAt(TableView& tableView, IndexPath indexPath) {
    (void)tableView;
    // By default every deselect goes ahead on the row proposed.
    return indexPath;
  }
  virtual void didDeselectRowAt(TableView& tableView, IndexPath indexPath) {
    (void)tableView, (void)indexPath;
  }
};

}  // namespace halvoran::ui
