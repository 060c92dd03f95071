/*
 * Tests DateSeparatorCell: the row height its constraints give, how its date label fits a narrow
 * table, its look, and overriding its style. chainHeight works out the row height from the content
 * view's vertical constraints without a layout pass. The first test checks that height against 30
 * points above the label, the label's line, a 1-point rule and 10 points below it. A tree dump
 * then checks those constraints directly, and the last test registers styles in StyleTable before
 * making cells.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "ConversationCellsFixture.h"
#include "conversation/cells/DateSeparatorCell.h"
#include "platform/ui/table/TableView.h"
#include "support/ui/TreeDump.h"
#include "uikit/theme/StyleTable.h"

namespace halvoran::conversation {
namespace date_separator_cell_test {

using test_support::lightAndDark;
using ui::LayoutAttribute;
using uikit::Styles;

// The height the content view's vertical chain gives: from its top, each equality adds its
// constant and each view on the way its own height (a fixed height constraint, else its natural
// one), until the chain reaches the content view's bottom.
ui::CGFloat chainHeight(ui::View& content) {
  // Collects the constraints of the content view and its direct subviews only; constraints held by
  // deeper views are not seen.
  std::vector<ui::ConstraintPtr> all;
  const auto collect = [&all](const ui::View& v) {
    all.insert(all.end(), v.constraints().begin(), v.constraints().end());
  };
  collect(content);
  for (const auto& sub : content.subviews()) collect(*sub);
  // A height constraint with no second item is a fixed height and wins over the view's natural
  // height.
  const auto heightOf = [&all](const std::shared_ptr<ui::View>& view) {
    for (const auto& c : all) {
      if (c->firstItem() == view && c->firstAttribute() == LayoutAttribute::height &&
          !c->secondItem()) {
        return c->constant();
      }
    }
    return view->intrinsicContentSize().height;
  };
  std::shared_ptr<ui::LayoutItem> item = content.sharedView();
  ui::CGFloat height = 0;
  auto edge = LayoutAttribute::top;
  // Eight steps bound the walk, so a cycle or a chain of more than eight views gives -1.
  for (int step = 0; step < 8; ++step) {
    // Finds an equality tying the current edge (first the content's top, then the bottom of the
    // last view reached) to another item's top, with the items in either order.
    const auto next = std::find_if(all.begin(), all.end(), [&](const ui::ConstraintPtr& c) {
      return c->relation() == ui::LayoutRelation::equal &&
             ((c->secondItem() == item && c->secondAttribute() == edge &&
               c->firstAttribute() == LayoutAttribute::top) ||
              (c->firstItem() == item && c->firstAttribute() == edge &&
               c->secondAttribute() == LayoutAttribute::top));
    });
    if (next != all.end()) {
      // When the current item is second (next.top == item.edge + c), the constant adds as it is;
      // when it is first (item.edge == next.top + c), it adds negated. For example, Label.top ==
      // content.top + 30 adds 30.
      const bool forward = (*next)->secondItem() == item;
      const auto view = std::dynamic_pointer_cast<ui::View>(forward ? (*next)->firstItem()
                                                                    : (*next)->secondItem());
      height += forward ? (*next)->constant() : -(*next)->constant();
      // Adds the reached view's own height, then continues the walk from that view's bottom.
      height += heightOf(view);
      item = view;
      edge = LayoutAttribute::bottom;
      continue;
    }
    // The last view's bottom tied to the content's bottom.
    for (const auto& c : all) {
      // The chain closes with last.bottom == content.bottom + c, so c is subtracted: line.bottom
      // == content.bottom - 10 adds 10.
      if (c->firstItem() == item && c->firstAttribute() == LayoutAttribute::bottom &&
          c->secondItem() == content.sharedView() &&
          c->secondAttribute() == LayoutAttribute::bottom) {
        return height - c->constant();
      }
    }
    // With no link onward and no tie to the bottom the chain is broken, and -1 fails the height
    // checks.
    return -1;
  }
  return -1;
}

class DateSeparatorCellTest : public test_support::ConversationCellsTest {};

TEST_F(DateSeparatorCellTest, TheRowIsAtLeast41PointsHigh) {
  const auto cell = DateSeparatorCell::make("DateSeparatorCell");
  const auto content = cell->contentView();
  // The 41-point minimum is 30 above the label, the 1-point line and 10 below it, with nothing
  // added for the label.
  EXPECT_GE(chainHeight(*content), 41);
  cell->label()->setText("DECEMBER 10, 2025");
  const auto line = cell->label()->intrinsicContentSize().height;
  EXPECT_GT(line, 0);
  // With text, the label's natural height sits between the 30-point gap and the line: a 15-point
  // line would give 56.
  EXPECT_EQ(chainHeight(*content), 30 + line + 1 + 10);
}

TEST_F(DateSeparatorCellTest, ALongDateInANarrowTableShrinksOnOneLineRightAligned) {
  ui::TableView table({0, 0, 200, 400});
  // The factory builds cells through make, so dequeuing returns a DateSeparatorCell; the cast is
  // checked just below.
  table.registerFactory("DateSeparatorCell", [](const std::string& id) {
    return std::static_pointer_cast<ui::TableViewCell>(DateSeparatorCell::make(id));
  });
  const auto cell =
      std::dynamic_pointer_cast<DateSeparatorCell>(table.dequeueReusableCell("DateSeparatorCell"));
  ASSERT_TRUE(cell);
  const auto& label = *cell->label();
  const auto font = label.font();
  // The label spans the table less the line's 15-point insets on both sides.
  const ui::CGFloat room = table.bounds().width() - 2 * DateSeparatorCell::kSideInset;
  struct Case {
    const char* date;
    ui::CGFloat scale;  // of the style's font
  } const cases[] = {
      {"MAY 1, 2025", 1},
      {"WEDNESDAY, SEPTEMBER 10, 2025", 0},  // shrinks, but no further than 70 %
      {"MITTWOCH, 10. SEPTEMBER 2025 NACH CHRISTUS, MITTEN IN DER WOCHE", 0.7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.date);
    cell->label()->setText(c.date);
    const auto fitted = label.fittedFont(room);
    const auto natural = label.intrinsicContentSize().width;
    // A scale of 0 marks the case whose exact size depends on font metrics, so only bounds are
    // checked. The natural width overflows, the fitted size is smaller than the style's font but
    // at least 70 % of it, and the date fits the room within 1e-9 for rounding.
    if (c.scale == 0) {
      EXPECT_GT(natural, room);
      EXPECT_LT(fitted.pointSize(), font.pointSize());
      EXPECT_GE(fitted.pointSize(), font.pointSize() * 0.7);
      EXPECT_LE(fitted.advance(c.date), room + 1e-9);
    } else {
      // The short date keeps the full size. The very long date stops at the 0.7 minimum scale even
      // though it no longer fits.
      EXPECT_DOUBLE_EQ(fitted.pointSize(), font.pointSize() * c.scale);
    }
    EXPECT_EQ(fitted.weight(), ui::FontWeight::bold);
    EXPECT_EQ(label.numberOfLines(), 1);
    EXPECT_EQ(label.textAlignment(), ui::TextAlignment::right);
  }
}

TEST_F(DateSeparatorCellTest, TheLabelIsABoldHeaderInTheStyleOverAThinLine) {
  const auto cell = DateSeparatorCell::make();
  cell->contentView()->setAccessibilityIdentifier("content");
  cell->label()->setAccessibilityIdentifier("date");
  cell->bottomLine()->setAccessibilityIdentifier("line");
  // Identifiers set above name the views in the dump, so the expected lines can be matched as
  // plain substrings; "traits=" checks that accessibility traits are printed.
  const auto dump = ui::test_support::dumpViewTree(*cell, {.constraints = true});
  test_support::expectDumpHolds(dump, {
                                          "| View#line.height == 1",
                                          "| View#line.bottom == View#content.bottom - 10",
                                          "| View#line.leading == View#content.leading + 15",
                                          "| View#line.trailing == View#content.trailing - 15",
                                          "| Label#date.top == View#content.top + 30",
                                          "| Label#date.leading == View#line.leading",
                                          "| Label#date.trailing == View#line.trailing",
                                          "| Label#date.bottom == View#line.top",
                                          "traits=",
                                      });
  const auto& label = *cell->label();
  EXPECT_TRUE(label.isAccessibilityElement());
  EXPECT_TRUE(label.accessibilityTraits() & ui::accessibilityTraitHeader);
  EXPECT_TRUE(label.adjustsFontSizeToFitWidth());
  EXPECT_DOUBLE_EQ(label.minimumScaleFactor(), 0.7);
  // The default font is bold at 0.92 of the small body size, which is the body point size less 2.
  EXPECT_EQ(label.font(), ui::Font::boldSystemFont(smallBody() * 0.92));
  // Colours are compared as light and dark hex pairs, so a dynamic colour must match in both
  // appearances.
  EXPECT_EQ(lightAndDark(label.textColor()), lightAndDark(Styles::Color::text));
  EXPECT_EQ(lightAndDark(label.backgroundColor()), lightAndDark(Styles::Color::background));
  EXPECT_EQ(lightAndDark(cell->backgroundColor()), lightAndDark(Styles::Color::background));
  EXPECT_EQ(lightAndDark(cell->bottomLine()->backgroundColor()),
            lightAndDark(Styles::Color::border));
  EXPECT_EQ(cell->selectionStyle(), ui::TableViewCellSelectionStyle::none);
}

TEST_F(DateSeparatorCellTest, ARegisteredStyleOfTheRightTypeWins) {
  const DateSeparatorCell::Style custom{ui::Color::systemRed(), ui::Font::systemFont(30)};
  // An int under the key is not a Style, so it is ignored and the cell keeps the default bold
  // font.
  uikit::StyleTable::set("DateSeparatorCell", 42);
  EXPECT_EQ(DateSeparatorCell::make()->label()->font(),
            ui::Font::boldSystemFont(smallBody() * 0.92));
  uikit::StyleTable::set("DateSeparatorCell", custom);
  const auto cell = DateSeparatorCell::make();
  // The entry is removed right after make, and the checks below still see the custom font and
  // colour on that cell.
  uikit::StyleTable::remove("DateSeparatorCell");
  EXPECT_EQ(cell->label()->font(), custom.font);
  EXPECT_EQ(lightAndDark(cell->label()->textColor()), lightAndDark(custom.textColor));
}

}  // namespace date_separator_cell_test
}  // namespace halvoran::conversation
