/*
 * Checks two view behaviours. A read-only TextView offers every action in kActions while
 * selectable, and none once it is not. Label::fittedFont shrinks a one-line bold label's point
 * size to fit a width, but not below size × minimum scale factor, and keeps the weight.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/ui/view/Label.h"
#include "platform/ui/view/TextView.h"
#include "support/Layers.h"

namespace halvoran::ui {
namespace {

constexpr EditAction kActions[] = {EditAction::copy, EditAction::select, EditAction::selectAll,
                                   EditAction::lookUp, EditAction::share};

TEST(EditMenu, ASelectableTextViewOffersEveryActionAnUnselectableOneNone) {
  TextView view;
  view.setText("Call 555-123-4567");
  view.setEditable(false);
  // name(action) labels any failing action in the output.
  for (const auto action : kActions) EXPECT_TRUE(view.canPerformAction(action)) << name(action);
  view.setSelectable(false);
  for (const auto action : kActions) EXPECT_FALSE(view.canPerformAction(action)) << name(action);
}

TEST(LabelFit, AOneLineLabelShrinksToItsRoomButNoFurtherThanItsMinimumScale) {
  Label label;
  label.setFont(Font::boldSystemFont(20));
  label.setText("0123456789");  // 10 × 0.55 em at bold: 110 points
  struct Case {
    const char* what;
    bool adjusts;
    int lines;
    CGFloat minimum;
    CGFloat width;
    CGFloat size;
  } const cases[] = {
      {"room enough", true, 1, 0.7, 200, 20},
      {"shrinks to fit", true, 1, 0.7, 88, 16},
      {"stops at the minimum", true, 1, 0.7, 50, 14},
      {"no minimum: fits whatever it takes", true, 1, 0, 55, 10},
      {"does not adjust", false, 1, 0.7, 50, 20},
      {"wraps instead", true, 0, 0.7, 50, 20},
      {"no room given", true, 1, 0.7, 0, 20},
  };
  // Sizes follow 20 × width / 110, clamped at 20 × minimum. Width 88 gives 16; width 50 gives
  // 9.09, raised to 14; with no minimum, width 55 gives 10. Not adjusting, wrapping (0 lines) and
  // width 0 all keep 20.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    label.setAdjustsFontSizeToFitWidth(c.adjusts);
    label.setNumberOfLines(c.lines);
    label.setMinimumScaleFactor(c.minimum);
    const auto font = label.fittedFont(c.width);
    EXPECT_NEAR(font.pointSize(), c.size, 1e-9);
    // Shrinking changes only the point size, never the bold weight.
    EXPECT_EQ(font.weight(), FontWeight::bold);
  }
}

}  // namespace
}  // namespace halvoran::ui
