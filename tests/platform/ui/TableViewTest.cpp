/*
 * Tests table view cell reuse, row measurement, visibility callbacks and selection, all through
 * one shared data source and delegate. The Source records every delegate call as text such as
 * "show 0.2". It can supply per-row heights, redirect or refuse a selection, and hand out fresh
 * cells instead of dequeuing. The fixture makes the table 320 wide with 50-point rows, so the
 * default 100-point height shows rows 0 and 1. Most tests call reloadData, then scroll, tap or
 * select, and compare the visible rows, the selected rows and the call log.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "platform/foundation/LogSink.h"
#include "platform/ui/table/TableView.h"
#include "support/Layers.h"
#include "support/ui/TableDriver.h"
#include "support/ui/UiDriver.h"

namespace halvoran::ui {
namespace {
namespace table_view_test {

// Counts each prepareForReuse call and keeps every selected flag it is told, calling the base
// class first in both cases.
struct CountingCell : TableViewCell {
  using TableViewCell::TableViewCell;
  void prepareForReuse() override {
    TableViewCell::prepareForReuse();
    ++prepared;
  }
  void setSelected(bool selected, bool animated) override {
    TableViewCell::setSelected(selected, animated);
    told.push_back(selected);
  }
  int prepared = 0;
  std::vector<bool> told;
};

// Rows per section, optional heights, and a log of every delegate call.
struct Source : TableViewDataSource, TableViewDelegate {
  // One section of ten rows unless a test changes it. The table is told the size only on its next
  // reload.
  std::vector<std::size_t> rows{10};
  // Used for any row index below the vector's size, whatever the section. Other rows get nullopt,
  // and the table uses its rowHeight for them.
  std::vector<CGFloat> heights;  // by row of section 0, when given
  // When set, willSelectRowAt sends the selection to this row instead of the tapped one.
  std::optional<IndexPath> redirect;
  // When true, willSelectRowAt returns nullopt, and nothing gets selected.
  bool refuse = false;
  std::vector<std::string> calls;
  // Makes a new cell for every row instead of dequeuing, and keeps a weak hold of each.
  bool freshCells = false;
  // Weak pointers, so a test can count how many made cells the table still keeps alive.
  std::vector<std::weak_ptr<TableViewCell>> made;

  static std::string text(IndexPath p) {
    return std::to_string(p.section) + "." + std::to_string(p.row);
  }
  std::size_t numberOfSections(TableView&) override { return rows.size(); }
  std::size_t numberOfRowsInSection(TableView&, std::size_t s) override { return rows[s]; }
  // Dequeues by the "cell" identifier unless freshCells is set. In that case it builds a
  // CountingCell directly and records it in made.
  std::shared_ptr<TableViewCell> cellForRowAt(TableView& table, IndexPath) override {
    if (!freshCells) return table.dequeueReusableCell("cell");
    auto cell = std::make_shared<CountingCell>(TableViewCellStyle::defaultStyle, "cell");
    made.push_back(cell);
    return cell;
  }
  std::optional<CGFloat> heightForRowAt(TableView&, IndexPath p) override {
    if (p.row < heights.size()) return heights[p.row];
    return std::nullopt;
  }
  void willDisplay(TableView&, TableViewCell&, IndexPath p) override {
    calls.push_back("show " + text(p));
  }
  void didEndDisplaying(TableView&, TableViewCell&, IndexPath p) override {
    calls.push_back("hide " + text(p));
  }
  // Every attempt is logged before the refuse or redirect decision, so a refused tap still leaves
  // "will" in the log.
  std::optional<IndexPath> willSelectRowAt(TableView&, IndexPath p) override {
    calls.push_back("will " + text(p));
    if (refuse) return std::nullopt;
    return redirect ? *redirect : p;
  }
  void didSelectRowAt(TableView&, IndexPath p) override { calls.push_back("select " + text(p)); }
  void didDeselectRowAt(TableView&, IndexPath p) override {
    calls.push_back("deselect " + text(p));
  }
};

// Registers CountingCell under "cell" and makes source both the data source and the delegate. A
// height of 100 with 50-point rows gives two visible rows.
struct TableFixture {
  explicit TableFixture(CGFloat height = 100)
      : table(std::make_shared<TableView>(Rect{0, 0, 320, height})) {
    table->registerClass<CountingCell>("cell");
    table->setRowHeight(50);
    table->setDataSource(source);
    table->setDelegate(source);
  }
  std::vector<IndexPath> visible() const { return table->indexPathsForVisibleRows(); }
  // A dynamic_cast to a reference throws std::bad_cast if the table returns a cell of another
  // type.
  CountingCell& cell(IndexPath p) const {
    return dynamic_cast<CountingCell&>(*table->cellForRow(p));
  }
  test_support::UiEnvironment env;
  std::shared_ptr<Source> source = std::make_shared<Source>();
  std::shared_ptr<TableView> table;
};

TEST(TableView, CellsAreReusedAndPreparedOncePerReuse) {
  TableFixture f;
  // The first load creates two fresh cells, which have not been prepared for reuse yet.
  f.table->reloadData();
  ASSERT_EQ(f.visible(), (std::vector<IndexPath>{{0, 0}, {0, 1}}));
  const auto first = f.table->visibleCells();
  for (const auto& c : first) EXPECT_EQ(dynamic_cast<CountingCell&>(*c).prepared, 0);
  // A reload hands back the same two cells, each prepared once.
  f.table->reloadData();
  const auto again = f.table->visibleCells();
  EXPECT_EQ(std::set(first.begin(), first.end()), std::set(again.begin(), again.end()));
  for (const auto& c : again) EXPECT_EQ(dynamic_cast<CountingCell&>(*c).prepared, 1);
  // Scrolling to row 5 shows rows 5 and 6 in the same two cells, now prepared twice.
  test_support::scroll(*f.table, {0, 5});
  EXPECT_EQ(f.visible(), (std::vector<IndexPath>{{0, 5}, {0, 6}}));
  for (const auto& c : f.table->visibleCells()) {
    EXPECT_TRUE(std::find(first.begin(), first.end(), c) != first.end()) << "a new cell was made";
    EXPECT_EQ(dynamic_cast<CountingCell&>(*c).prepared, 2);
  }
}

// A cell takes in its table's margins until told not to; a plain view never does.
TEST(TableView, CellsPreserveTheirTablesMarginsByDefault) {
  const test_support::UiEnvironment env;
  const auto cell = std::make_shared<TableViewCell>();
  EXPECT_TRUE(cell->preservesSuperviewLayoutMargins());
  EXPECT_FALSE(cell->contentView()->preservesSuperviewLayoutMargins());
  cell->setPreservesSuperviewLayoutMargins(false);
  EXPECT_FALSE(cell->preservesSuperviewLayoutMargins());
}

TEST(TableView, ALongTableMakesCellsOnlyForTheRowsOnScreen) {
  // A height of 880 with 44-point rows gives exactly 20 visible rows.
  TableFixture f(20 * 44);
  int made = 0;
  f.table->registerFactory("cell", [&](const std::string& id) {
    ++made;
    return std::make_shared<CountingCell>(TableViewCellStyle::defaultStyle, id);
  });
  f.table->setRowHeight(44);
  f.source->rows = {10'000};
  f.table->reloadData();
  // The second reload reuses the 20 cells the factory made, so the count stays at 20. The content
  // is 10,000 × 44 = 440,000 points high.
  f.table->reloadData();
  EXPECT_EQ(made, 20);
  EXPECT_EQ(f.table->visibleCells().size(), 20U);
  EXPECT_EQ(f.table->contentSize().height, 440'000);
}

// A source that never dequeues still hands back cells of a registered identifier; the reuse pool
// keeps no more of them than the table shows at once, however often it reloads.
TEST(TableView, TheReusePoolHoldsNoMoreCellsThanTheTableShows) {
  TableFixture f;
  f.source->freshCells = true;
  // Each reload gets two new cells, so six reloads make 12 in total.
  for (int reload = 0; reload < 6; ++reload) f.table->reloadData();
  ASSERT_EQ(f.visible().size(), 2U);
  ASSERT_EQ(f.source->made.size(), 12U);
  // Counts the cells still held: the two on screen and the two kept in the pool.
  const auto alive = std::count_if(f.source->made.begin(), f.source->made.end(),
                                   [](const auto& cell) { return !cell.expired(); });
  EXPECT_EQ(alive, 4) << "two on screen and at most two pooled";
  // The pooled cells are still handed out to a source that dequeues.
  f.source->freshCells = false;
  // Dequeuing draws on the pool, so no cell is made, and each visible cell has been prepared
  // exactly once.
  f.table->reloadData();
  EXPECT_EQ(f.source->made.size(), 12U);
  for (const auto& c : f.table->visibleCells()) {
    EXPECT_EQ(dynamic_cast<CountingCell&>(*c).prepared, 1);
  }
}

TEST(TableView, UnregisteredIdentifierDequeuesNothingAndLogs) {
  struct Sink : platform::LogSink {
    std::vector<std::string> lines;
    void write(const platform::LogRecord& r) override { lines.push_back(r.message); }
  };
  TableFixture f;
  const auto sink = std::make_shared<Sink>();
  // The previous sink is put back before the assertions, so a failed check cannot leave the
  // capture sink installed.
  const auto previous = platform::setLogSink(sink);
  EXPECT_EQ(f.table->dequeueReusableCell("other"), nullptr);
  platform::setLogSink(previous);
  ASSERT_EQ(sink->lines.size(), 1U);
  // The log line quotes the unregistered identifier.
  EXPECT_NE(sink->lines[0].find("\"other\""), std::string::npos);
  // A row whose cell is missing stays empty; the others still show.
  struct Missing : Source {
    // Returns no cell for row 0. The table leaves that row out of the visible rows and still shows
    // row 1.
    std::shared_ptr<TableViewCell> cellForRowAt(TableView& t, IndexPath p) override {
      return p.row == 0 ? nullptr : Source::cellForRowAt(t, p);
    }
  };
  auto missing = std::make_shared<Missing>();
  f.table->setDataSource(missing);
  f.table->reloadData();
  EXPECT_EQ(f.visible(), (std::vector<IndexPath>{{0, 1}}));
}

// Each case uses a 100-point viewport. Fixed rows give 10 × 50 = 500. Ten estimated rows give a
// 440 total, which means 44 points each and rows 0 to 2 visible. Heights 10, 20, 30 and 90 plus
// six rows of 50 give 450. An offset of 75 shows rows 1 to 3, and an offset of 450 shows only row
// 9.
TEST(TableView, RowsAreMeasuredFromHeightsAndTheViewportShowsThem) {
  struct Case {
    const char* what;
    std::vector<CGFloat> heights;
    CGFloat rowHeight;
    CGFloat offset;
    std::vector<std::size_t> visible;
    CGFloat contentHeight;
  } const cases[] = {
      {"fixed rows", {}, 50, 0, {0, 1}, 500},
      {"estimate", {}, TableView::automaticDimension, 0, {0, 1, 2}, 440},
      {"delegate heights", {10, 20, 30, 90}, 50, 0, {0, 1, 2, 3}, 450},
      {"scrolled into a row", {}, 50, 75, {1, 2, 3}, 500},
      {"end of the content", {}, 50, 450, {9}, 500},
  };
  for (const auto& c : cases) {
    TableFixture f;
    f.source->heights = c.heights;
    f.table->setRowHeight(c.rowHeight);
    std::vector<Size> sizes;
    // Records each content size the table reports, so the test can check how many reports there
    // were.
    f.table->setContentSizeObserver([&](Size s) { sizes.push_back(s); });
    f.table->reloadData();
    f.table->setContentOffset({0, c.offset});
    std::vector<IndexPath> expected;
    for (const auto r : c.visible) expected.push_back({0, r});
    EXPECT_EQ(f.visible(), expected) << c.what;
    EXPECT_EQ(sizes, (std::vector<Size>{{320, c.contentHeight}})) << c.what;
    // A reload that produces the same size adds no second report.
    f.table->reloadData();
    EXPECT_EQ(sizes.size(), 1U) << c.what << ": unchanged size reported again";
  }
}

TEST(TableView, SectionsHeadersFootersAndTableViewsAddUp) {
  // Only section 1 gets a header view, and only section 0 a footer height.
  struct Headers : Source {
    std::shared_ptr<View> viewForHeaderInSection(TableView&, std::size_t s) override {
      return s == 1 ? std::make_shared<View>() : nullptr;
    }
    std::optional<CGFloat> heightForFooterInSection(TableView&, std::size_t s) override {
      return s == 0 ? std::optional<CGFloat>(15) : std::nullopt;
    }
  };
  TableFixture f(1000);
  auto source = std::make_shared<Headers>();
  source->rows = {2, 1};
  f.table->setDataSource(source);
  f.table->setDelegate(source);
  // The section 1 header has no height of its own, so the estimate of 30 is used.
  f.table->setEstimatedSectionHeaderHeight(30);
  f.table->setTableHeaderView(std::make_shared<View>(Rect{0, 0, 320, 44}));
  f.table->setTableFooterView(std::make_shared<View>(Rect{0, 0, 320, 44}));
  f.table->reloadData();
  // 44 header, 2 rows, 15 footer, 30 header, 1 row, 44 footer
  EXPECT_EQ(f.table->contentSize().height, 44 + 100 + 15 + 30 + 50 + 44);
  // Section 1's first row starts below the table header, section 0's two rows, its footer and
  // section 1's header.
  EXPECT_EQ(f.table->rectForRow({1, 0}).minY(), 44 + 100 + 15 + 30);
  ASSERT_TRUE(f.table->headerView(1));
  EXPECT_EQ(f.table->headerView(1)->frame().minY(), 44 + 100 + 15);
  EXPECT_FALSE(f.table->headerView(0));
  EXPECT_EQ(f.table->tableFooterView()->frame().minY(), 44 + 100 + 15 + 30 + 50);
}

TEST(TableView, ScrollingShowsAndHidesCellsThroughTheDelegate) {
  TableFixture f;
  f.table->reloadData();
  f.source->calls.clear();
  // Moving one row down shows row 2 and hides row 0, and each delegate call arrives in that order.
  test_support::scroll(*f.table, {0, 1});
  EXPECT_EQ(f.source->calls, (std::vector<std::string>{"hide 0.0", "show 0.2"}));
  // Row 9 at the top would need an offset of 450, but the largest offset is 500 - 100 = 400.
  f.table->scrollToRow({0, 9}, TableViewScrollPosition::top, false);
  EXPECT_EQ(f.table->contentOffset().y, 400) << "clamped to the content";
  // Row 8 spans 400 to 450, inside the current viewport, so the position none leaves the offset
  // alone.
  f.table->scrollToRow({0, 8}, TableViewScrollPosition::none, false);
  EXPECT_EQ(f.table->contentOffset().y, 400) << "already visible";
}

TEST(TableView, SelectionRules) {
  using Calls = std::vector<std::string>;
  struct Case {
    const char* what;
    bool multiple;
    std::optional<IndexPath> redirect;
    bool refuse;
    std::vector<IndexPath> taps;
    Calls lastTapCalls;
    std::vector<IndexPath> selected;
  } const cases[] = {
      {"single",
       false,
       {},
       false,
       {{0, 0}, {0, 1}},
       {"will 0.1", "deselect 0.0", "select 0.1"},
       {{0, 1}}},
      {"single, tap the selected row",
       false,
       {},
       false,
       {{0, 1}, {0, 1}},
       {"will 0.1", "select 0.1"},
       {{0, 1}}},
      {"multiple, in tap order",
       true,
       {},
       false,
       {{0, 3}, {0, 0}, {0, 2}},
       {"will 0.2", "select 0.2"},
       {{0, 3}, {0, 0}, {0, 2}}},
      {"multiple, tap the selected row",
       true,
       {},
       false,
       {{0, 3}, {0, 0}, {0, 3}},
       {"deselect 0.3"},
       {{0, 0}}},
      {"redirected", false, IndexPath{0, 4}, false, {{0, 1}}, {"will 0.1", "select 0.4"}, {{0, 4}}},
      {"refused", false, {}, true, {{0, 1}}, {"will 0.1"}, {}},
  };
  // A fresh fixture for each case. Only the last tap gets the case's redirect or refusal and a
  // cleared log, so the expected calls are those of that tap alone.
  for (const auto& c : cases) {
    TableFixture f;
    f.table->setAllowsMultipleSelection(c.multiple);
    f.table->reloadData();
    for (std::size_t i = 0; i < c.taps.size(); ++i) {
      if (i + 1 == c.taps.size()) {
        f.source->redirect = c.redirect;
        f.source->refuse = c.refuse;
        f.source->calls.clear();
      }
      EXPECT_TRUE(test_support::tapRow(*f.table, c.taps[i])) << c.what;
    }
    EXPECT_EQ(f.source->calls, c.lastTapCalls) << c.what;
    EXPECT_EQ(f.table->indexPathsForSelectedRows(), c.selected) << c.what;
    // Each visible cell's selected state must agree with the table's list of selected rows.
    for (const auto& p : f.visible()) {
      const bool selected = std::find(c.selected.begin(), c.selected.end(), p) != c.selected.end();
      EXPECT_EQ(f.cell(p).isSelected(), selected) << c.what << " row " << p.row;
    }
  }
}

TEST(TableView, ARowWhoseCellTakesNoTouchesCannotBeTapped) {
  TableFixture f;
  f.table->reloadData();
  f.cell({0, 1}).setUserInteractionEnabled(false);
  // A cell that takes no touches makes the tap fail before willSelectRowAt is asked.
  EXPECT_FALSE(test_support::tapRow(*f.table, {0, 1}));
  EXPECT_TRUE(std::none_of(f.source->calls.begin(), f.source->calls.end(),
                           [](const std::string& call) { return call.rfind("will", 0) == 0; }));
  EXPECT_TRUE(f.table->indexPathsForSelectedRows().empty());
  EXPECT_TRUE(test_support::tapRow(*f.table, {0, 0}));
  EXPECT_EQ(f.table->indexPathsForSelectedRows(), (std::vector<IndexPath>{{0, 0}}));
}

TEST(TableView, ProgrammaticSelectionCallsNoDelegateAndSurvivesReload) {
  // A 1000-point table shows all ten rows, so every row has a cell to check.
  TableFixture f(1000);
  f.table->setAllowsMultipleSelection(true);
  f.table->reloadData();
  f.source->calls.clear();
  f.table->selectRow(IndexPath{0, 7}, false);
  f.table->selectRow(IndexPath{0, 2}, false);
  // Deselecting a row that is not selected has no effect, so row 9 is selected afresh after 7 and
  // 2.
  f.table->deselectRow({0, 9}, false);
  f.table->selectRow(IndexPath{0, 9}, false);
  EXPECT_TRUE(f.source->calls.empty());
  EXPECT_EQ(f.table->indexPathsForSelectedRows(), (std::vector<IndexPath>{{0, 7}, {0, 2}, {0, 9}}));
  f.source->rows = {8};
  // After shrinking to eight rows, row 9 no longer exists and drops out of the selection. Rows 7
  // and 2 keep their selected cells.
  f.table->reloadData();
  EXPECT_EQ(f.table->indexPathsForSelectedRows(), (std::vector<IndexPath>{{0, 7}, {0, 2}}));
  EXPECT_TRUE(f.cell({0, 7}).isSelected());
  EXPECT_TRUE(f.cell({0, 2}).isSelected());
  EXPECT_FALSE(f.cell({0, 3}).isSelected());
  // The single selected row is the first in selection order, which is row 7, not the lowest index.
  EXPECT_EQ(f.table->indexPathForSelectedRow(), (IndexPath{0, 7}));
  // With selection turned off, a tap selects nothing and reports failure.
  f.table->setAllowsSelection(false);
  EXPECT_FALSE(test_support::tapRow(*f.table, {0, 1}));
}

TEST(TableView, PullToRefreshSendsOneValueChangedUntilEnded) {
  TableFixture f;
  // With no refresh control, a pull does nothing and reports false.
  EXPECT_FALSE(test_support::pullToRefresh(*f.table));
  f.table->setRefreshControl(std::make_shared<RefreshControl>());
  int pulls = 0;
  f.table->refreshControl()->addAction([&](Control&) { ++pulls; }, valueChanged);
  EXPECT_TRUE(test_support::pullToRefresh(*f.table));
  // A second pull while the first is still refreshing sends no event, so only two pulls count in
  // total.
  EXPECT_FALSE(test_support::pullToRefresh(*f.table));
  f.table->refreshControl()->endRefreshing();
  EXPECT_TRUE(test_support::pullToRefresh(*f.table));
  EXPECT_EQ(pulls, 2);
}

}  // namespace table_view_test
}  // namespace
}  // namespace halvoran::ui
