#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "platform/graphics/Rasterizer.h"
#include "support/Layers.h"

namespace halvoran::platform {
namespace rasterizer_test {

std::array<std::uint8_t, 4> pixelAt(const Bitmap& bitmap, int x, int y) {
  const auto at = (static_cast<std::size_t>(y) * bitmap.width + x) * 4;
  return {bitmap.pixels[at], bitmap.pixels[at + 1], bitmap.pixels[at + 2], bitmap.pixels[at + 3]};
}

constexpr std::array<std::uint8_t, 4> kClear{0, 0, 0, 0};
constexpr std::array<std::uint8_t, 4> kBlack{0, 0, 0, 255};

TEST(Rasterizer, AStrokeCoversItsWidthWithRoundCapsOnATransparentGround) {
  const RasterStroke line{{{10, 10}, {30, 10}}, 4, kBlack};
  const auto bitmap = rasterizeStrokes(std::vector{line}, 40, 20, 2.0);
  ASSERT_TRUE(bitmap);
  EXPECT_TRUE(bitmap->isValid());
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

TEST(Rasterizer, SizesOutsideTheBoundsGiveNothing) {
  for (const auto& [w, h] : std::vector<std::pair<int, int>>{
           {0, 10}, {10, 0}, {-1, 5}, {kMaxRasterSide + 1, 1}, {1, kMaxRasterSide + 1}}) {
    EXPECT_FALSE(rasterizeStrokes({}, w, h)) << w << "x" << h;
  }
  const auto empty = rasterizeStrokes({}, 3, 2);
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->pixels, std::vector<std::uint8_t>(3 * 2 * 4, 0));
}

}  // namespace rasterizer_test
}  // namespace halvoran::platform
