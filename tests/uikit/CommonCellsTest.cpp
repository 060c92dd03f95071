/*
 * Checks shared table building blocks through their constraints, fonts, colours and behaviour: the
 * empty cell, section header, branded and loading footers, styled table, pencil accessory and text
 * cell. constraintsUnder turns the constraints of a whole view tree into sorted text, so one
 * vector comparison checks a full layout regardless of where each constraint is installed.
 * stackedHeight follows a chain of vertical equalities from the container's top to its bottom and
 * adds up the height that chain yields. The fixture's body() is the preferred body font's size,
 * against which the expected fonts are measured.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/ResourceBundle.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/table/TableView.h"
#include "support/Layers.h"
#include "support/ui/LinkDriver.h"
#include "support/ui/TableDriver.h"
#include "support/ui/UiDriver.h"
#include "uikit/theme/StyleTable.h"
#include "uikit/theme/Styles.h"
#include "uikit/views/BrandedFooterView.h"
#include "uikit/views/DefaultSectionHeader.h"
#include "uikit/views/EmptyTableViewCell.h"
#include "uikit/views/LoadingView.h"
#include "uikit/views/PencilAccessory.h"
#include "uikit/views/StyledTableView.h"
#include "uikit/views/TextViewCell.h"

namespace halvoran::uikit {
namespace {

using ui::LayoutAttribute;
using namespace std::string_literals;

// The resources folder two levels above the test support folder, where the footer's logo image is
// loaded from.
const std::filesystem::path kSourceBundle =
    std::filesystem::path(HALVORAN_TEST_SUPPORT_DIR) / ".." / ".." / "resources";

// The active constraints installed anywhere in the tree under `root`, as text, sorted.
std::vector<std::string> constraintsUnder(const ui::View& root) {
  std::vector<std::string> out;
  // Collects the root's own constraints, then each subview's subtree, by recursion.
  for (const auto& c : root.constraints()) out.push_back(c->description());
  for (const auto& sub : root.subviews()) {
    for (auto& line : constraintsUnder(*sub)) out.push_back(std::move(line));
  }
  // Sorting makes the result independent of installation order and of which view holds each
  // constraint.
  std::sort(out.begin(), out.end());
  return out;
}

// The height a vertical chain of equalities gives `container`: from its top, each view placed
// below the previous anchor adds its constant and its own natural height, until the container's
// bottom is tied to the last view.
ui::CGFloat stackedHeight(const std::shared_ptr<ui::View>& container) {
  // Example from the empty cell: the title's top equals the container top plus 20, adding 20 and
  // the title height. The subtitle's top equals the title bottom plus 2, adding 2 and the subtitle
  // height. The container bottom equals the subtitle bottom plus 16 and ends the walk.
  std::shared_ptr<ui::LayoutItem> item = container;
  auto attribute = LayoutAttribute::top;
  ui::CGFloat height = 0;
  for (int step = 0; step < 10; ++step) {
    const auto all = container->constraints();
    const auto next = std::find_if(all.begin(), all.end(), [&](const ui::ConstraintPtr& c) {
      return c->secondItem() == item && c->secondAttribute() == attribute &&
             c->relation() == ui::LayoutRelation::equal;
    });
    // Returns -1 when no equality starts from the current anchor; the same happens past ten steps.
    if (next == all.end()) return -1;
    height += (*next)->constant();
    // Reaching a constraint whose first item is the container means its bottom is tied to the last
    // view, so the sum is complete.
    if ((*next)->firstItem() == container) return height;
    const auto view = std::dynamic_pointer_cast<ui::View>((*next)->firstItem());
    height += view->intrinsicContentSize().height;
    item = view;
    attribute = LayoutAttribute::bottom;
  }
  return -1;
}

class CommonCells : public ::testing::Test {
 protected:
  // Point size of the preferred body font; the expected fonts are defined relative to it.
  ui::CGFloat body() const { return ui::Font::preferredFont(ui::TextStyle::body).pointSize(); }
  ui::test_support::UiEnvironment env;
};

TEST_F(CommonCells, EmptyCellStacksTitleAndSubtitleInTheDefaultStyle) {
  const auto cell = EmptyTableViewCell::make("empty");
  // The identifiers make the constraint descriptions name each label.
  cell->titleLabel()->setAccessibilityIdentifier("title");
  cell->subTitleLabel()->setAccessibilityIdentifier("subtitle");
  EXPECT_EQ(constraintsUnder(*cell), (std::vector<std::string>{
                                         "Label#subtitle.left == Label#title.left",
                                         "Label#subtitle.right == Label#title.right",
                                         "Label#subtitle.top == Label#title.bottom + 2",
                                         "Label#title.left == View.left + 15",
                                         "Label#title.right == View.right - 15",
                                         "Label#title.top == View.top + 20",
                                         "View.bottom == Label#subtitle.bottom + 16",
                                     }));
  cell->titleLabel()->setText("Nothing here yet");
  cell->subTitleLabel()->setText("Your family members show here");
  const auto title = cell->titleLabel()->intrinsicContentSize().height;
  const auto subtitle = cell->subTitleLabel()->intrinsicContentSize().height;
  EXPECT_GT(title, 0);
  // Traced through stackedHeight, the layout gives 20, the title height, 2, the subtitle height
  // and 16.
  EXPECT_EQ(stackedHeight(cell->contentView()), 20 + title + 2 + subtitle + 16);

  // Zero lines lets both labels wrap without limit.
  EXPECT_EQ(cell->titleLabel()->numberOfLines(), 0);
  EXPECT_EQ(cell->subTitleLabel()->numberOfLines(), 0);
  EXPECT_EQ(cell->titleLabel()->font(), ui::Font::boldSystemFont(body() - 2));
  EXPECT_EQ(cell->subTitleLabel()->font(), ui::Font::italicSystemFont(body() - 2));
  EXPECT_EQ(cell->titleLabel()->textColor(), Styles::color(Styles::Color::coal_50));
  EXPECT_EQ(cell->selectionStyle(), ui::TableViewCellSelectionStyle::none);
  EXPECT_EQ(cell->contentView()->backgroundColor(), ui::Color::clear());
}

// The style is read once, when the cell is built: a table entry of another type is ignored.
TEST_F(CommonCells, EmptyCellReadsItsStyleFromTheTableWhenBuilt) {
  const EmptyTableViewCell::Style custom{ui::Font::systemFont(30), ui::Font::systemFont(12),
                                         ui::Color::systemRed()};
  // A table entry that is not an EmptyTableViewCell::Style is ignored, and the default bold font
  // is used.
  StyleTable::set("EmptyTableViewCell", std::string("not a style"));
  EXPECT_EQ(EmptyTableViewCell::make()->titleLabel()->font(), ui::Font::boldSystemFont(body() - 2));
  StyleTable::set("EmptyTableViewCell", custom);
  const auto cell = EmptyTableViewCell::make();
  // The entry is removed before the checks, so the cell must have kept the style it read when
  // built.
  StyleTable::remove("EmptyTableViewCell");
  EXPECT_EQ(cell->titleLabel()->font(), custom.titleFont);
  EXPECT_EQ(cell->subTitleLabel()->font(), custom.subTitleFont);
  EXPECT_EQ(cell->subTitleLabel()->textColor(), custom.textColor);
}

TEST_F(CommonCells, HeaderInsetsTakeEffectAtTheNextConstraintPass) {
  const auto header = DefaultSectionHeader::make({0, 0, 320, 40});
  header->label()->setAccessibilityIdentifier("label");
  // Forces the first constraint pass so the header's rules exist before they are compared.
  header->updateConstraintsIfNeeded();
  const auto lines = [&] { return constraintsUnder(*header); };
  EXPECT_EQ(lines(), (std::vector<std::string>{
                         "Label#label.bottom == DefaultSectionHeader.safeArea.bottom - 2",
                         "Label#label.height >= 26",
                         "Label#label.leading == DefaultSectionHeader.safeArea.leading",
                         "Label#label.top == DefaultSectionHeader.safeArea.top + 5",
                         "Label#label.trailing == DefaultSectionHeader.safeArea.trailing",
                     }));
  header->leadingInset = 16;
  header->trailingInset = 16;
  header->topInset = 20;
  header->bottomInset = 20;
  // Index 2 of the sorted rules is the leading one, which still has no constant, so setting the
  // insets alone changes nothing.
  EXPECT_EQ(lines()[2], "Label#label.leading == DefaultSectionHeader.safeArea.leading");
  // Only flagging the header and running a new pass turns the four insets into constants.
  header->setNeedsUpdateConstraints();
  header->updateConstraintsIfNeeded();
  EXPECT_EQ(lines(), (std::vector<std::string>{
                         "Label#label.bottom == DefaultSectionHeader.safeArea.bottom - 20",
                         "Label#label.height >= 26",
                         "Label#label.leading == DefaultSectionHeader.safeArea.leading + 16",
                         "Label#label.top == DefaultSectionHeader.safeArea.top + 20",
                         "Label#label.trailing == DefaultSectionHeader.safeArea.trailing - 16",
                     }));
  // An empty label has no height of its own; the minimum keeps it at 26.
  EXPECT_EQ(header->label()->intrinsicContentSize().height, 0);
  // Required vertical compression resistance keeps the label from being squeezed below its
  // content.
  EXPECT_EQ(header->label()->contentCompressionResistancePriority(ui::LayoutAxis::vertical),
            ui::LayoutPriority::required());
  EXPECT_EQ(header->label()->font(), ui::Font::systemFont(body(), ui::FontWeight::semibold));
  EXPECT_EQ(header->backgroundColor(), Styles::color(Styles::Color::backgroundDark));
  // Making the header with a colour replaces the default dark background.
  EXPECT_EQ(DefaultSectionHeader::make(ui::Color::white(), {})->backgroundColor(),
            ui::Color::white());
}

TEST_F(CommonCells, FooterIsAlways155HighAndAsWideAsItsTable) {
  platform::ResourceBundle::setPath(kSourceBundle);
  // Images are registered while the source bundle is set, so the logo can be found.
  registerBundleImages();
  const auto footer = BrandedFooterView::make({0, 0, 200, 20});
  platform::ResourceBundle::setPath(std::nullopt);
  // The requested height of 20 is replaced by 155 when the footer is made.
  EXPECT_EQ(footer->frame(), (ui::Rect{0, 0, 200, 155}));
  const auto table = std::make_shared<ui::TableView>(ui::Rect{0, 0, 320, 480});
  table->addSubview(footer);
  footer->layoutIfNeeded();
  // After layout inside a 320-wide table, the footer takes the table's width and keeps its height
  // of 155.
  EXPECT_EQ(footer->frame(), (ui::Rect{0, 0, 320, 155}));

  const auto elements = footer->accessibilityElements();
  ASSERT_TRUE(elements);
  // Only the logo is exposed to accessibility, as an image.
  EXPECT_EQ(*elements, std::vector<std::shared_ptr<ui::View>>{footer->logo()});
  EXPECT_EQ(footer->logo()->accessibilityLabel(), "Halvoran");
  EXPECT_EQ(footer->logo()->accessibilityTraits(), ui::accessibilityTraitImage);
  ASSERT_TRUE(footer->logo()->image());
  EXPECT_EQ(footer->logo()->image()->description(), "asset:MainLogo template");
  EXPECT_EQ(footer->logo()->alpha(), 0.3);
  // The extended view below the footer is twice the main screen's height; the expected text uses
  // the whole-number part.
  const auto height = ui::Screen::main().bounds().size.height * 2;
  footer->logo()->setAccessibilityIdentifier("logo");
  footer->extendedView()->setAccessibilityIdentifier("extended");
  EXPECT_EQ(constraintsUnder(*footer), (std::vector<std::string>{
                                           "ImageView#logo.centerX == BrandedFooterView.centerX",
                                           "ImageView#logo.centerY == BrandedFooterView.centerY",
                                           "ImageView#logo.height == 35",
                                           "ImageView#logo.width == BrandedFooterView.width",
                                           "View#extended.height == " + std::to_string(int(height)),
                                           "View#extended.top == BrandedFooterView.bottom",
                                           "View#extended.width == BrandedFooterView.width",
                                       }));
}

TEST_F(CommonCells, LoadingFooterSpinsInItsMiddle) {
  const auto footer = LoadingView::make({0, 0, 320, 44});
  const auto table = std::make_shared<ui::TableView>(ui::Rect{0, 0, 320, 480});
  table->setContentSize({320, 5000});
  table->setTableFooterView(footer);
  // The footer sits at the bottom of 5000 points of content, 5000 minus 44.
  footer->setFrame({0, 4956, 320, 44});
  footer->layoutIfNeeded();
  ASSERT_TRUE(footer->spinner());
  // The spinner centre is half the footer's width and height, 160 and 22.
  EXPECT_EQ(footer->spinner()->center(), (ui::Point{160, 22}));
  EXPECT_TRUE(footer->spinner()->isAnimating());
  // Flexible left and top margins keep the spinner in place when the footer is resized.
  EXPECT_EQ(footer->spinner()->autoresizingMask(), ui::flexibleLeftMargin | ui::flexibleTopMargin);
}

// A source of three rows that counts selections, so the test can see whether a tap selects.
struct OneSection : ui::TableViewDataSource, ui::TableViewDelegate {
  std::size_t numberOfRowsInSection(ui::TableView&, std::size_t) override { return 3; }
  std::shared_ptr<ui::TableViewCell> cellForRowAt(ui::TableView& table, ui::IndexPath) override {
    return table.dequeueReusableCell("cell");
  }
  void didSelectRowAt(ui::TableView&, ui::IndexPath) override { ++selected; }
  int selected = 0;
};

TEST_F(CommonCells, StyledTableSelectsNothingWhenTapped) {
  const auto table = StyledTableView::make({0, 0, 320, 480});
  const auto source = std::make_shared<OneSection>();
  table->registerClass<ui::TableViewCell>("cell");
  table->setDataSource(source);
  table->setDelegate(source);
  table->reloadData();
  // Tapping the second row neither calls didSelectRowAt nor leaves a selected row.
  ui::test_support::tapRow(*table, {0, 1});
  EXPECT_EQ(source->selected, 0);
  EXPECT_TRUE(table->indexPathsForSelectedRows().empty());
  // The remaining checks pin the styled table's separator inset, row height estimate, keyboard
  // dismissal and header padding.
  EXPECT_EQ(table->separatorInset(), (ui::EdgeInsets{0, 30, 0, 0}));
  EXPECT_EQ(table->estimatedRowHeight(), 100);
  EXPECT_EQ(table->keyboardDismissMode(), ui::KeyboardDismissMode::onDrag);
  EXPECT_EQ(table->sectionHeaderTopPadding(), 0);
}

TEST_F(CommonCells, PencilFollowsTheDisableFlagAtEachHandOut) {
  const auto cell = std::make_shared<ui::TableViewCell>();
  const auto pencil = [&]() -> std::string {
    const auto view = std::dynamic_pointer_cast<ui::ImageView>(cell->accessoryView());
    return view && view->image() ? view->image()->description() : "none";
  };
  const auto shown = [&] {
    // The expected pencil is built the same way, a black-weight symbol tinted in the text colour
    // and kept original, and compared by description.
    return ui::Image::systemNamed("pencil", {.weight = ui::FontWeight::black})
        ->withTintColor(Styles::color(Styles::Color::text), ui::RenderingMode::alwaysOriginal)
        .description();
  }();
  for (const auto& [disable, expected] :
       {std::pair{false, shown}, std::pair{true, "none"s}, std::pair{false, shown}}) {
    applyPencilAccessory(*cell, disable);
    EXPECT_EQ(pencil(), expected) << disable;
  }
}

TEST_F(CommonCells, TextCellMakesLinksTappableInTheTextColourUnderlined) {
  std::vector<std::string> opened;
  // The opener records each URL instead of opening it and reports success.
  ui::Application::shared().setURLOpener([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  const auto cell = TextViewCell::make("text");
  const auto& text = *cell->textView();
  cell->textView()->setText("Call +1 555 123 4567 or visit www.example.org");
  const auto shown = text.displayedText();
  // Reads the attributes at the start of the detected web address, which is given an http scheme.
  const auto run = shown.attributes(shown.rangeOf("www").location);
  ASSERT_TRUE(run);
  EXPECT_EQ(run->link, "http://www.example.org");
  EXPECT_EQ(run->foregroundColor, Styles::color(Styles::Color::text));
  EXPECT_EQ(run->underlineStyle, ui::UnderlineStyle::single);
  // Tapping inside the phone number opens a tel link with spaces dropped.
  EXPECT_TRUE(ui::test_support::tapLink(*cell->textView(), "555 123"));
  EXPECT_EQ(opened, std::vector<std::string>{"tel:+15551234567"});
  // The text view is neither editable nor scrollable, so it sizes to its text inside the cell.
  EXPECT_FALSE(text.isEditable());
  EXPECT_FALSE(text.isScrollEnabled());
  EXPECT_EQ(text.font(), ui::Font::systemFont(body() - 2));
}

}  // namespace
}  // namespace halvoran::uikit
