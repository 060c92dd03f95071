/*
 * Checks the drawn buttons by the strokes one display pass records. The arrow draws a chevron
 * whose corners follow its direction, line width and size, and the close button draws a cross that
 * keeps its first 18-point size centred in larger bounds. Drawing outside a display pass records
 * nothing. The bar item test checks that taps on the item and on its button reach the target only
 * when the target was set before the action, and it checks the button the item is made with.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/ui/drawing/GraphicsContext.h"
#include "support/Layers.h"
#include "support/ui/UiDriver.h"
#include "uikit/buttons/DrawnButtons.h"
#include "uikit/theme/Styles.h"

namespace halvoran::uikit {
namespace {

using Points = std::vector<ui::Point>;

class DrawnButtonsTest : public ::testing::Test {
 protected:
  // A member, so the environment is built before any button in a test body and outlives them all.
  const ui::test_support::UiEnvironment env_;
};

// The strokes of one display pass of `view` laid out at `size`.
std::vector<ui::GraphicsContext::Mark> strokesAt(ui::View& view, ui::Size size) {
  view.setFrame({{0, 0}, size});
  // Marked dirty first, so displayIfNeeded has a pass to run even when the frame did not change.
  view.setNeedsDisplay();
  view.displayIfNeeded();
  // With no recorded drawing the result is empty, so the size assertions fail instead of
  // dereferencing null.
  return view.lastDrawing() ? view.lastDrawing()->strokes()
                            : std::vector<ui::GraphicsContext::Mark>{};
}

TEST_F(DrawnButtonsTest, TheArrowPointsWhereItsDirectionSays) {
  struct Case {
    ArrowButtonDirection direction;
    ui::CGFloat lineWidth;
    ui::Size size;
    Points points;
  };
  // Worked from the cases, the corners are inset by the line width. At 20 × 20 with width 2, the
  // right arrow runs from (10, 2) to its tip at (18, 10) and back to (10, 18). At 12 × 30 with
  // width 3, the left arrow's ends sit at x 6, half the width, and its tip at x 3.
  const std::vector<Case> cases = {
      {ArrowButtonDirection::right, 2, {20, 20}, {{10, 2}, {18, 10}, {10, 18}}},
      {ArrowButtonDirection::left, 2, {20, 20}, {{10, 2}, {2, 10}, {10, 18}}},
      {ArrowButtonDirection::left, 3, {12, 30}, {{6, 3}, {3, 15}, {6, 27}}},
  };
  for (const auto& [direction, lineWidth, size, points] : cases) {
    const auto arrow = ArrowButton::make();
    arrow->direction = direction;
    arrow->lineWidth = lineWidth;
    const auto strokes = strokesAt(*arrow, size);
    ASSERT_EQ(strokes.size(), 1u);
    EXPECT_EQ(strokes[0].path.points(), points);
    EXPECT_EQ(strokes[0].lineWidth, lineWidth);
    EXPECT_EQ(strokes[0].color, Styles::color(Styles::Color::primary).cgColor());
  }
  // Only 1 and 0 map to a direction; 2 gives none.
  EXPECT_EQ(arrowButtonDirection(1), ArrowButtonDirection::right);
  EXPECT_EQ(arrowButtonDirection(0), ArrowButtonDirection::left);
  EXPECT_EQ(arrowButtonDirection(2), std::nullopt);
  EXPECT_EQ(ArrowButton::make()->title(ui::controlStateNormal), "");
}

TEST_F(DrawnButtonsTest, TheCrossKeepsItsFirstSizeCentredInTheBounds) {
  const auto close = CloseButton::make({0, 0, 18, 18});
  close->lineColor = ui::Color(1, 0, 0);
  const auto strokes = strokesAt(*close, {44, 44});
  ASSERT_EQ(strokes.size(), 1u);
  using E = ui::BezierPath::Element;
  // An 18-point cross in 44 × 44 bounds is offset by (44 − 18) / 2 = 13, so its strokes run from
  // 13 to 31, as two separate move-and-line pairs.
  EXPECT_EQ(strokes[0].path.elements(),
            (std::vector<E>{ui::BezierPath::Move{{13, 13}}, ui::BezierPath::Line{{31, 31}},
                            ui::BezierPath::Move{{31, 13}}, ui::BezierPath::Line{{13, 31}}}));
  // Only the colour was set, so the width of 1 is the default.
  EXPECT_EQ(strokes[0].lineWidth, 1);
  EXPECT_EQ(strokes[0].color, ui::Color(1, 0, 0).cgColor());
}

TEST_F(DrawnButtonsTest, OutsideADrawingPassNothingIsDrawn) {
  // Called directly, with no current context, draw must leave lastDrawing null.
  ASSERT_EQ(ui::GraphicsContext::current(), nullptr);
  const auto arrow = ArrowButton::make();
  arrow->draw({0, 0, 20, 20});
  CloseButton::make({0, 0, 18, 18})->draw({0, 0, 44, 44});
  EXPECT_EQ(arrow->lastDrawing(), nullptr);
}

struct Receiver {
  void close() { ++closes; }
  int closes = 0;
};
// Has a close of the same name but is not a Receiver, so &Receiver::close cannot be applied to it.
struct Other {
  void close() {}
};

TEST_F(DrawnButtonsTest, TheBarItemCallsItsTargetOnlyWhenTheTargetCameFirst) {
  const auto receiver = std::make_shared<Receiver>();
  const auto other = std::make_shared<Other>();
  struct Case {
    const char* what;
    // A plain function pointer; the generic lambdas below capture nothing, so they convert to it.
    void (*wire)(CloseBarButtonItem&, const std::shared_ptr<Receiver>&,
                 const std::shared_ptr<Other>&);
    int closes;
  };
  const std::vector<Case> cases = {
      {"target then action",
       [](auto& item, const auto& r, const auto&) {
         item.setTarget(std::weak_ptr<Receiver>(r));
         item.setAction(&Receiver::close);
       },
       1},
      {"action then target",
       [](auto& item, const auto& r, const auto&) {
         item.setAction(&Receiver::close);
         item.setTarget(std::weak_ptr<Receiver>(r));
       },
       0},
      {"no action",
       [](auto& item, const auto& r, const auto&) {
         item.setTarget(std::weak_ptr<Receiver>(r));
         item.setAction(nullptr);
       },
       0},
      {"a target of another type",
       [](auto& item, const auto&, const auto& o) {
         item.setTarget(std::weak_ptr<Other>(o));
         item.setAction(&Receiver::close);
       },
       0},
  };
  for (const auto& [what, wire, closes] : cases) {
    SCOPED_TRACE(what);
    receiver->closes = 0;
    const auto item = CloseBarButtonItem::make();
    wire(*item, receiver, other);
    // Each tap, on the item and on its button, should close once when wired right, hence 2 ×
    // closes.
    ui::test_support::tap(*item);
    ui::test_support::tap(*item->button());
    EXPECT_EQ(receiver->closes, 2 * closes);
  }
  // A fresh item shows its button as the custom view: 18 × 18 with a white line.
  const auto item = CloseBarButtonItem::make();
  EXPECT_EQ(item->customView(), item->button());
  EXPECT_EQ(item->button()->frame(), (ui::Rect{0, 0, 18, 18}));
  EXPECT_EQ(item->button()->lineColor, ui::Color::white());
}

}  // namespace
}  // namespace halvoran::uikit
