/*
 * Tests the two table card cells, universal and simplified: their view trees, the constraint
 * constants they are built with, and how configure, selection, reuse and trait changes alter them.
 * Constraints are read back through constraintsOf, and insets are found by the edge they are tied
 * to. bothCards gives one maker and one configure step per card, so shared tests run identical
 * steps on each. SetUp points the resource bundle at the resources directory before registering
 * images, so the chevron picture loads; TearDown clears that path. Font and height checks assume
 * the default text size, because the fonts are derived from the body size.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/ResourceBundle.h"
#include "platform/ui/values/Font.h"
#include "platform/ui/view/Window.h"
#include "shell/cards/SimplifiedCardCell.h"
#include "shell/cards/UniversalCardCell.h"
#include "support/Layers.h"
#include "support/core/CapturedLog.h"
#include "support/ui/UiDriver.h"
#include "uikit/theme/Styles.h"
#include "uikit/views/ColorBadge.h"

namespace halvoran::shell {
namespace card_cells_test {

using ui::LayoutAttribute;
using ui::test_support::constraintsOf;
using uikit::Styles;

// The default accent line colour in Args, chosen unlike the theme's primary, so tests can tell a
// configured colour from the colour reuse restores.
const ui::Color kGreen(0, 0.5, 0);

ui::Color theme(Styles::Color color) {
  return Styles::color(color);
}

// The constant of the one active constraint that names `view` with `attribute`.
ui::CGFloat constantOf(const ui::View& view, LayoutAttribute attribute) {
  // Exactly one constraint is expected; a mismatch records a failure naming the view. With none
  // found it returns -1, so the test can go on and report the rest.
  const auto found = constraintsOf(view, attribute);
  EXPECT_EQ(found.size(), 1U) << view.layoutName();
  return found.empty() ? -1 : found.front()->constant();
}

// The constant of the active constraint of `view`'s `attribute` tied to `reference`'s same edge.
ui::CGFloat insetFrom(const ui::View& view, LayoutAttribute attribute, const ui::View& reference) {
  // Only a constraint whose second item is `reference`, on the same attribute, counts, and the
  // first match wins. Trailing and bottom insets read negative, for example -8 for the red dot.
  for (const auto& c : constraintsOf(view, attribute)) {
    if (c->secondItem().get() == &reference && c->secondAttribute() == attribute)
      return c->constant();
  }
  // Records the failure but returns -1, so sums built from insets still compute and later checks
  // still run.
  ADD_FAILURE() << view.layoutName() << " has no edge on " << reference.layoutName();
  return -1;
}

// Views that are not badges, such as the trailing spacer, are skipped; a badge without text
// contributes "".
std::vector<std::string> badgeTexts(const ui::StackView& tags) {
  std::vector<std::string> out;
  for (const auto& view : tags.arrangedSubviews()) {
    if (const auto badge = std::dynamic_pointer_cast<uikit::ColorBadge>(view))
      out.push_back(badge->label()->text().value_or(""));
  }
  return out;
}

// One `configure` of the universal card, with the values a goal row would give.
struct Args {
  ui::Color background = ui::Color::white();
  ui::Color border = ui::Color::gray();
  bool leadingLine = false;
  ui::Color lineColor = kGreen;
  ui::CGFloat lineWidth = 13;
  std::shared_ptr<ui::View> leadingView = nullptr;
  std::optional<std::string> header = "Walk daily";
  std::optional<std::string> details = "3 of 7 days";
  std::optional<std::vector<std::string>> tags = std::nullopt;
  std::optional<std::string> buttonTitle = std::nullopt;
  bool showsChevron = false;
};

// Passes the fields in configure's parameter order, one to one.
void apply(UniversalCardCell& cell, const Args& a) {
  cell.configure(a.background, a.border, a.leadingLine, a.lineColor, a.lineWidth, a.leadingView,
                 a.header, a.details, a.tags, a.buttonTitle, a.showsChevron);
}

// The two cards, made as a table makes them; `configure` paints them with a background.
struct CardKind {
  std::string name;
  std::function<std::shared_ptr<CardCell>()> make;
  // Takes the background and an optional leading view, the only two things the shared tests vary.
  std::function<void(CardCell&, const ui::Color&, std::shared_ptr<ui::View>)> configure;
};

// The universal card takes the Args defaults for everything but background and leading view. The
// simplified card always gets a grey border and the fixed texts "Goals" and "Two". The reference
// dynamic_cast throws std::bad_cast if handed the other kind of cell.
std::vector<CardKind> bothCards() {
  return {
      {"universal", [] { return UniversalCardCell::make("UniversalCardCell"); },
       [](CardCell& cell, const ui::Color& background, std::shared_ptr<ui::View> leading) {
         apply(dynamic_cast<UniversalCardCell&>(cell),
               {.background = background, .leadingView = std::move(leading)});
       }},
      {"simplified", [] { return SimplifiedCardCell::make("SimplifiedCardCell"); },
       [](CardCell& cell, const ui::Color& background, std::shared_ptr<ui::View> leading) {
         dynamic_cast<SimplifiedCardCell&>(cell).configure(background, ui::Color::gray(),
                                                           std::move(leading), "Goals", "Two");
       }},
  };
}

class CardCellsTest : public ::testing::Test {
 protected:
  // The path is set before images are registered, so the registered images come from the resources
  // directory two levels above the test support directory.
  void SetUp() override {
    platform::ResourceBundle::setPath(std::filesystem::path(HALVORAN_TEST_SUPPORT_DIR) / ".." /
                                      ".." / "resources");
    uikit::registerBundleImages();
  }
  // Clears the bundle path, so no later test inherits it.
  void TearDown() override { platform::ResourceBundle::setPath(std::nullopt); }

  // The base size the cards derive fonts from, body minus 2. At the default size this is 15: the
  // title is 15 × 1.2 = 18 and the detail 15 × 0.9 = 13.5.
  static ui::CGFloat base() { return ui::Font::preferredFont(ui::TextStyle::body).pointSize() - 2; }

  ui::test_support::UiEnvironment env;
};

// The universal card is built with a 13-point line, a 12-point leading gap and an 8-point trailing
// gap. The leading line is shown and the trailing one hidden. A 15-point red dot sits 8 in from
// the card's trailing edge, and the red dot, button container and chevron start hidden. The button
// starts non-interactive in its normal config.
TEST_F(CardCellsTest, UniversalCardBuildsItsTreeWithTheLineAtTheLeadingEdge) {
  const auto cell = UniversalCardCell::make("UniversalCardCell");
  EXPECT_EQ(cell->reuseIdentifier(), "UniversalCardCell");
  EXPECT_EQ(cell->mainStackView()->arrangedSubviews(),
            (std::vector<ui::ViewPtr>{cell->leadingLineView(), cell->leadingSpacerView(),
                                      cell->contentContainerView(), cell->trailingSpacerView(),
                                      cell->trailingLineView()}));
  EXPECT_EQ(cell->verticalStackView()->arrangedSubviews(),
            (std::vector<ui::ViewPtr>{cell->horizontalStackView(), cell->buttonContainer()}));
  EXPECT_EQ(cell->horizontalStackView()->arrangedSubviews(),
            (std::vector<ui::ViewPtr>{cell->leadingView(), cell->labelStackView(),
                                      cell->rightChevronStackView()}));
  EXPECT_EQ(
      cell->labelStackView()->arrangedSubviews(),
      (std::vector<ui::ViewPtr>{cell->nameLabel(), cell->detailsLabel(), cell->tagStackView()}));
  EXPECT_EQ(cell->redDotView()->superview(), cell->cardView());
  EXPECT_EQ(cell->button()->superview(), cell->buttonContainer());

  EXPECT_EQ(constantOf(*cell->leadingLineView(), LayoutAttribute::width), 13);
  EXPECT_EQ(constantOf(*cell->leadingSpacerView(), LayoutAttribute::width), 12);
  EXPECT_EQ(constantOf(*cell->trailingSpacerView(), LayoutAttribute::width), 8);
  EXPECT_EQ(constantOf(*cell->trailingLineView(), LayoutAttribute::width), 13);
  EXPECT_EQ(constantOf(*cell->redDotView(), LayoutAttribute::width), 15);
  EXPECT_EQ(insetFrom(*cell->redDotView(), LayoutAttribute::trailing, *cell->cardView()), -8);
  EXPECT_EQ(cell->horizontalStackView()->spacingAfter(*cell->leadingView()), 12);
  EXPECT_FALSE(cell->leadingLineView()->isHidden());
  EXPECT_TRUE(cell->trailingLineView()->isHidden());
  EXPECT_TRUE(cell->redDotView()->isHidden());
  EXPECT_TRUE(cell->buttonContainer()->isHidden());
  EXPECT_TRUE(cell->rightChevronStackView()->isHidden());
  EXPECT_FALSE(cell->button()->isUserInteractionEnabled());
  EXPECT_EQ(cell->button()->config(), uikit::FancyButton::Config::normal);
  EXPECT_EQ(cell->tagStackView()->spacing(), 4);
}

// The simplified card has no accent lines and no button row; its gaps are 12 and 16. The chevron
// is shown from the start, and the leading view is hidden until a configure gives it content.
TEST_F(CardCellsTest, SimplifiedCardBuildsItsTreeWithTheChevronShown) {
  const auto cell = SimplifiedCardCell::make("SimplifiedCardCell");
  EXPECT_EQ(cell->mainStackView()->arrangedSubviews(),
            (std::vector<ui::ViewPtr>{cell->leadingSpacerView(), cell->contentContainerView(),
                                      cell->trailingSpacerView()}));
  EXPECT_EQ(cell->verticalStackView()->arrangedSubviews(),
            (std::vector<ui::ViewPtr>{cell->horizontalStackView()}));
  EXPECT_EQ(cell->horizontalStackView()->arrangedSubviews(),
            (std::vector<ui::ViewPtr>{cell->leadingView(), cell->labelStackView(),
                                      cell->rightChevronStackView()}));
  EXPECT_EQ(cell->labelStackView()->arrangedSubviews(),
            (std::vector<ui::ViewPtr>{cell->titleLabel(), cell->subtextLabel()}));
  EXPECT_EQ(constantOf(*cell->leadingSpacerView(), LayoutAttribute::width), 12);
  EXPECT_EQ(constantOf(*cell->trailingSpacerView(), LayoutAttribute::width), 16);
  EXPECT_EQ(cell->horizontalStackView()->spacingAfter(*cell->leadingView()), 16);
  EXPECT_FALSE(cell->rightChevronStackView()->isHidden());
  EXPECT_TRUE(cell->leadingView()->isHidden());
}

// What both cards share: the card's look, the fonts taken at set-up, the default label colour.
TEST_F(CardCellsTest, BothCardsShareTheCardLookAndFonts) {
  for (const auto& kind : bothCards()) {
    SCOPED_TRACE(kind.name);
    // Read straight after make, before any configure, so these values are the built defaults.
    const auto cell = kind.make();
    const auto& card = *cell->cardView();
    EXPECT_EQ(cell->selectionStyle(), ui::TableViewCellSelectionStyle::none);
    EXPECT_EQ(cell->backgroundColor(), ui::Color::clear());
    EXPECT_EQ(card.backgroundColor(), theme(Styles::Color::background));
    EXPECT_EQ(card.layer().cornerRadius, 10);
    EXPECT_EQ(card.layer().borderWidth, 1);
    EXPECT_EQ(card.layer().borderColor, theme(Styles::Color::primary).cgColor());
    EXPECT_TRUE(card.clipsToBounds());
    EXPECT_EQ(card.superview(), cell->contentView());
    EXPECT_EQ(cell->labelStackView()->spacing(), 4);
    const auto labels = cell->labelStackView()->arrangedSubviews();
    // The title and detail labels are taken by position: arranged subviews 0 and 1 of the label
    // stack, which hold for both kinds.
    const auto& title = dynamic_cast<ui::Label&>(*labels.at(0));
    const auto& detail = dynamic_cast<ui::Label&>(*labels.at(1));
    EXPECT_EQ(title.font(), ui::Font::boldSystemFont(base() * 1.2));
    EXPECT_EQ(detail.font(), ui::Font::systemFont(base() * 0.9, ui::FontWeight::regular));
    EXPECT_EQ(title.numberOfLines(), 0);
    EXPECT_EQ(detail.lineBreakMode(), ui::LineBreakMode::byWordWrapping);
    // Resolved against empty traits, so the two dynamic colours compare by value.
    EXPECT_EQ(title.textColor().resolve({}), ui::Color::label().resolve({}));
    EXPECT_EQ(detail.textColor().resolve({}), ui::Color::label().resolve({}));
    EXPECT_EQ(constantOf(*cell->leadingView(), LayoutAttribute::height), 52);
  }
  // Pins the premise of the font checks: at the default size base is 15, so the title is 18
  // points.
  EXPECT_EQ(base() * 1.2, 18);  // at the default text size
}

// With the flag false, the built layout stays: the leading line is shown and the gaps are 12 and
// 8. With it true, the trailing line is shown and the gaps swap to 8 and 12. Either way both lines
// take the given width and the Args colour.
TEST_F(CardCellsTest, ConfigurePlacesTheAccentLineByChangingTheWidthsInPlace) {
  struct Case {
    bool leadingLine;
    ui::CGFloat width;
    bool leadingShown;
    ui::CGFloat leadingGap;
    ui::CGFloat trailingGap;
  };
  const Case cases[] = {{false, 13, true, 12, 8}, {true, 17, false, 8, 12}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    const auto cell = UniversalCardCell::make();
    // The width constraints are captured before configure and compared after, which proves
    // configure changes the constants of the same constraint objects instead of making new ones.
    const auto widthBefore = constraintsOf(*cell->trailingLineView(), LayoutAttribute::width);
    apply(*cell, {.leadingLine = c.leadingLine, .lineWidth = c.width});
    EXPECT_EQ(cell->leadingLineView()->isHidden(), !c.leadingShown);
    EXPECT_EQ(cell->trailingLineView()->isHidden(), c.leadingShown);
    EXPECT_EQ(constantOf(*cell->leadingSpacerView(), LayoutAttribute::width), c.leadingGap);
    EXPECT_EQ(constantOf(*cell->trailingSpacerView(), LayoutAttribute::width), c.trailingGap);
    EXPECT_EQ(constantOf(*cell->leadingLineView(), LayoutAttribute::width), c.width);
    EXPECT_EQ(constantOf(*cell->trailingLineView(), LayoutAttribute::width), c.width);
    EXPECT_EQ(constraintsOf(*cell->trailingLineView(), LayoutAttribute::width), widthBefore);
    EXPECT_EQ(cell->leadingLineView()->backgroundColor(), kGreen);
    EXPECT_EQ(cell->trailingLineView()->backgroundColor(), kGreen);
    // The card border takes the Args default grey.
    EXPECT_EQ(cell->cardView()->layer().borderColor, ui::Color::gray().cgColor());
  }
}

// Absent tags add nothing, an empty list adds only the spacer, and two tags add two badges then
// the spacer. Every badge uses the theme's primary colour, and the spacer resists horizontal
// compression at the required priority, 1000.
TEST_F(CardCellsTest, ConfigureAddsOneBadgePerTagThenOneSpacer) {
  struct Case {
    std::string name;
    std::optional<std::vector<std::string>> tags;
    std::vector<std::string> badges;
    std::size_t arranged;
  };
  const Case cases[] = {
      {"absent", std::nullopt, {}, 0},
      {"empty", std::vector<std::string>{}, {}, 1},
      {"two", std::vector<std::string>{"A", "B"}, {"A", "B"}, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto cell = UniversalCardCell::make();
    apply(*cell, {.tags = c.tags});
    const auto& arranged = cell->tagStackView()->arrangedSubviews();
    ASSERT_EQ(arranged.size(), c.arranged);
    EXPECT_EQ(badgeTexts(*cell->tagStackView()), c.badges);
    for (std::size_t i = 0; i < c.badges.size(); ++i)
      EXPECT_EQ(arranged[i]->backgroundColor(), theme(Styles::Color::primary));
    // Skipped when nothing is arranged, since back() on an empty vector is undefined.
    if (c.arranged == 0) continue;
    const auto& spacer = *arranged.back();
    EXPECT_EQ(dynamic_cast<const uikit::ColorBadge*>(&spacer), nullptr);
    EXPECT_EQ(spacer.contentCompressionResistancePriority(ui::LayoutAxis::horizontal).value, 1000);
  }
}

// An absent header clears both the title text and its accessibility label. Absent details instead
// leave the previous text and label in place, and the simplified card behaves the same way for its
// two labels.
TEST_F(CardCellsTest, AbsentHeaderClearsTheTitleAndAbsentDetailsKeepTheirText) {
  const auto cell = UniversalCardCell::make();
  apply(*cell, {.header = "Walk daily", .details = "3 of 7 days"});
  EXPECT_EQ(cell->nameLabel()->accessibilityLabel(), "Walk daily");
  EXPECT_EQ(cell->detailsLabel()->accessibilityLabel(), "3 of 7 days");
  apply(*cell, {.header = std::nullopt, .details = std::nullopt});
  EXPECT_EQ(cell->nameLabel()->text().value_or(""), "");
  EXPECT_EQ(cell->nameLabel()->accessibilityLabel(), std::nullopt);
  EXPECT_EQ(cell->detailsLabel()->text(), "3 of 7 days");
  EXPECT_EQ(cell->detailsLabel()->accessibilityLabel(), "3 of 7 days");

  const auto simple = SimplifiedCardCell::make();
  simple->configure(ui::Color::white(), ui::Color::gray(), nullptr, "Labs", "Results");
  simple->configure(ui::Color::white(), ui::Color::gray(), nullptr, std::nullopt, std::nullopt);
  EXPECT_EQ(simple->titleLabel()->text().value_or(""), "");
  EXPECT_EQ(simple->titleLabel()->accessibilityLabel(), std::nullopt);
  EXPECT_EQ(simple->subtextLabel()->text(), "Results");
  EXPECT_EQ(simple->subtextLabel()->accessibilityLabel(), "Results");
}

// A title un-hides the container, which sits 12 points under the content row, and sets both the
// plain and the attributed title.
TEST_F(CardCellsTest, AButtonTitleShowsTheButton12PointsUnderTheContentRow) {
  const auto cell = UniversalCardCell::make();
  apply(*cell, {.buttonTitle = std::nullopt});
  EXPECT_TRUE(cell->buttonContainer()->isHidden());
  apply(*cell, {.buttonTitle = "Go"});
  EXPECT_FALSE(cell->buttonContainer()->isHidden());
  EXPECT_EQ(cell->verticalStackView()->spacingAfter(*cell->horizontalStackView()), 12);
  EXPECT_EQ(cell->button()->title(), "Go");
  ASSERT_TRUE(cell->button()->attributedTitle(ui::controlStateNormal));
  EXPECT_EQ(cell->button()->attributedTitle(ui::controlStateNormal)->string(), "Go");
  // An absent title is not a reset: the button stays shown with its old title.
  apply(*cell, {.buttonTitle = std::nullopt});  // absent leaves the button as it is
  EXPECT_FALSE(cell->buttonContainer()->isHidden());
  EXPECT_EQ(cell->button()->title(), "Go");
}

TEST_F(CardCellsTest, TheChevronShowsTintedWithTheTextColourExactlyWhenAsked) {
  const auto cell = UniversalCardCell::make();
  // True, false, true checks the toggle in both directions, including showing the chevron again
  // after hiding it.
  for (const bool shows : {true, false, true}) {
    apply(*cell, {.showsChevron = shows});
    EXPECT_EQ(cell->rightChevronStackView()->isHidden(), !shows);
  }
  const auto& chevron = *cell->chevronImageView();
  EXPECT_EQ(cell->rightChevronStackView()->arrangedSubviews(),
            (std::vector<ui::ViewPtr>{cell->chevronImageView()}));
  // The text colour is set both on the view and on the image itself.
  EXPECT_EQ(chevron.explicitTintColor(), theme(Styles::Color::text));
  ASSERT_TRUE(chevron.image());
  EXPECT_EQ(chevron.image()->tintColor(), theme(Styles::Color::text));
  EXPECT_EQ(chevron.contentHuggingPriority(ui::LayoutAxis::horizontal).value, 1000);
  EXPECT_EQ(chevron.contentHuggingPriority(ui::LayoutAxis::vertical).value, 1000);
}

// The shipped bundle has the picture; without it each card logs the one line of the look-up and
// is built without a picture.
TEST_F(CardCellsTest, TheChevronPictureComesFromTheBundleOrTheCardHasNone) {
  // With the shipped bundle, each card finds an image named "rightChevronIcon" and logs nothing,
  // even at debug level.
  for (const auto& kind : bothCards()) {
    SCOPED_TRACE(kind.name);
    test_support::CapturedLog shipped(HalvoranLogLevel::debug);
    const auto found = kind.make();
    ASSERT_TRUE(found->chevronImageView()->image());
    EXPECT_EQ(found->chevronImageView()->image()->name(), "rightChevronIcon");
    EXPECT_TRUE(shipped.messages().empty());
  }
  // The asset is removed for the rest of this test, so both makes below run without it.
  ui::ImageCatalog::removeAsset("rightChevronIcon");
  for (const auto& kind : bothCards()) {
    SCOPED_TRACE(kind.name);
    test_support::CapturedLog log(HalvoranLogLevel::debug);
    const auto cell = kind.make();
    EXPECT_EQ(cell->chevronImageView()->image(), std::nullopt);
    // Exactly one log line, and it names the missing picture in quotes.
    ASSERT_EQ(log.messages().size(), 1U);
    EXPECT_NE(log.messages()[0].find("\"rightChevronIcon\""), std::string::npos);
  }
}

// Selection shows the theme's grey highlight; deselection restores the last configured background,
// or the theme background if none was ever set. Configuring while selected keeps the grey, so
// configure only records the background. Reuse keeps both the selection look and that recorded
// background, which a later deselect brings back.
TEST_F(CardCellsTest, SelectionPaintsTheCardAndDeselectionRestoresItsBackground) {
  enum class Step { configureRed, select, deselect, reuse };
  struct Case {
    std::string name;
    std::vector<Step> steps;
    ui::Color shown;
  };
  const auto grey = theme(Styles::Color::greyHighlight);
  const auto red = ui::Color::systemRed();
  const std::vector<Case> cases = {
      {"select", {Step::select}, grey},
      {"deselect before any configure",
       {Step::select, Step::deselect},
       theme(Styles::Color::background)},
      {"deselect after configure", {Step::configureRed, Step::select, Step::deselect}, red},
      {"configure while selected", {Step::select, Step::configureRed}, grey},
      {"reuse while selected", {Step::configureRed, Step::select, Step::reuse}, grey},
      {"reuse then deselect", {Step::configureRed, Step::select, Step::reuse, Step::deselect}, red},
  };
  for (const auto& kind : bothCards()) {
    for (const auto& c : cases) {
      SCOPED_TRACE(kind.name + ": " + c.name);
      const auto cell = kind.make();
      for (const auto step : c.steps) {
        if (step == Step::configureRed) kind.configure(*cell, red, nullptr);
        // Selection is unanimated and deselection animated; the expected colour holds either way.
        if (step == Step::select) cell->setSelected(true, false);
        if (step == Step::deselect) cell->setSelected(false, true);
        if (step == Step::reuse) cell->prepareForReuse();
      }
      EXPECT_EQ(cell->cardView()->backgroundColor(), c.shown);
    }
  }
}

// Reuse brings the line widths back to 13, the leading gap to 12 and the trailing gap to 25. It
// restores the theme primary for the lines and border, empties the leading view but keeps it
// visible, and removes the tags both as arranged and as plain subviews. It clears and hides the
// button. The texts and the chevron's visibility stay as configured.
TEST_F(CardCellsTest, UniversalReuseRestoresWidthsAndEmptiesTheCardButKeepsTheTexts) {
  const auto cell = UniversalCardCell::make();
  apply(*cell, {.leadingLine = true,
                .lineWidth = 17,
                .leadingView = std::make_shared<ui::View>(),
                .tags = std::vector<std::string>{"A"},
                .buttonTitle = "Go",
                .showsChevron = true});
  cell->prepareForReuse();
  EXPECT_EQ(constantOf(*cell->leadingLineView(), LayoutAttribute::width), 13);
  EXPECT_EQ(constantOf(*cell->trailingLineView(), LayoutAttribute::width), 13);
  EXPECT_EQ(constantOf(*cell->leadingSpacerView(), LayoutAttribute::width), 12);
  EXPECT_EQ(constantOf(*cell->trailingSpacerView(), LayoutAttribute::width), 25);
  EXPECT_FALSE(cell->leadingLineView()->isHidden());
  EXPECT_TRUE(cell->trailingLineView()->isHidden());
  EXPECT_EQ(cell->leadingLineView()->backgroundColor(), theme(Styles::Color::primary));
  EXPECT_EQ(cell->trailingLineView()->backgroundColor(), theme(Styles::Color::primary));
  EXPECT_EQ(cell->cardView()->layer().borderColor, theme(Styles::Color::primary).cgColor());
  EXPECT_TRUE(cell->leadingView()->subviews().empty());
  EXPECT_FALSE(cell->leadingView()->isHidden());  // the square keeps its visibility
  EXPECT_TRUE(cell->tagStackView()->arrangedSubviews().empty());
  EXPECT_TRUE(cell->tagStackView()->subviews().empty());
  EXPECT_EQ(cell->button()->title(), "");
  EXPECT_TRUE(cell->buttonContainer()->isHidden());
  EXPECT_EQ(cell->nameLabel()->text(), "Walk daily");
  EXPECT_EQ(cell->detailsLabel()->accessibilityLabel(), "3 of 7 days");
  EXPECT_FALSE(cell->rightChevronStackView()->isHidden());
  // After reuse, an absent tag list still leaves the tag stack empty, with no spacer.
  apply(*cell, {.tags = std::nullopt});
  EXPECT_TRUE(cell->tagStackView()->arrangedSubviews().empty());
}

// The simplified card's reuse keeps its built gaps of 12 and 16, resets the border to primary, and
// empties the leading view while keeping it shown and keeping both texts.
TEST_F(CardCellsTest, SimplifiedReuseRestoresWidthsAndEmptiesTheSquareButKeepsTheTexts) {
  const auto cell = SimplifiedCardCell::make();
  cell->configure(ui::Color::white(), ui::Color::systemRed(), std::make_shared<ui::View>(), "Goals",
                  "Two open");
  cell->prepareForReuse();
  EXPECT_EQ(constantOf(*cell->leadingSpacerView(), LayoutAttribute::width), 12);
  EXPECT_EQ(constantOf(*cell->trailingSpacerView(), LayoutAttribute::width), 16);
  EXPECT_EQ(cell->cardView()->layer().borderColor, theme(Styles::Color::primary).cgColor());
  EXPECT_TRUE(cell->leadingView()->subviews().empty());
  EXPECT_FALSE(cell->leadingView()->isHidden());
  EXPECT_EQ(cell->titleLabel()->text(), "Goals");
  EXPECT_EQ(cell->subtextLabel()->accessibilityLabel(), "Two open");
}

// Without a leading view, configure and reuse only change constants; a leading view brings its
// four edge constraints, and reuse takes them away with the view.
TEST_F(CardCellsTest, OnlyTheLeadingViewAddsOrRemovesConstraints) {
  // The log records constraint events from its creation. Configure and reuse without a leading
  // view log none at all. A leading view brings four activations that pin it flush to the leading
  // view's edges, and reuse removes it with exactly four deactivations.
  for (const auto& kind : bothCards()) {
    SCOPED_TRACE(kind.name);
    const auto cell = kind.make();
    ui::test_support::ConstraintLog log;
    kind.configure(*cell, ui::Color::white(), nullptr);
    cell->prepareForReuse();
    EXPECT_TRUE(log.entries().empty());

    const auto icon = std::make_shared<ui::View>();
    kind.configure(*cell, ui::Color::white(), icon);
    EXPECT_FALSE(cell->leadingView()->isHidden());
    EXPECT_EQ(icon->superview(), cell->leadingView());
    EXPECT_EQ(log.count(ui::LayoutConstraint::Event::activated), 4U);
    EXPECT_EQ(log.count(ui::LayoutConstraint::Event::deactivated), 0U);
    for (const auto attribute : {LayoutAttribute::top, LayoutAttribute::bottom,
                                 LayoutAttribute::leading, LayoutAttribute::trailing})
      EXPECT_EQ(insetFrom(*icon, attribute, *cell->leadingView()), 0);
    // Cleared, so the counts below cover only the reuse.
    log.clear();
    cell->prepareForReuse();
    EXPECT_EQ(icon->superview(), nullptr);
    EXPECT_EQ(log.count(ui::LayoutConstraint::Event::activated), 0U);
    EXPECT_EQ(log.count(ui::LayoutConstraint::Event::deactivated), 4U);
  }
}

// Card 8 inside the row at top and bottom, content 24 inside the card, the square 52 high.
TEST_F(CardCellsTest, AOneLineSimplifiedCardWithALeadingViewIsAtLeast116High) {
  // The card is 8 inside the row at top and bottom, so rowGaps is 8 − (−8) = 16. The content is 24
  // inside the card, so padding is 24 − (−24) = 48. With the 52-point square this gives 52 + 48 +
  // 16 = 116.
  const auto cell = SimplifiedCardCell::make();
  cell->configure(ui::Color::white(), ui::Color::gray(), std::make_shared<ui::View>(), "Goals",
                  "Two open");
  const auto& content = *cell->contentView();
  const auto& card = *cell->cardView();
  const auto& stack = *cell->verticalStackView();
  const auto& container = *cell->contentContainerView();
  const ui::CGFloat rowGaps = insetFrom(card, LayoutAttribute::top, content) -
                              insetFrom(card, LayoutAttribute::bottom, content);
  const ui::CGFloat padding = insetFrom(stack, LayoutAttribute::top, container) -
                              insetFrom(stack, LayoutAttribute::bottom, container);
  // The main stack sits flush with the card's top, so the card padding is the only gap at that
  // edge.
  EXPECT_EQ(insetFrom(*cell->mainStackView(), LayoutAttribute::top, card), 0);
  EXPECT_EQ(rowGaps, 16);
  EXPECT_EQ(padding, 48);
  EXPECT_GE(constantOf(*cell->leadingView(), LayoutAttribute::height) + padding + rowGaps,
            52 + 48 + 16);
}

// The border is a layer snapshot: a trait change resolves it again. Fonts stay as built.
TEST_F(CardCellsTest, ATraitChangeResolvesTheBorderAgainAndKeepsTheFonts) {
  // The border is a colour that resolves to red in light style and blue in dark.
  const ui::Color light(1, 0, 0);
  const ui::Color dark(0, 0, 1);
  const auto border = ui::Color::dynamic([=](const ui::TraitCollection& traits) {
    return traits.userInterfaceStyle == ui::UserInterfaceStyle::dark ? dark : light;
  });
  for (const auto& kind : bothCards()) {
    SCOPED_TRACE(kind.name);
    // The style and size are set before the cell is made, so every kind starts from light at the
    // large size.
    ui::test_support::setStyle(ui::UserInterfaceStyle::light);
    ui::test_support::setContentSizeCategory(ui::ContentSizeCategory::large);
    const auto window = ui::Window::make();
    const auto cell = kind.make();
    // Added to a window so trait changes reach the cell.
    window->addSubview(cell);
    if (auto* universal = dynamic_cast<UniversalCardCell*>(cell.get())) {
      apply(*universal, {.border = border});
    } else {
      dynamic_cast<SimplifiedCardCell&>(*cell).configure(ui::Color::white(), border, nullptr, "T",
                                                         "S");
    }
    const auto& title = dynamic_cast<ui::Label&>(*cell->labelStackView()->arrangedSubviews()[0]);
    const auto fontBefore = title.font();
    // Light style gives the light border; switching to dark re-resolves the layer's border in
    // place.
    EXPECT_EQ(cell->cardView()->layer().borderColor, light.cgColor());
    ui::test_support::setStyle(ui::UserInterfaceStyle::dark);
    EXPECT_EQ(cell->cardView()->layer().borderColor, dark.cgColor());
    // A larger text size leaves the title font as built, because fonts are taken once at set-up.
    ui::test_support::setContentSizeCategory(ui::ContentSizeCategory::accessibilityExtraLarge);
    EXPECT_EQ(dynamic_cast<ui::Label&>(*cell->labelStackView()->arrangedSubviews()[0]).font(),
              fontBefore);
  }
}

}  // namespace card_cells_test
}  // namespace halvoran::shell
