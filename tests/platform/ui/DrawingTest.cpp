/*
 * Covers the drawing layer. BezierPath records its elements and current point. stroke and fill add
 * marks only to the GraphicsContext made current by a GraphicsContextScope; scopes nest and
 * restore the outer context on exit. A view's display pass runs its draw in a fresh context and
 * keeps the result as lastDrawing, which Sketch lets the last test inspect.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/ui/drawing/BezierPath.h"
#include "platform/ui/drawing/GraphicsContext.h"
#include "platform/ui/view/View.h"
#include "support/Layers.h"

namespace halvoran::ui {
namespace {

// Strokes a red two-segment line of width 3 and fills a square, as a custom view's draw would.
class Sketch final : public View {
 public:
  // passes counts draw calls, so the test can tell whether displayIfNeeded drew again.
  void draw(Rect rect) override {
    ++passes;
    // Only the stroke colour is set, so the test expects the later fill to record black.
    if (auto* context = GraphicsContext::current()) context->setStrokeColor(Color::systemRed());
    BezierPath path;
    path.move({0, 0});
    // With the 20 × 10 frame used below, the line runs (0,0), (20,5), (0,10).
    path.addLine({rect.width(), rect.height() / 2});
    path.addLine({0, rect.height()});
    path.lineWidth = 3;
    path.stroke();
    // A second mark in the same context, recorded with the default colour.
    BezierPath::roundedRect({0, 0, 4, 4}, 1).fill();
  }
  int passes = 0;
};

TEST(Drawing, PathsRecordTheirElementsAndCurrentPoint) {
  BezierPath path;
  EXPECT_FALSE(path.currentPoint());
  path.addLine({2, 3});  // no current point: starts a subpath there
  EXPECT_EQ(path.elements().front(), (BezierPath::Element{BezierPath::Move{{2, 3}}}));
  path.addLine({5, 3});
  // Closing moves the current point back to the subpath's start, (2,3).
  path.close();
  EXPECT_EQ(path.currentPoint(), (Point{2, 3}));
  EXPECT_EQ(path.points(), (std::vector<Point>{{2, 3}, {5, 3}}));

  // Centre (10,10), radius 5, ending at angle π/2: (10 + 5·cos π/2, 10 + 5·sin π/2) = (10, 15).
  const auto arc = BezierPath::arc({10, 10}, 5, 0, std::numbers::pi / 2, true);
  ASSERT_TRUE(arc.currentPoint());
  EXPECT_NEAR(arc.currentPoint()->x, 10, 1e-9);
  EXPECT_NEAR(arc.currentPoint()->y, 15, 1e-9);
  // An oval is recorded as a rounded rectangle with radius 3, half of its 6-point height.
  EXPECT_EQ(BezierPath::oval({0, 0, 10, 6}).elements().front(),
            (BezierPath::Element{BezierPath::RoundedRect{{0, 0, 10, 6}, 3}}));
}

TEST(Drawing, OutsideADrawingPassNothingIsRecorded) {
  ASSERT_EQ(GraphicsContext::current(), nullptr);
  BezierPath path;
  path.move({0, 0});
  path.addLine({1, 1});
  path.stroke();  // no context: a no-op, not a crash
  GraphicsContext context;
  {
    GraphicsContextScope scope(context);
    path.stroke();
    GraphicsContext inner;
    {
      // The nested scope routes the fill to inner, and on exit context becomes current again.
      GraphicsContextScope nested(inner);
      path.fill();
    }
    EXPECT_EQ(GraphicsContext::current(), &context);
    EXPECT_EQ(inner.marks().size(), 1u);
  }
  EXPECT_EQ(GraphicsContext::current(), nullptr);
  // context holds only the stroke; the fill went to inner.
  EXPECT_EQ(context.marks().size(), 1u);
}

TEST(Drawing, ADisplayPassKeepsWhatTheViewPainted) {
  auto view = std::make_shared<Sketch>();
  view->setFrame({0, 0, 20, 10});
  EXPECT_EQ(view->lastDrawing(), nullptr);
  view->displayIfNeeded();
  ASSERT_NE(view->lastDrawing(), nullptr);
  const auto strokes = view->lastDrawing()->strokes();
  ASSERT_EQ(strokes.size(), 1u);
  EXPECT_EQ(strokes[0].path.points(), (std::vector<Point>{{0, 0}, {20, 5}, {0, 10}}));
  EXPECT_EQ(strokes[0].lineWidth, 3);
  EXPECT_EQ(strokes[0].color, Color::systemRed().cgColor());
  EXPECT_EQ(view->lastDrawing()->marks().size(), 2u);
  EXPECT_EQ(view->lastDrawing()->marks()[1].color, (ResolvedColor{0, 0, 0, 1}));

  view->displayIfNeeded();  // nothing pending: no second pass
  EXPECT_EQ(view->passes, 1);
  view->setNeedsDisplay();
  view->displayIfNeeded();
  EXPECT_EQ(view->passes, 2);
  // Still two marks after the second pass, so nothing accumulates across passes.
  EXPECT_EQ(view->lastDrawing()->marks().size(), 2u);  // a fresh context each pass
}

}  // namespace
}  // namespace halvoran::ui
