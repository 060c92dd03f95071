/*
 * Checks that CanvasView accepts strokes through the test driver only when its drawing policy and
 * interaction allow them, recording each stroke with the current tool. It then checks that a
 * Drawing scales its points but not its ink width, and renders into an RGBA bitmap at a given
 * scale.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/graphics/ImageDecoding.h"
#include "platform/ui/canvas/CanvasView.h"
#include "support/Layers.h"
#include "support/ui/UiDriver.h"
#include "support/ui/ValueDriver.h"

namespace halvoran::ui {
namespace canvas_test {

TEST(Canvas, StrokesAreDrawnWithTheToolWhenThePolicyAllows) {
  const test_support::UiEnvironment env;
  const auto canvas = std::make_shared<CanvasView>();
  canvas->setTool({InkingTool::InkType::pen, Color::black(), 4});
  EXPECT_TRUE(canvas->drawing().bounds().isEmpty());
  // An empty point list draws nothing.
  EXPECT_FALSE(test_support::drawStroke(*canvas, {}));
  ASSERT_TRUE(test_support::drawStroke(*canvas, {{10, 20}, {30, 25}}));
  ASSERT_EQ(canvas->drawing().strokes().size(), 1U);
  EXPECT_EQ(canvas->drawing().strokes()[0].ink.width, 4);
  // The points span x 10..30 and y 20..25; half the width of 4 pads each side by 2, giving 8, 18,
  // 24 × 9.
  EXPECT_EQ(canvas->drawing().bounds(), (Rect{8, 18, 24, 9}));
  canvas->setDrawingPolicy(CanvasDrawingPolicy::pencilOnly);
  EXPECT_FALSE(test_support::drawStroke(*canvas, {{1, 1}}));
  // Under pencilOnly, the driver's stroke is refused, but userDraw with true is accepted.
  EXPECT_TRUE(canvas->userDraw({{1, 1}}, true));
  canvas->setDrawingPolicy(CanvasDrawingPolicy::anyInput);
  canvas->setUserInteractionEnabled(false);
  EXPECT_FALSE(test_support::drawStroke(*canvas, {{1, 1}}));
  // Two strokes: the first and the one from userDraw; every refused stroke added nothing.
  EXPECT_EQ(canvas->drawing().strokes().size(), 2U);
}

TEST(Canvas, ADrawingScalesAboutTheOriginAndRendersOverARectangle) {
  const Drawing drawing({{{{2, 4}, {6, 4}}, {InkingTool::InkType::pen, Color::black(), 2}}});
  const auto doubled = drawing.transformed(2);
  EXPECT_EQ(doubled.strokes()[0].points, (std::vector<Point>{{4, 8}, {12, 8}}));
  // Scaling moves points away from the origin but keeps the ink width at 2.
  EXPECT_EQ(doubled.strokes()[0].ink.width, 2);
  const auto image = drawing.image({0, 0, 10, 5}, 2);
  ASSERT_TRUE(image);
  ASSERT_TRUE(image->pixels());
  const auto& bitmap = *image->pixels();
  // A 10 × 5 rect at scale 2 gives a 20 × 10 pixel bitmap, while the image size stays in points.
  EXPECT_EQ(bitmap.width, 20);
  EXPECT_EQ(bitmap.height, 10);
  EXPECT_EQ(image->size(), (Size{10, 5}));
  const auto alphaAt = [&bitmap](int x, int y) {
    // Four bytes per pixel, with alpha at offset 3.
    return bitmap.pixels[(static_cast<std::size_t>(y) * bitmap.width + x) * 4 + 3];
  };
  // Pixel (8, 8) is point (4, 4), on the stroke; pixel (1, 1) is point (0.5, 0.5), clear of it.
  EXPECT_EQ(alphaAt(8, 8), 255);
  EXPECT_EQ(alphaAt(1, 1), 0);
  // A rect with zero width renders no image.
  EXPECT_FALSE(drawing.image({0, 0, 0, 5}, 2));
}

}  // namespace canvas_test
}  // namespace halvoran::ui
