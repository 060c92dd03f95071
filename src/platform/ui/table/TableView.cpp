/*
 * Lays out a scrolling list of sections and rows from a data source and a delegate, both held
 * weakly. reloadData is the full pass: it retires visible cells, measures the sections into
 * cumulative row tops, prunes stale selections, then places section views and visible cells. Later
 * layouts only swap cells to match the bounds. Cells with a registered factory return to a
 * per-identifier pool, and selection is kept as index paths apart from the cells.
 */
#include "platform/ui/table/TableView.h"

#include <algorithm>

#include "platform/foundation/LogSink.h"

namespace halvoran::ui {
namespace {

void logError(std::string message) {
  platform::logSink()->write(
      {"com.halvoran.sdk", "ui", platform::LogSeverity::error, std::move(message)});
}

CGFloat heightOf(const std::shared_ptr<View>& view) {
  return view ? view->frame().height() : 0;
}

}  // namespace

TableView::TableView(Rect frame, TableViewStyle style) : ScrollView(frame), style_(style) {}

// The delegate also serves as the scroll delegate, so this replaces both.
void TableView::setDelegate(const std::shared_ptr<TableViewDelegate>& delegate) {
  delegate_ = delegate;
  setScrollDelegate(delegate);
}

void TableView::registerFactory(const std::string& identifier, CellFactory factory) {
  factories_[identifier] = std::move(factory);
  // Drops pooled cells built by an earlier factory for this identifier, so dequeue never returns
  // them.
  pool_.erase(identifier);
}

std::shared_ptr<TableViewCell> TableView::dequeueReusableCell(const std::string& identifier) {
  const auto factory = factories_.find(identifier);
  if (factory == factories_.end()) {
    logError("no cell is registered for the identifier \"" + identifier + "\"");
    return nullptr;
  }
  auto& pooled = pool_[identifier];
  if (pooled.empty()) return factory->second(identifier);
  // Takes the most recently pooled cell; only recycled cells get beginReuse, and fresh factory
  // cells do not.
  auto cell = std::move(pooled.back());
  pooled.pop_back();
  cell->beginReuse();
  return cell;
}

void TableView::reloadData() {
  // visible_ is moved out and cleared first, so it is empty while the leaving cells are removed
  // and pooled.
  auto leaving = std::move(visible_);
  visible_.clear();
  for (auto& [indexPath, displayed] : leaving) endDisplaying(indexPath, std::move(displayed));
  measure();
  // This runs after measure because contains() reads the new row counts; a selection at row 5 of a
  // section that now has 3 rows is dropped.
  std::erase_if(selected_, [this](IndexPath p) { return !contains(p); });
  // Set before the layout calls, because layoutVisibleRows does nothing until this is true.
  laidOut_ = true;
  layoutSectionViews();
  layoutVisibleRows();
}

void TableView::layoutSubviews() {
  // The first layout does a full reload; later ones only recycle rows for the current bounds.
  if (!laidOut_)
    reloadData();
  else
    layoutVisibleRows();
}

// ---- measuring

void TableView::measure() {
  // With no source the table has no sections and no index titles.
  const auto source = dataSource_.lock();
  const auto delegate = delegate_.lock();
  sections_.clear();
  indexTitles_ = source ? source->sectionIndexTitles(*this) : std::vector<std::string>{};
  CGFloat y = heightOf(tableHeader_);
  const std::size_t count = source ? source->numberOfSections(*this) : 0;
  for (std::size_t s = 0; s < count; ++s) {
    Section section;
    section.top = y;
    section.headerHeight = measureHeader(delegate.get(), s);
    y += section.headerHeight;
    const std::size_t rows = source->numberOfRowsInSection(*this, s);
    // rowTops holds one more entry than there are rows, so row r spans rowTops[r] to rowTops[r+1].
    // For example, a 20-point header at y 0 followed by two 44-point rows gives tops 20, 64 and
    // 108.
    section.rowTops.reserve(rows + 1);
    for (std::size_t r = 0; r < rows; ++r) {
      section.rowTops.push_back(y);
      y += measureRow(delegate.get(), {s, r});
    }
    section.rowTops.push_back(y);
    section.footerHeight = measureFooter(delegate.get(), s);
    y += section.footerHeight;
    sections_.push_back(std::move(section));
  }
  if (tableFooter_) tableFooter_->setFrame({0, y, bounds().width(), heightOf(tableFooter_)});
  updateContentSize(y + heightOf(tableFooter_));
}

CGFloat TableView::measureRow(TableViewDelegate* delegate, IndexPath indexPath) {
  if (delegate) {
    if (const auto height = delegate->heightForRowAt(*this, indexPath)) {
      if (*height >= 0) return *height;
    }
  }
  // The order is a non-negative delegate height, then a non-negative rowHeight_, else the
  // estimate; a negative delegate answer counts as no answer.
  return rowHeight_ >= 0 ? rowHeight_ : estimatedRowHeight_;
}

CGFloat TableView::measureHeader(TableViewDelegate* delegate, std::size_t section) {
  if (delegate) {
    if (const auto height = delegate->heightForHeaderInSection(*this, section)) {
      if (*height >= 0) return *height;
    }
  }
  // With no explicit height, a section takes the estimated height only if the delegate supplies a
  // view; otherwise it takes no space.
  if (headerHeight_ >= 0) return headerHeight_;
  const bool hasView = delegate && delegate->viewForHeaderInSection(*this, section);
  return hasView ? estimatedHeaderHeight_ : 0;
}

CGFloat TableView::measureFooter(TableViewDelegate* delegate, std::size_t section) {
  if (delegate) {
    if (const auto height = delegate->heightForFooterInSection(*this, section)) {
      if (*height >= 0) return *height;
    }
  }
  if (footerHeight_ >= 0) return footerHeight_;
  const bool hasView = delegate && delegate->viewForFooterInSection(*this, section);
  return hasView ? estimatedHeaderHeight_ : 0;
}

void TableView::updateContentSize(CGFloat height) {
  const Size size{bounds().width(), height};
  if (size == contentSize()) return;
  setContentSize(size);
  if (contentSizeObserver_) contentSizeObserver_(size);
}

std::size_t TableView::numberOfRows(std::size_t section) const {
  // A missing section has zero rows; otherwise the extra closing top is not counted.
  return section < sections_.size() ? sections_[section].rowTops.size() - 1 : 0;
}

bool TableView::contains(IndexPath indexPath) const {
  return indexPath.row < numberOfRows(indexPath.section);
}

Rect TableView::rectForRow(IndexPath indexPath) const {
  if (!contains(indexPath)) return {};
  const auto& tops = sections_[indexPath.section].rowTops;
  const CGFloat top = tops[indexPath.row];
  return {0, top, bounds().width(), tops[indexPath.row + 1] - top};
}

// The rows that overlap `rect` vertically, found by bisection so that long tables stay cheap.
std::vector<IndexPath> TableView::rowsIn(Rect rect) const {
  std::vector<IndexPath> rows;
  if (rect.height() <= 0) return rows;
  for (std::size_t s = 0; s < sections_.size(); ++s) {
    const auto& tops = sections_[s].rowTops;
    // Skips sections lying wholly above or below the rect; front() is the first row's top and
    // back() is the last row's bottom.
    if (tops.back() <= rect.minY() || tops.front() >= rect.maxY()) continue;
    // Finds the first row top after minY, then steps back one to reach the row that holds minY.
    // For example, tops 0, 44, 88 and 132 with minY 50 land on 88, then step back to row 1.
    auto first = std::upper_bound(tops.begin(), tops.end() - 1, rect.minY());
    if (first != tops.begin()) --first;
    for (auto it = first; it + 1 != tops.end() && *it < rect.maxY(); ++it) {
      // A row ending exactly at minY is left out.
      if (*(it + 1) > rect.minY()) rows.push_back({s, std::size_t(it - tops.begin())});
    }
  }
  return rows;
}

// ---- cells on screen

void TableView::layoutVisibleRows() {
  if (!laidOut_) return;
  const auto wanted = rowsIn(bounds());
  for (auto it = visible_.begin(); it != visible_.end();) {
    // binary_search needs wanted to be ascending; rowsIn emits sections and rows in increasing
    // order.
    if (std::binary_search(wanted.begin(), wanted.end(), it->first)) {
      ++it;
      continue;
    }
    // extract removes the entry before endDisplaying takes the cell, and the post-increment keeps
    // the iterator valid.
    auto node = visible_.extract(it++);
    endDisplaying(node.key(), std::move(node.mapped()));
  }
  for (const auto indexPath : wanted) {
    if (!visible_.contains(indexPath)) display(indexPath);
  }
}

void TableView::display(IndexPath indexPath) {
  const auto source = dataSource_.lock();
  // With no source or a null cell the row stays undisplayed, so the next layout asks again.
  auto cell = source ? source->cellForRowAt(*this, indexPath) : nullptr;
  if (!cell) return;
  const bool pooled = factories_.contains(cell->reuseIdentifier());
  cell->setFrame(rectForRow(indexPath));
  addSubview(cell);
  const bool selected = isRowSelected(indexPath);
  // The cell follows the table's selection list, which may have changed while the row was off
  // screen.
  if (cell->isSelected() != selected) cell->setSelected(selected, false);
  visible_[indexPath] = {cell, pooled};
  // The pool cap grows with the most cells shown together and never shrinks.
  mostShownAtOnce_ = std::max(mostShownAtOnce_, visible_.size());
  if (const auto delegate = delegate_.lock()) delegate->willDisplay(*this, *cell, indexPath);
}

void TableView::endDisplaying(IndexPath indexPath, Displayed displayed) {
  displayed.cell->removeFromSuperview();
  if (const auto delegate = delegate_.lock()) {
    delegate->didEndDisplaying(*this, *displayed.cell, indexPath);
  }
  if (!displayed.pooled) return;
  auto& pooled = pool_[displayed.cell->reuseIdentifier()];
  // Cells beyond the per-identifier cap are released.
  if (pooled.size() < mostShownAtOnce_) pooled.push_back(std::move(displayed.cell));
}

void TableView::layoutSectionViews() {
  for (auto& [s, view] : headers_) view->removeFromSuperview();
  for (auto& [s, view] : footers_) view->removeFromSuperview();
  headers_.clear();
  footers_.clear();
  const auto delegate = delegate_.lock();
  // Without a delegate no section views are shown, although measure may still have reserved header
  // or footer space.
  if (!delegate) return;
  for (std::size_t s = 0; s < sections_.size(); ++s) {
    const auto& section = sections_[s];
    const CGFloat width = bounds().width();
    if (auto header = delegate->viewForHeaderInSection(*this, s)) {
      header->setFrame({0, section.top, width, section.headerHeight});
      addSubview(header);
      headers_[s] = std::move(header);
    }
    if (auto footer = delegate->viewForFooterInSection(*this, s)) {
      footer->setFrame({0, section.rowTops.back(), width, section.footerHeight});
      addSubview(footer);
      footers_[s] = std::move(footer);
    }
  }
}

std::shared_ptr<TableViewCell> TableView::cellForRow(IndexPath indexPath) const {
  const auto found = visible_.find(indexPath);
  return found == visible_.end() ? nullptr : found->second.cell;
}

std::vector<std::shared_ptr<TableViewCell>> TableView::visibleCells() const {
  std::vector<std::shared_ptr<TableViewCell>> cells;
  for (const auto& [indexPath, displayed] : visible_) cells.push_back(displayed.cell);
  return cells;
}

std::vector<IndexPath> TableView::indexPathsForVisibleRows() const {
  std::vector<IndexPath> rows;
  for (const auto& [indexPath, displayed] : visible_) rows.push_back(indexPath);
  return rows;
}

std::shared_ptr<View> TableView::headerView(std::size_t section) const {
  const auto found = headers_.find(section);
  return found == headers_.end() ? nullptr : found->second;
}

std::shared_ptr<View> TableView::footerView(std::size_t section) const {
  const auto found = footers_.find(section);
  return found == footers_.end() ? nullptr : found->second;
}

void TableView::scrollToRow(IndexPath indexPath, TableViewScrollPosition position, bool animated) {
  if (!contains(indexPath)) return;
  const Rect row = rectForRow(indexPath);
  const CGFloat viewport = bounds().height();
  CGFloat y = row.minY();
  // Top puts the row's top at the viewport top, middle centres the row, and bottom aligns the
  // row's bottom.
  if (position == TableViewScrollPosition::middle) y = row.midY() - viewport / 2;
  if (position == TableViewScrollPosition::bottom) y = row.maxY() - viewport;
  if (position == TableViewScrollPosition::none) {
    const CGFloat top = contentOffset().y;
    // With none, the view scrolls only when the row is not fully visible, and then just far enough
    // to bring in its nearer edge.
    if (row.minY() >= top && row.maxY() <= top + viewport) return;
    y = row.minY() < top ? row.minY() : row.maxY() - viewport;
  }
  // Clamps the offset to the scrollable range; for example, content 500 tall with a 300-point
  // viewport caps it at 200.
  y = std::clamp<CGFloat>(y, 0, std::max<CGFloat>(0, contentSize().height - viewport));
  setContentOffset({contentOffset().x, y}, animated);
}

void TableView::setTableHeaderView(std::shared_ptr<View> view) {
  // No layout happens here; the new header's height takes effect at the next reload.
  if (tableHeader_) tableHeader_->removeFromSuperview();
  tableHeader_ = std::move(view);
  if (tableHeader_) addSubview(tableHeader_);
}

void TableView::setTableFooterView(std::shared_ptr<View> view) {
  if (tableFooter_) tableFooter_->removeFromSuperview();
  tableFooter_ = std::move(view);
  if (tableFooter_) addSubview(tableFooter_);
}

void TableView::setRefreshControl(std::shared_ptr<RefreshControl> control) {
  if (refreshControl_) refreshControl_->removeFromSuperview();
  refreshControl_ = std::move(control);
  if (refreshControl_) addSubview(refreshControl_);
}

// ---- selection

bool TableView::isRowSelected(IndexPath indexPath) const {
  return std::find(selected_.begin(), selected_.end(), indexPath) != selected_.end();
}

// Keeps selected_ free of duplicates and mirrors the change onto the row's cell if that row is on
// screen.
void TableView::markSelected(IndexPath indexPath, bool selected) {
  if (selected) {
    if (!isRowSelected(indexPath)) selected_.push_back(indexPath);
  } else {
    std::erase(selected_, indexPath);
  }
  if (const auto cell = cellForRow(indexPath)) cell->setSelected(selected, false);
}

void TableView::selectRow(std::optional<IndexPath> indexPath, bool animated,
                          TableViewScrollPosition position) {
  // Single mode or a null path clears every other selection first, so a null path deselects all.
  // Iterating over a copy lets markSelected erase from the list during the loop.
  if (!allowsMultiple_ || !indexPath) {
    for (const auto previous : std::vector<IndexPath>(selected_)) {
      if (previous != indexPath) markSelected(previous, false);
    }
  }
  if (!indexPath || !contains(*indexPath)) return;
  markSelected(*indexPath, true);
  if (position != TableViewScrollPosition::none) scrollToRow(*indexPath, position, animated);
}

void TableView::deselectRow(IndexPath indexPath, bool animated) {
  (void)animated;
  // Programmatic deselection sends no delegate callbacks.
  markSelected(indexPath, false);
}

std::optional<IndexPath> TableView::indexPathForSelectedRow() const {
  // In multiple mode this is the earliest row still selected.
  if (selected_.empty()) return std::nullopt;
  return selected_.front();
}

bool TableView::userTapRow(IndexPath indexPath) {
  if (!allowsSelection_ || !contains(indexPath)) return false;
  // A cell that takes no touches lets none reach its row.
  const auto cell = cellForRow(indexPath);
  if (cell && !cell->isUserInteractionEnabled()) return false;
  const auto delegate = delegate_.lock();
  if (delegate && !delegate->shouldHighlightRowAt(*this, indexPath)) return false;
  // In multiple mode a tap toggles the row; in single mode tapping a selected row selects it
  // again.
  if (allowsMultiple_ && isRowSelected(indexPath))
    userDeselect(indexPath);
  else
    userSelect(indexPath);
  return true;
}

void TableView::userSelect(IndexPath indexPath) {
  const auto delegate = delegate_.lock();
  // The delegate may redirect the selection or veto it by returning null; a redirect to a missing
  // row is ignored.
  const auto target = delegate ? delegate->willSelectRowAt(*this, indexPath) : indexPath;
  if (!target || !contains(*target)) return;
  // Single mode holds one row whatever the delegate says about leaving the previous one.
  if (!allowsMultiple_) {
    for (const auto previous : std::vector<IndexPath>(selected_)) {
      if (previous == *target) continue;
      markSelected(previous, false);
      if (delegate) delegate->didDeselectRowAt(*this, previous);
    }
  }
  markSelected(*target, true);
  if (delegate) delegate->didSelectRowAt(*this, *target);
}

void TableView::userDeselect(IndexPath indexPath) {
  const auto delegate = delegate_.lock();
  const auto target = delegate ? delegate->willDeselectRowAt(*this, indexPath) : indexPath;
  // A redirect to a row that is not selected does nothing.
  if (!target || !isRowSelected(*target)) return;
  markSelected(*target, false);
  if (delegate) delegate->didDeselectRowAt(*this, *target);
}

}  // namespace halvoran::ui
