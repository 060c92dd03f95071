#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/control/RefreshControl.h"
#include "platform/ui/table/TableViewCell.h"
#include "platform/ui/table/TableViewProtocols.h"
#include "platform/ui/view/ScrollView.h"

namespace halvoran::ui {

enum class TableViewStyle { plain, grouped, insetGrouped };
enum class TableViewSeparatorStyle { none, singleLine };
enum class TableViewScrollPosition { none, top, middle, bottom };

// A vertical list of sections of rows. Rows are measured from the delegate's heights, else the
// fixed row height, else the estimate; only the rows inside the bounds have cells, which come
// from the data source and go back to the reuse pool of their identifier when they leave. A pool
// never holds more cells than the table has shown at once: more could never be reused, and a data
// source that makes new cells instead of dequeuing would otherwise grow it with every reload.
//
// Selection: a user's tap (refused when the row's cell takes no touches) goes through willSelect
// (which may redirect or refuse) and didSelect; in single mode it deselects the previous row (with
// the delegate), and tapping the selected row selects it again; in multiple mode tapping a
// selected row deselects it. selectRow and deselectRow call no delegate. reloadData keeps the
// selected rows that still exist. Selected rows are reported in the order they were selected.
class TableView : public ScrollView {
 public:
  static constexpr CGFloat automaticDimension = -1;
  using CellFactory = std::function<std::shared_ptr<TableViewCell>(const std::string& identifier)>;

  explicit TableView(Rect frame = {}, TableViewStyle style = TableViewStyle::plain);

  TableViewStyle style() const { return style_; }
  std::shared_ptr<TableViewDataSource> dataSource() const { return dataSource_.lock(); }
  void setDataSource(std::weak_ptr<TableViewDataSource> dataSource) {
    dataSource_ = std::move(dataSource);
  }
  std::shared_ptr<TableViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<TableViewDelegate>& delegate);

  // ---- cells
  template <class Cell>
  void registerClass(const std::string& identifier) {
    registerFactory(identifier, [](const std::string& id) {
      return std::make_shared<Cell>(TableViewCellStyle::defaultStyle, id);
    });
  }
  void registerFactory(const std::string& identifier, CellFactory factory);
  // A pooled cell (after its prepareForReuse) or a new one; nothing, logged, for an identifier
  // nobody registered.
  std::shared_ptr<TableViewCell> dequeueReusableCell(const std::string& identifier);
  // Measures every row again and displays the rows in view before it returns: their willDisplay
  // comes during the call, so whatever a delegate reads there (a next page to ask for) is to be
  // set before the reload. There is no layout pass of the window to defer the display to.
  void reloadData();
  std::shared_ptr<TableViewCell> cellForRow(IndexPath indexPath) const;
  std::vector<std::shared_ptr<TableViewCell>> visibleCells() const;
  std::vector<IndexPath> indexPathsForVisibleRows() const;
  std::size_t numberOfSections() const { return sections_.size(); }
  std::size_t numberOfRows(std::size_t section) const;
  Rect rectForRow(IndexPath indexPath) const;
  void scrollToRow(IndexPath indexPath, TableViewScrollPosition position, bool animated);
  // The header and footer views the delegate gave for the sections on screen.
  std::shared_ptr<View> headerView(std::size_t section) const;
  std::shared_ptr<View> footerView(std::size_t section) const;
  const std::vector<std::string>& sectionIndexTitles() const { return indexTitles_; }

  // ---- measures
  CGFloat rowHeight() const { return rowHeight_; }
  void setRowHeight(CGFloat height) { rowHeight_ = height; }
  CGFloat estimatedRowHeight() const { return estimatedRowHeight_; }
  void setEstimatedRowHeight(CGFloat height) { estimatedRowHeight_ = height; }
  CGFloat sectionHeaderHeight() const { return headerHeight_; }
  void setSectionHeaderHeight(CGFloat height) { headerHeight_ = height; }
  CGFloat estimatedSectionHeaderHeight() const { return estimatedHeaderHeight_; }
  void setEstimatedSectionHeaderHeight(CGFloat height) { estimatedHeaderHeight_ = height; }
  CGFloat sectionFooterHeight() const { return footerHeight_; }
  void setSectionFooterHeight(CGFloat height) { footerHeight_ = height; }
  CGFloat sectionHeaderTopPadding() const { return headerTopPadding_; }
  void setSectionHeaderTopPadding(CGFloat padding) { headerTopPadding_ = padding; }
  // Hears the content size each time it changes.
  void setContentSizeObserver(std::function<void(Size)> observer) {
    contentSizeObserver_ = std::move(observer);
  }

  // ---- look
  TableViewSeparatorStyle separatorStyle() const { return separatorStyle_; }
  void setSeparatorStyle(TableViewSeparatorStyle style) { separatorStyle_ = style; }
  EdgeInsets separatorInset() const { return separatorInset_; }
  void setSeparatorInset(EdgeInsets insets) { separatorInset_ = insets; }
  bool cellLayoutMarginsFollowReadableWidth() const { return followReadableWidth_; }
  void setCellLayoutMarginsFollowReadableWidth(bool on) { followReadableWidth_ = on; }
  const std::shared_ptr<View>& tableHeaderView() const { return tableHeader_; }
  void setTableHeaderView(std::shared_ptr<View> view);
  const std::shared_ptr<View>& tableFooterView() const { return tableFooter_; }
  void setTableFooterView(std::shared_ptr<View> view);
  const std::shared_ptr<RefreshControl>& refreshControl() const { return refreshControl_; }
  void setRefreshControl(std::shared_ptr<RefreshControl> control);

  // ---- selection
  bool allowsSelection() const { return allowsSelection_; }
  void setAllowsSelection(bool on) { allowsSelection_ = on; }
  bool allowsMultipleSelection() const { return allowsMultiple_; }
  void setAllowsMultipleSelection(bool on) { allowsMultiple_ = on; }
  void selectRow(std::optional<IndexPath> indexPath, bool animated,
                 TableViewScrollPosition position = TableViewScrollPosition::none);
  void deselectRow(IndexPath indexPath, bool animated);
  std::optional<IndexPath> indexPathForSelectedRow() const;
  const std::vector<IndexPath>& indexPathsForSelectedRows() const { return selected_; }
  // A user's tap on the row, through the delegate. False when the table ignores it.
  bool userTapRow(IndexPath indexPath);

  void layoutSubviews() override;

 protected:
  void contentOffsetDidChange() override { layoutVisibleRows(); }

 private:
  struct Section {
    CGFloat top = 0;
    CGFloat headerHeight = 0;
    std::vector<CGFloat> rowTops;  // one more than the rows: the last is the rows' end
    CGFloat footerHeight = 0;
  };
  struct Displayed {
    std::shared_ptr<TableViewCell> cell;
    bool pooled;
  };

  void measure();
  CGFloat measureRow(TableViewDelegate* delegate, IndexPath indexPath);
  CGFloat measureHeader(TableViewDelegate* delegate, std::size_t section);
  CGFloat measureFooter(TableViewDelegate* delegate, std::size_t section);
  void updateContentSize(CGFloat height);
  bool contains(IndexPath indexPath) const;
  std::vector<IndexPath> rowsIn(Rect rect) const;
  void layoutVisibleRows();
  void endDisplaying(IndexPath indexPath, Displayed displayed);
  void display(IndexPath indexPath);
  void layoutSectionViews();
  void markSelected(IndexPath indexPath, bool selected);
  bool isRowSelected(IndexPath indexPath) const;
  void userSelect(IndexPath indexPath);
  void userDeselect(IndexPath indexPath);

  TableViewStyle style_;
  std::weak_ptr<TableViewDataSource> dataSource_;
  std::weak_ptr<TableViewDelegate> delegate_;
  std::map<std::string, CellFactory, std::less<>> factories_;
  std::map<std::string, std::vector<std::shared_ptr<TableViewCell>>, std::less<>> pool_;
  std::map<IndexPath, Displayed> visible_;
  std::size_t mostShownAtOnce_ = 0;  // the bound of each reuse pool
  std::vector<Section> sections_;
  std::map<std::size_t, std::shared_ptr<View>> headers_;
  std::map<std::size_t, std::shared_ptr<View>> footers_;
  std::vector<std::string> indexTitles_;
  std::vector<IndexPath> selected_;
  std::function<void(Size)> contentSizeObserver_;
  CGFloat rowHeight_ = automaticDimension;
  CGFloat estimatedRowHeight_ = 44;
  CGFloat headerHeight_ = automaticDimension;
  CGFloat estimatedHeaderHeight_ = 28;
  CGFloat footerHeight_ = automaticDimension;
  CGFloat headerTopPadding_ = 0;
  TableViewSeparatorStyle separatorStyle_ = TableViewSeparatorStyle::singleLine;
  EdgeInsets separatorInset_{0, 16, 0, 0};
  bool followReadableWidth_ = false;
  std::shared_ptr<View> tableHeader_;
  std::shared_ptr<View> tableFooter_;
  std::shared_ptr<RefreshControl> refreshControl_;
  bool allowsSelection_ = true;
  bool allowsMultiple_ = false;
  bool laidOut_ = false;
};

}  // namespace halvoran::ui
