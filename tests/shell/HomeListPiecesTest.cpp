/*
 * Unit tests for the home list's building blocks, each taken on its own. They cover how the card
 * data source turns a UniversalCardCellModel into a SimplifiedCardCell, what it does when the
 * table hands back a cell of another class, card model equality, the fixed sizes StreamCardSizes
 * makes, and pinToTableEdges. Before each test the fixture points the resource bundle at the test
 * resources and registers bundle images, so the icons and styles the cells read resolve;
 * afterwards it clears the path. Every test uses the fixture's own TableView, which has a factory
 * registered for the simplified card identifier, so cellForRowAt can dequeue a real card cell.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/ResourceBundle.h"
#include "platform/ui/table/TableView.h"
#include "shell/cards/HomeListLayout.h"
#include "shell/cards/SimplifiedCardCell.h"
#include "shell/cards/SimplifiedCardPresenter.h"
#include "shell/cards/UniversalCardCellModel.h"
#include "support/Layers.h"
#include "support/core/CapturedLog.h"
#include "support/ui/UiDriver.h"
#include "uikit/buttons/FancyButton.h"
#include "uikit/lists/TableViewDataSource.h"
#include "uikit/theme/Styles.h"

namespace halvoran::shell {
namespace home_list_pieces_test {

using ui::LayoutAttribute;
using uikit::Styles;
using CardSource = uikit::TableViewDataSource<UniversalCardCellModel, PatientGoalsPresenter>;

// The reuse identifier shared by the table's registered factory and the rows' models; a row whose
// identifier differs gets whatever class the table registered for that identifier instead.
constexpr const char* kCardIdentifier = "SimplifiedCardCell";

// Whether any view under `root` is a button of the UI kit.
bool holdsFancyButton(const ui::View& root) {
  // Walks depth first: each direct subview is checked and then recursed into, so a button nested
  // at any depth counts.
  for (const auto& view : root.subviews()) {
    if (dynamic_cast<const uikit::FancyButton*>(view.get()) || holdsFancyButton(*view)) return true;
  }
  // A view without subviews, or whose whole subtree holds no FancyButton, ends here with false.
  return false;
}

class HomeListPiecesTest : public ::testing::Test {
 protected:
  // The bundle path is set before images are registered and before any cell is made.
  void SetUp() override {
    platform::ResourceBundle::setPath(std::filesystem::path(HALVORAN_TEST_SUPPORT_DIR) / ".." /
                                      ".." / "resources");
    uikit::registerBundleImages();
    // Dequeuing kCardIdentifier builds a new SimplifiedCardCell, passing on the identifier the
    // table asks for.
    table_->registerFactory(kCardIdentifier,
                            [](const std::string& id) { return SimplifiedCardCell::make(id); });
  }
  // Resets the bundle path so later tests do not inherit the test resources.
  void TearDown() override { platform::ResourceBundle::setPath(std::nullopt); }

  ui::test_support::UiEnvironment env;
  std::shared_ptr<ui::TableView> table_ = std::make_shared<ui::TableView>();
};

TEST_F(HomeListPiecesTest, ACardRowShowsTheModelOnASimplifiedCardWithoutAButton) {
  // The source pairs a data source of card models with PatientGoalsPresenter, which decides how
  // each model is drawn.
  CardSource source{PatientGoalsPresenter{}};
  const auto icon = std::make_shared<ui::View>();
  // Section 2 gets one row: id "goals", the icon view, title, subtext and the optional "Start"
  // string, tagged with the card identifier so the table's factory builds it.
  source.dataSource().update(
      2, {{{"goals", icon, "Health Goals", "Two open", std::string("Start")}, kCardIdentifier}});
  // Section 2 row 0 is the row stored above; the cast yields null, and the ASSERT stops the test,
  // if another class came back.
  const auto cell = std::dynamic_pointer_cast<SimplifiedCardCell>(
      source.cellForRowAt(*table_, {.section = 2, .row = 0}));
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->reuseIdentifier(), kCardIdentifier);
  EXPECT_EQ(cell->titleLabel()->text(), "Health Goals");
  EXPECT_EQ(cell->titleLabel()->accessibilityLabel(), "Health Goals");
  EXPECT_EQ(cell->subtextLabel()->text(), "Two open");
  // The card's fill uses the theme background, while its border below takes the primary colour.
  EXPECT_EQ(cell->cardBackgroundColor(), Styles::color(Styles::Color::background));
  EXPECT_EQ(cell->cardView()->backgroundColor(), Styles::color(Styles::Color::background));
  EXPECT_EQ(cell->cardView()->layer().borderColor, Styles::color(Styles::Color::primary).cgColor());
  // The model's own icon view is placed inside the cell's leading view, so its superview is that
  // view.
  EXPECT_EQ(icon->superview(), cell->leadingView());
  EXPECT_FALSE(cell->leadingView()->isHidden());
  // Even with a string in the model's last field, this presenter's cell holds no FancyButton
  // anywhere in its tree.
  EXPECT_FALSE(holdsFancyButton(*cell));
}

// A table that hands out a cell of another class for the identifier gets it back untouched, and
// the log says so once.
TEST_F(HomeListPiecesTest, ACellOfAnotherClassIsHandedBackWithOneErrorLine) {
  // A plain TableViewCell is registered for "plain", so the row below dequeues something that is
  // not a SimplifiedCardCell.
  table_->registerClass<ui::TableViewCell>("plain");
  CardSource source{CostAndQualityPresenter{}};
  // The model has no icon and no fifth field, and points at the plain identifier.
  source.dataSource().update(1, {{{"care", nullptr, "Find care", "Near you"}, "plain"}});
  // Capture begins only after the update, so the counted message comes from cellForRowAt.
  test_support::CapturedLog log(HalvoranLogLevel::debug);
  const auto cell = source.cellForRowAt(*table_, {.section = 1, .row = 0});
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->reuseIdentifier(), "plain");
  // The cell stays the plain class; no card is built in its place.
  EXPECT_EQ(std::dynamic_pointer_cast<SimplifiedCardCell>(cell), nullptr);
  // Exactly one message for the mismatch.
  EXPECT_EQ(log.messages().size(), 1U);
}

TEST_F(HomeListPiecesTest, CardModelsAreEqualByIdAlone) {
  struct Case {
    UniversalCardCellModel a;
    UniversalCardCellModel b;
    bool equal;
  };
  const auto icon = std::make_shared<ui::View>();
  // The first pair differs in icon, title, subtext and last field but shares the id, so it must
  // compare equal; the second pair shares everything except the id and must not.
  const Case cases[] = {
      {{"goals", nullptr, "Health Goals", "Two open"},
       {"goals", icon, "Goals", "None", "Go"},
       true},
      {{"goals", nullptr, "Health Goals", "Two open"},
       {"labs", nullptr, "Health Goals", "Two open"},
       false},
  };
  // Both ids are streamed on failure so the failing case is named.
  for (const auto& c : cases) EXPECT_EQ(c.a == c.b, c.equal) << c.a.id << " / " << c.b.id;
}

TEST_F(HomeListPiecesTest, StreamCardSizesFixTheLeadingParts) {
  const auto line = std::make_shared<ui::View>();
  const auto gap = std::make_shared<ui::View>();
  const auto square = std::make_shared<ui::View>();
  const auto trailing = std::make_shared<ui::View>();
  // The constraints come back in argument order: line width, gap width, square width and height,
  // trailing width.
  const auto made = StreamCardSizes::constraints(*line, *gap, *square, *trailing);
  struct Expected {
    const ui::View* view;
    LayoutAttribute attribute;
    ui::CGFloat constant;
  };
  // The constants are 13, 12, 52 by 52 and 8; a change in StreamCardSizes has to be mirrored here.
  const Expected expected[] = {{line.get(), LayoutAttribute::width, 13},
                               {gap.get(), LayoutAttribute::width, 12},
                               {square.get(), LayoutAttribute::width, 52},
                               {square.get(), LayoutAttribute::height, 52},
                               {trailing.get(), LayoutAttribute::width, 8}};
  ASSERT_EQ(made.size(), std::size(expected));
  for (std::size_t i = 0; i < made.size(); ++i) {
    EXPECT_EQ(made[i]->firstItem().get(), expected[i].view) << i;
    EXPECT_EQ(made[i]->firstAttribute(), expected[i].attribute) << i;
    EXPECT_EQ(made[i]->constant(), expected[i].constant) << i;
    // Each is a constant size on one view with no second item, and none is active yet, so
    // activating them is left to the caller.
    EXPECT_EQ(made[i]->secondItem(), nullptr) << i;
    EXPECT_FALSE(made[i]->isActive()) << i;
  }
}

// The empty-state container covers exactly the table: its four edges on the table's.
TEST_F(HomeListPiecesTest, TheEmptyStateContainerIsPinnedToTheTablesEdges) {
  const auto root = std::make_shared<ui::View>();
  const auto container = std::make_shared<ui::View>();
  // The table and container share a root here; the next test leaves the table outside the
  // hierarchy.
  root->addSubview(table_);
  root->addSubview(container);
  const auto edges = pinToTableEdges(*container, *table_);
  ASSERT_EQ(edges.size(), 4U);
  std::vector<LayoutAttribute> named;
  for (const auto& edge : edges) {
    EXPECT_TRUE(edge->isActive());
    EXPECT_EQ(edge->firstItem(), container);
    EXPECT_EQ(edge->secondItem(), table_);
    // Each edge ties one attribute of the container to the same attribute of the table, with zero
    // offset and an equal relation.
    EXPECT_EQ(edge->firstAttribute(), edge->secondAttribute());
    EXPECT_EQ(edge->constant(), 0);
    EXPECT_EQ(edge->relation(), ui::LayoutRelation::equal);
    named.push_back(edge->secondAttribute());
  }
  EXPECT_EQ(named,
            (std::vector<LayoutAttribute>{LayoutAttribute::top, LayoutAttribute::bottom,
                                          LayoutAttribute::leading, LayoutAttribute::trailing}));
  // Pinning turns off autoresizing-mask translation on the container, so its mask adds no
  // constraints of its own.
  EXPECT_FALSE(container->translatesAutoresizingMaskIntoConstraints());
}

TEST_F(HomeListPiecesTest, PinningBeforeTheTableIsInTheViewIsRefusedLoudly) {
  const auto root = std::make_shared<ui::View>();
  const auto container = std::make_shared<ui::View>();
  // Only the container joins the root; the table stays outside any hierarchy.
  root->addSubview(container);
  // ConstraintLog counts constraint events from this point on.
  ui::test_support::ConstraintLog constraints;
  test_support::CapturedLog log(HalvoranLogLevel::debug);
  // Four constraints are still made and returned, but every activation is refused, none is
  // activated, and at least one message is logged.
  const auto edges = pinToTableEdges(*container, *table_);
  ASSERT_EQ(edges.size(), 4U);
  for (const auto& edge : edges) EXPECT_FALSE(edge->isActive());
  EXPECT_EQ(constraints.count(ui::LayoutConstraint::Event::refused), 4U);
  EXPECT_EQ(constraints.count(ui::LayoutConstraint::Event::activated), 0U);
  EXPECT_FALSE(log.messages().empty());
}

}  // namespace home_list_pieces_test
}  // namespace halvoran::shell
