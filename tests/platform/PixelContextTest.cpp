// The pixel canvas: fills weighted by coverage, bilinear drawing, rounded clips and the size bound.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/graphics/PixelContext.h"
#include "support/Layers.h"

namespace halvoran::platform {
namespace pixel_context_test {

using Rgba = std::array<int, 4>;

Rgba pixelAt(const Bitmap& bitmap, int x, int y) {
  const auto i = (static_cast<std::size_t>(y) * bitmap.width + x) * 4;
  return {bitmap.pixels[i], bitmap.pixels[i + 1], bitmap.pixels[i + 2], bitmap.pixels[i + 3]};
}

// One row of pixels as "r,g,b,a r,g,b,a ...".
std::string row(const Bitmap& bitmap, int y) {
  std::string out;
  for (int x = 0; x < bitmap.width; ++x) {
    const auto p = pixelAt(bitmap, x, y);
    if (!out.empty()) out += ' ';
    out += std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]) + "," +
           std::to_string(p[3]);
  }
  return out;
}

// A bitmap of `side` x `side` pixels, black and white in alternating pixels.
Bitmap checkerboard(int side) {
  Bitmap board{side, side, {}, 1};
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      const std::uint8_t v = (x + y) % 2 ? 255 : 0;
      board.pixels.insert(board.pixels.end(), {v, v, v, 255});
    }
  }
  return board;
}

TEST(PixelContext, FillsPaintEachPixelByHowMuchOfItTheyCover) {
  struct Case {
    const char* name;
    bool opaque;
    PixelRect rect;
    PixelColor color;
    std::vector<std::string> rows;
  } const cases[] = {
      {"whole pixels at scale 2",
       false,
       {0.5, 0, 0.5, 1},
       {1, 0, 0, 1},
       {"0,0,0,0 255,0,0,255", "0,0,0,0 255,0,0,255"}},
      {"half a pixel keeps the colour at half alpha",
       false,
       {0, 0, 0.25, 1},
       {0, 0, 1, 1},
       {"0,0,255,128 0,0,0,0", "0,0,255,128 0,0,0,0"}},
      {"half-transparent colour",
       false,
       {0, 0, 1, 0.5},
       {0, 1, 0, 0.5},
       {"0,255,0,128 0,255,0,128", "0,0,0,0 0,0,0,0"}},
      {"an opaque canvas starts black and stays opaque",
       true,
       {0, 0, 1, 0.5},
       {1, 1, 1, 0.5},
       {"128,128,128,255 128,128,128,255", "0,0,0,255 0,0,0,255"}},
      {"outside the canvas changes nothing",
       false,
       {5, 5, 1, 1},
       {1, 1, 1, 1},
       {"0,0,0,0 0,0,0,0", "0,0,0,0 0,0,0,0"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PixelContext context(1, 1, 2, c.opaque);
    ASSERT_TRUE(context.isValid());
    context.fill(c.rect, c.color);
    const Bitmap out = context.bitmap();
    ASSERT_EQ(out.width, 2);
    ASSERT_EQ(out.height, 2);
    EXPECT_EQ(out.scale, 2);
    EXPECT_EQ(row(out, 0), c.rows[0]);
    EXPECT_EQ(row(out, 1), c.rows[1]);
  }
}

TEST(PixelContext, ShrinkingACheckerboardGivesTheMeansOfItsBlocks) {
  PixelContext context(2, 2, 1, false);
  context.draw(checkerboard(4), {0, 0, 2, 2});
  const Bitmap out = context.bitmap();
  ASSERT_EQ(out.width, 2);
  // Each pixel lies midway between four source pixels, two black and two white.
  EXPECT_EQ(row(out, 0), "128,128,128,255 128,128,128,255");
  EXPECT_EQ(row(out, 1), "128,128,128,255 128,128,128,255");
}

TEST(PixelContext, EnlargingMixesNeighboursAndClampsAtTheEdges) {
  // Black | white, 2 x 1, drawn 4 x 1: the outer pixels take the edge, the inner ones a quarter
  // and three quarters of the way.
  Bitmap pair{2, 1, {0, 0, 0, 255, 255, 255, 255, 255}, 1};
  PixelContext context(4, 1, 1, false);
  context.draw(pair, {0, 0, 4, 1});
  EXPECT_EQ(row(context.bitmap(), 0), "0,0,0,255 64,64,64,255 191,191,191,255 255,255,255,255");
}

TEST(PixelContext, ARoundClipKeepsTheCentreAndDropsTheCorners) {
  PixelContext context(4, 4, 2, false);
  context.clipToRoundedRect({0, 0, 4, 4}, 2);
  context.fill({0, 0, 4, 4}, {1, 0, 0, 1});
  const Bitmap out = context.bitmap();
  ASSERT_EQ(out.width, 8);
  for (const auto& corner : {std::array{0, 0}, {7, 0}, {0, 7}, {7, 7}}) {
    EXPECT_EQ(pixelAt(out, corner[0], corner[1]), (Rgba{0, 0, 0, 0}));
  }
  for (int y = 2; y < 6; ++y) {
    for (int x = 2; x < 6; ++x) EXPECT_EQ(pixelAt(out, x, y), (Rgba{255, 0, 0, 255}));
  }
  // Pixels on the curve are partly covered: between the two.
  const auto edge = pixelAt(out, 1, 0);
  EXPECT_GT(edge[3], 0);
  EXPECT_LT(edge[3], 255);
  EXPECT_EQ(edge[0], 255);
}

TEST(PixelContext, RefusesCanvasesWithoutPixelsOrBeyondTheBound) {
  struct Case {
    const char* name;
    double width, height, scale;
  } const cases[] = {
      {"empty", 0, 10, 1},       {"negative", -1, 10, 1},
      {"no scale", 10, 10, 0},   {"one pixel too many", 4097, 4096, 1},
      {"huge side", 1e12, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PixelContext context(c.width, c.height, c.scale, false);
    EXPECT_FALSE(context.isValid());
    context.fill({0, 0, 1, 1}, {1, 0, 0, 1});
    EXPECT_FALSE(context.bitmap().isValid());
  }
  EXPECT_TRUE(PixelContext(4096, 1, 1, false).isValid());
}

}  // namespace pixel_context_test
}  // namespace halvoran::platform
