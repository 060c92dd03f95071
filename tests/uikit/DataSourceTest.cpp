#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/ui/table/TableView.h"
#include "platform/ui/table/TableViewCell.h"
#include "support/Layers.h"
#include "support/ui/UiDriver.h"
#include "uikit/lists/DataSource.h"
#include "uikit/lists/TableViewDataSource.h"
#include "uikit/lists/TableViewPresenter.h"

namespace halvoran::uikit {
namespace {

// A list model that counts as the same row by id alone.
struct Note {
  int id = 0;
  std::string title;
  friend bool operator==(const Note& a, const Note& b) { return a.id == b.id; }
};
using Source = DataSource<Note>;

Source::Section notes(std::vector<int> ids, const std::string& identifier = "NoteCell") {
  Source::Section rows;
  for (int id : ids) rows.push_back({Note{id, "note " + std::to_string(id)}, identifier});
  return rows;
}

std::vector<std::int64_t> positions(const std::vector<DiffStep<Note>>& steps, bool insert) {
  std::vector<std::int64_t> positions;
  for (const auto& step : steps) {
    if (step.isInsert() == insert) positions.push_back(step.position());
  }
  return positions;
}

TEST(DataSource, UpdateGrowsSectionsAndAnswersTheSteps) {
  Source source;
  auto steps = source.update(2, notes({1, 2, 3}));
  EXPECT_EQ(positions(steps, true), (std::vector<std::int64_t>{0, 1, 2}));
  EXPECT_EQ(steps.size(), 3u);
  ASSERT_EQ(source.items().size(), 3u);
  EXPECT_EQ(source.rows(0)->size(), 0u);
  EXPECT_EQ(source.items(1), std::vector<Note>{});  // an empty section, not none
  EXPECT_EQ(source.rows(2)->size(), 3u);

  // Equal rows: no steps, yet new titles and identifiers are stored.
  auto again = notes({1, 2, 3}, "OtherCell");
  again[1].first.title = "renamed";
  EXPECT_TRUE(source.update(2, again).empty());
  EXPECT_EQ(source.item({2, 1})->second, "OtherCell");
  EXPECT_EQ(source.item({2, 1})->first.title, "renamed");

  // A lower section leaves the higher ones alone.
  EXPECT_EQ(positions(source.update(0, notes({9})), true), (std::vector<std::int64_t>{0}));
  EXPECT_EQ(source.items().size(), 3u);
  EXPECT_EQ(source.rows(2)->size(), 3u);

  // No rows: every old row is deleted, the section stays.
  steps = source.update(2, {});
  EXPECT_EQ(positions(steps, false), (std::vector<std::int64_t>{0, 1, 2}));
  EXPECT_EQ(steps.size(), 3u);
  EXPECT_EQ(source.items().size(), 3u);
  EXPECT_EQ(source.rows(2)->size(), 0u);
}

TEST(DataSource, LookupsOutsideTheRowsFindNothing) {
  Source source;
  source.update(1, notes({4, 5}));
  const auto negative = std::numeric_limits<std::size_t>::max();  // what -1 becomes
  const ui::IndexPath outside[] = {{0, 0}, {1, 2}, {2, 0}, {negative, 0}, {1, negative}};
  for (const auto& path : outside) {
    SCOPED_TRACE(std::to_string(path.section) + "/" + std::to_string(path.row));
    EXPECT_EQ(source.item(path), nullptr);
  }
  for (std::int64_t section : {-1, 2, 7}) {
    SCOPED_TRACE(section);
    EXPECT_FALSE(source.rows(section).has_value());
    EXPECT_FALSE(source.items(section).has_value());
  }
  EXPECT_EQ(source.item({1, 1})->first.id, 5);
  EXPECT_EQ(source.items(1), (std::vector<Note>{{4, ""}, {5, ""}}));
}

TEST(DataSource, NegativeSectionChangesNothing) {
  Source source;
  source.update(0, notes({1}));
#ifdef NDEBUG
  EXPECT_TRUE(source.update(-1, notes({2})).empty());
  source.replace(-1, notes({3}));
  ASSERT_EQ(source.items().size(), 1u);
  EXPECT_EQ(source.items(0), (std::vector<Note>{{1, ""}}));
#else
  EXPECT_DEATH(source.update(-1, notes({2})), "sections are numbered from 0");
  EXPECT_DEATH(source.replace(-1, notes({2})), "sections are numbered from 0");
#endif
}

// A model that counts how often two of it are compared.
struct CountedNote {
  int id = 0;
  std::string title;
  static inline int comparisons = 0;
  friend bool operator==(const CountedNote& a, const CountedNote& b) {
    ++comparisons;
    return a.id == b.id;
  }
};

TEST(DataSource, ReplaceStoresTheNewRowsWithoutComparingThem) {
  DataSource<CountedNote> source;
  source.replace(0, {{{1, "walk"}, "NoteCell"}, {{2, "swim"}, "NoteCell"}});
  CountedNote::comparisons = 0;
  // Equal by id, changed otherwise: the new rows are stored as given, none compared.
  source.replace(0,
                 {{{1, "run"}, "OtherCell"}, {{2, "swim"}, "NoteCell"}, {{3, "row"}, "NoteCell"}});
  EXPECT_EQ(CountedNote::comparisons, 0);
  ASSERT_EQ(source.rows(0)->size(), 3u);
  EXPECT_EQ(source.item({0, 0})->first.title, "run");
  EXPECT_EQ(source.item({0, 0})->second, "OtherCell");
  EXPECT_EQ(source.item({0, 2})->first.id, 3);

  // A section beyond the end: empty sections up to it, the lower ones untouched.
  source.replace(3, {{{9, "late"}, "NoteCell"}});
  ASSERT_EQ(source.items().size(), 4u);
  EXPECT_EQ(source.rows(0)->size(), 3u);
  EXPECT_EQ(source.rows(1)->size(), 0u);
  EXPECT_EQ(source.rows(2)->size(), 0u);
  EXPECT_EQ(source.item({3, 0})->first.title, "late");

  // Replaced by nothing: the section stays, empty.
  source.replace(0, {});
  EXPECT_EQ(source.items().size(), 4u);
  EXPECT_EQ(source.rows(0)->size(), 0u);
  EXPECT_EQ(CountedNote::comparisons, 0);
  // The count is live: a comparison made here is counted.
  EXPECT_TRUE((CountedNote{1, "a"} == CountedNote{1, "b"}));
  EXPECT_EQ(CountedNote::comparisons, 1);
}

// Records every row it is asked to fill and answers the dequeued cell.
struct NotePresenter {
  using Model = Note;
  struct Call {
    int id;
    std::shared_ptr<ui::TableViewCell> cell;
    ui::IndexPath indexPath;
    ui::TableView* table;
  };
  std::shared_ptr<std::vector<Call>> calls = std::make_shared<std::vector<Call>>();
  std::shared_ptr<ui::TableViewCell> cell(const Note& note, const TableViewProperties& properties) {
    calls->push_back(
        {note.id, properties.dequeuedCell, properties.indexPath, properties.tableView.get()});
    return properties.dequeuedCell;
  }
};
static_assert(TableViewPresenter<NotePresenter>);
static_assert(!TableViewPresenter<Note>);
static_assert(TableViewPresenter<SharedPresenter<NotePresenter>>);

struct TableListTest : ::testing::Test {
  ui::test_support::UiEnvironment env;
  std::shared_ptr<ui::TableView> table = std::make_shared<ui::TableView>(ui::Rect{0, 0, 320, 600});
  NotePresenter presenter;
  std::shared_ptr<TableViewDataSource<Note, NotePresenter>> list =
      std::make_shared<TableViewDataSource<Note, NotePresenter>>(presenter);
  void SetUp() override { table->registerClass<ui::TableViewCell>("NoteCell"); }
};

TEST_F(TableListTest, AnswersTheTableFromItsSections) {
  list->dataSource().update(0, notes({1, 2}));
  list->dataSource().update(2, notes({3}));
  EXPECT_EQ(list->numberOfSections(*table), 3U);
  const struct {
    std::size_t section;
    std::size_t rows;
  } counts[] = {{0, 2}, {1, 0}, {2, 1}, {3, 0}, {99, 0}};
  for (const auto& c : counts) {
    EXPECT_EQ(list->numberOfRowsInSection(*table, c.section), c.rows) << c.section;
  }
}

TEST_F(TableListTest, ThePresenterFillsTheDequeuedCellOfEachRow) {
  list->dataSource().update(1, notes({7, 8}));
  const auto cell = list->cellForRowAt(*table, {1, 1});
  ASSERT_EQ(presenter.calls->size(), 1U);
  const auto& call = presenter.calls->front();
  EXPECT_EQ(call.id, 8);
  EXPECT_EQ(call.cell, cell);
  EXPECT_EQ(call.cell->reuseIdentifier(), "NoteCell");
  EXPECT_EQ(call.indexPath, (ui::IndexPath{1, 1}));
  EXPECT_EQ(call.table, table.get());
}

TEST_F(TableListTest, MissingRowsAndUnregisteredCellsGivePlainCellsWithoutThePresenter) {
  list->dataSource().update(0, notes({1}, "UnknownCell"));
  for (const ui::IndexPath path : {ui::IndexPath{0, 0}, ui::IndexPath{0, 5}, ui::IndexPath{4, 0}}) {
    const auto cell = list->cellForRowAt(*table, path);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->reuseIdentifier(), "");
    EXPECT_EQ(cell->style(), ui::TableViewCellStyle::defaultStyle);
  }
  EXPECT_TRUE(presenter.calls->empty());
}

// Installed as the table's data source, the list drives the table: rows appear after a reload.
TEST_F(TableListTest, InstalledListFeedsTheTable) {
  table->setDataSource(list);
  list->dataSource().update(0, notes({1, 2, 3}));
  table->reloadData();
  EXPECT_EQ(table->numberOfSections(), 1U);
  EXPECT_EQ(table->numberOfRows(0), 3U);
  EXPECT_EQ(presenter.calls->size(), 3U);

  // A replaced section shows its new rows at the next reload, changed rows equal by id too.
  auto renamed = notes({1, 2});
  renamed[0].first.title = "renamed";
  list->dataSource().replace(0, renamed);
  presenter.calls->clear();
  table->reloadData();
  EXPECT_EQ(table->numberOfRows(0), 2U);
  ASSERT_FALSE(presenter.calls->empty());
  EXPECT_EQ(list->dataSource().item({0, 0})->first.title, "renamed");
}

// A shared presenter fills the rows like one held by value, and goes with the list that owns it.
TEST_F(TableListTest, ListOwnsItsSharedPresenter) {
  auto owned = std::make_shared<NotePresenter>();
  const std::weak_ptr<NotePresenter> weak = owned;
  auto shared = std::make_shared<TableViewDataSource<Note, SharedPresenter<NotePresenter>>>(
      SharedPresenter<NotePresenter>(std::move(owned)));
  EXPECT_EQ(shared->presenter().weak().lock(), weak.lock());
  shared->dataSource().update(0, notes({4}));
  const auto cell = shared->cellForRowAt(*table, {0, 0});
  ASSERT_EQ(weak.lock()->calls->size(), 1U);
  EXPECT_EQ(weak.lock()->calls->front().cell, cell);
  EXPECT_EQ(shared->presenter()->calls->front().id, 4);
  shared.reset();
  EXPECT_TRUE(weak.expired());
}

}  // namespace
}  // namespace halvoran::uikit
