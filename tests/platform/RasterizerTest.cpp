/*
 * Checks that rasterizeStrokes turns polyline strokes into a row-major RGBA bitmap, four bytes per
 * pixel, on a transparent ground. Each case reads pixels back through pixelAt and compares them
 * with a distance rule, then checks that sizes out of range give no bitmap.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "platform/graphics/Rasterizer.h"
#include "support/Layers.h"

namespace halvoran::platform {
namespace rasterizer_test {

std::array<std::uint8_t, 4> pixelAt(const Bitmap& bitmap, int x, int y) {
  // For example, in a bitmap 40 wide, pixel (20,10) starts at byte (10*40+20)*4 = 1680.
  const auto at = (static_cast<std::size_t>(y) * bitmap.width + x) * 4;
  return {bitmap.pixels[at], bitmap.pixels[at + 1], bitmap.pixels[at + 2], bitmap.pixels[at + 3]};
}

constexpr std::array<std::uint8_t, 4> kClear{0, 0, 0, 0};
constexpr std::array<std::uint8_t, 4> kBlack{0, 0, 0, 255};

TEST(Rasterizer, AStrokeCoversItsWidthWithRoundCapsOnATransparentGround) {
  // The width of 4 gives a half-width of 2. Pixel (20,8) has its centre 1.5 from the line and is
  // painted; (20,13) has its centre 3.5 away and stays clear. For the cap, (8,10) has its centre
  // about 1.58 from the end (10,10), so it is painted.
  const RasterStroke line{{{10, 10}, {30, 10}}, 4, kBlack};
  const auto bitmap = rasterizeStrokes(std::vector{line}, 40, 20, 2.0);
  ASSERT_TRUE(bitmap);
  EXPECT_TRUE(bitmap->isValid());
  // The scale passed in is only stored on the bitmap; the cases below use pixel coordinates.
  EXPECT_EQ(bitmap->scale, 2.0);
  struct Case {
    int x, y;
    std::array<std::uint8_t, 4> expected;
  } const cases[] = {
      {20, 10, kBlack}, {20, 8, kBlack},  {20, 11, kBlack},  // within half the width
      {20, 6, kClear},  {20, 13, kClear},                    // beyond it
      {8, 10, kBlack},  {31, 10, kBlack},                    // round caps past the ends
      {7, 7, kClear},   {0, 0, kClear},   {39, 19, kClear},  // corners
  };
  for (const auto& c : cases) {
    EXPECT_EQ(pixelAt(*bitmap, c.x, c.y), c.expected) << c.x << "," << c.y;
  }
}

TEST(Rasterizer, ADotAStrokeOutsideAndATranslucentStrokeThatCrossesItself) {
  // A single point with width 3 paints a disc of radius 1.5. Pixel (8,5) has its centre about 3.5
  // away, so it stays clear.
  const RasterStroke dot{{{5, 5}}, 3, kBlack};
  const RasterStroke outside{{{-50, -50}, {-40, -40}}, 2, kBlack};
  // A loop over the same pixels: laid on once, not darkened where it crosses itself.
  const RasterStroke loop{{{15, 5}, {18, 5}, {15, 5}}, 2, {255, 0, 0, 128}};
  const auto bitmap = rasterizeStrokes(std::vector{dot, outside, loop}, 20, 10);
  ASSERT_TRUE(bitmap);
  EXPECT_EQ(pixelAt(*bitmap, 5, 5), kBlack);
  EXPECT_EQ(pixelAt(*bitmap, 8, 5), kClear);
  EXPECT_EQ(pixelAt(*bitmap, 16, 5), (std::array<std::uint8_t, 4>{255, 0, 0, 128}));
}

// Strokes at every slant, thin and thick, with ends between pixel centres: a pixel is painted
// exactly when its centre lies within half the width of the polyline.
TEST(Rasterizer, APixelIsPaintedExactlyWhenItsCentreIsWithinHalfTheWidth) {
  const auto within = [](const RasterStroke& stroke, double px, double py) {
    // This compares squared distances against (width/2)², so no square root is needed. Clamping t
    // to the segment makes the ends round.
    const double limit = stroke.width * stroke.width / 4;
    for (std::size_t i = 0; i + 1 < stroke.points.size(); ++i) {
      const auto a = stroke.points[i], b = stroke.points[i + 1];
      const double dx = b.x - a.x, dy = b.y - a.y;
      const double t =
          std::clamp(((px - a.x) * dx + (py - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
      const double ex = a.x + t * dx - px, ey = a.y + t * dy - py;
      if (ex * ex + ey * ey <= limit) return true;
    }
    return false;
  };
  const RasterStroke strokes[] = {
      {{{3.3, 4.1}, {36.7, 9.2}, {20.5, 27.9}, {20.5, 3.5}}, 3, kBlack},
      {{{2.5, 2.5}, {37.5, 27.5}}, 1, kBlack},
      {{{5, 25.25}, {35, 25.25}, {35, 5}}, 7.5, kBlack},
      {{{30.1, 2.2}, {29.9, 28.7}}, 2.2, kBlack},
  };
  for (const auto& stroke : strokes) {
    const auto bitmap = rasterizeStrokes(std::vector{stroke}, 40, 30);
    ASSERT_TRUE(bitmap);
    for (int y = 0; y < 30; ++y) {
      for (int x = 0; x < 40; ++x) {
        // The centre of pixel (x,y) lies at (x+0.5, y+0.5).
        EXPECT_EQ(pixelAt(*bitmap, x, y), within(stroke, x + 0.5, y + 0.5) ? kBlack : kClear)
            << "stroke from " << stroke.points.front().x << " at " << x << "," << y;
      }
    }
  }
}

TEST(Rasterizer, SizesOutsideTheBoundsGiveNothing) {
  for (const auto& [w, h] : std::vector<std::pair<int, int>>{
           {0, 10}, {10, 0}, {-1, 5}, {kMaxRasterSide + 1, 1}, {1, kMaxRasterSide + 1}}) {
    // A zero or negative side, or a side above kMaxRasterSide, gives an empty result.
    EXPECT_FALSE(rasterizeStrokes({}, w, h)) << w << "x" << h;
  }
  const auto empty = rasterizeStrokes({}, 3, 2);
  ASSERT_TRUE(empty);
  // With no strokes, 3x2 pixels give 24 zero bytes: a fully transparent bitmap.
  EXPECT_EQ(empty->pixels, std::vector<std::uint8_t>(3 * 2 * 4, 0));
}

}  // namespace rasterizer_test
}  // namespace halvoran::platform
