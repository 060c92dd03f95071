// The pixel canvas: fills weighted by coverage, bilinear drawing, rounded clips and the size bound.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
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

// A photo-like picture: smooth gradients under a fine pattern, with `alpha` in every pixel.
Bitmap photo(int width, int height, std::uint8_t alpha) {
  Bitmap picture{width, height, {}, 1};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const auto fine = static_cast<std::uint8_t>((x * 7 + y * 13) % 251);
      picture.pixels.insert(picture.pixels.end(),
                            {static_cast<std::uint8_t>(x * 255 / width), fine,
                             static_cast<std::uint8_t>(y * 255 / height), alpha});
    }
  }
  return picture;
}

// The largest difference between two pictures in what each pixel adds when laid over another
// (colour times alpha), in levels: a faint edge pixel's colour matters only as much as it shows.
int largestDifference(const Bitmap& a, const Bitmap& b) {
  int largest = 0;
  for (std::size_t i = 0; i < a.pixels.size(); ++i) {
    const int alphaA = a.pixels[i - i % 4 + 3], alphaB = b.pixels[i - i % 4 + 3];
    const int shownA = i % 4 == 3 ? alphaA : a.pixels[i] * alphaA / 255;
    const int shownB = i % 4 == 3 ? alphaB : b.pixels[i] * alphaB / 255;
    largest = std::max(largest, std::abs(shownA - shownB));
  }
  return largest;
}

// The scales of the screens a picture is drawn for.
constexpr double kScreenScales[] = {1, 2, 3};

// The photo and the rectangle of a case drawn at `scale`: the photo has 1/scale of its 600 x 400
// pixels on a side and the rectangle 1/scale of its points, so the photo is enlarged `scale` times
// more than at scale 1, as on a screen of that scale, on a canvas of as many pixels as at scale 1
// (the full-size canvas at scale 3 has nine times the pixels and shows nothing more).
struct ScaledCase {
  int photoWidth, photoHeight;
  PixelRect rect;
};
ScaledCase atScale(const PixelRect& rect, double scale) {
  return {static_cast<int>(600 / scale),
          static_cast<int>(400 / scale),
          {rect.x / scale, rect.y / scale, rect.width / scale, rect.height / scale}};
}

// How far, in levels, the rasteriser's drawing of a large picture may stray from the
// pixel-by-pixel one at `scale`: its bilinear weights have 7 bits, so a colour between two
// far-apart source pixels rounds a few levels away, the more so the more the picture is enlarged.
// The photos below stray by up to 3 levels at scales 1 and 2 and 4 at scale 3 (the full-size
// photos on full-size canvases, by up to 3, 4 and 5), and are held to exactly that.
int rasteriserTolerance(double scale) {
  return scale < 3 ? 3 : 4;
}

// A canvas of `width` x `height` points at `scale`, painted first where `painted`, with `picture`
// drawn into `rect`: by the rasteriser, or pixel by pixel where `exact` (through a clip that keeps
// every pixel).
Bitmap drawnPicture(const Bitmap& picture, const PixelRect& rect, ImageOrientation orientation,
                    double width, double height, double scale, bool opaque, bool painted,
                    bool exact) {
  PixelContext context(width, height, scale, opaque);
  if (exact) context.clipToRoundedRect({0, 0, 1e4, 1e4}, 0);
  if (painted) context.fill({0, 0, 1e4, 1e4}, {0.2, 0.6, 1, 0.5});
  context.draw(picture, rect, orientation);
  return context.takeBitmap();
}

// Large pictures take the rasteriser's SIMD path; drawing through a clip that keeps every pixel
// takes the pixel-by-pixel one, which is the reference. At every screen scale they agree within
// the rasteriser's tolerance whatever the orientation, the partly covered edges and the
// transparency.
TEST(PixelContext, LargePicturesLookAsWhenDrawnPixelByPixel) {
  struct Case {
    const char* name;
    ImageOrientation orientation;
    PixelRect rect;
    std::uint8_t alpha;
  } const cases[] = {
      {"shrunk", ImageOrientation::up, {0, 0, 410, 273.3}, 255},
      {"turned a quarter", ImageOrientation::right, {0, 0, 273.3, 410}, 255},
      {"mirrored and turned", ImageOrientation::leftMirrored, {0, 0, 273.3, 410}, 255},
      {"upside down, off the origin", ImageOrientation::down, {10.4, 5.7, 380, 260}, 255},
      {"half transparent, enlarged", ImageOrientation::upMirrored, {0, 0, 800, 520}, 128},
  };
  for (const double scale : kScreenScales) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + ", scale " + std::to_string(int(scale)));
      const auto [photoWidth, photoHeight, rect] = atScale(c.rect, scale);
      const Bitmap picture = photo(photoWidth, photoHeight, c.alpha);
      const double width = rect.x + rect.width, height = rect.y + rect.height;
      const Bitmap a =
          drawnPicture(picture, rect, c.orientation, width, height, scale, false, false, false);
      const Bitmap b =
          drawnPicture(picture, rect, c.orientation, width, height, scale, false, false, true);
      ASSERT_EQ(a.width, b.width);
      ASSERT_EQ(a.height, b.height);
      EXPECT_LE(largestDifference(a, b), rasteriserTolerance(scale));
      // Nothing is painted outside the drawn rectangle.
      EXPECT_EQ(pixelAt(a, 0, 0)[3], rect.x > 0 ? 0 : int{c.alpha});
    }
  }
}

// The same comparison where the picture is opaque but for a band of rows (a redrawn picture's
// partly covered last row), where the canvas was painted before (a source-over that is no plain
// copy), and for the turns the rasteriser scales a strip at a time.
TEST(PixelContext, PartlyClearPicturesAndPaintedCanvasesLookAsWhenDrawnPixelByPixel) {
  struct Case {
    const char* name;
    ImageOrientation orientation;
    PixelRect rect;
    int clearFirst, clearLast;  // rows of the stored picture that are not opaque
    std::uint8_t clearAlpha;
    bool painted, opaque;
  } const cases[] = {
      {"clear last row, shrunk",
       ImageOrientation::up,
       {0, 0, 410, 273.3},
       399,
       399,
       171,
       false,
       false},
      {"clear last row, turned a quarter",
       ImageOrientation::right,
       {0, 0, 273.3, 410},
       399,
       399,
       171,
       false,
       false},
      {"clear first rows, enlarged off the origin",
       ImageOrientation::up,
       {3.5, 7.25, 700, 480},
       0,
       2,
       0,
       false,
       false},
      {"clear middle rows, turned the other way",
       ImageOrientation::left,
       {0, 0, 300, 450},
       150,
       170,
       90,
       false,
       false},
      {"clear band, mirrored upside down",
       ImageOrientation::downMirrored,
       {1.5, 0, 500, 333.3},
       390,
       399,
       40,
       false,
       false},
      {"over a painted canvas, upright",
       ImageOrientation::up,
       {20.5, 10, 410, 273.3},
       399,
       399,
       171,
       true,
       false},
      {"over a painted canvas, turned a quarter",
       ImageOrientation::rightMirrored,
       {20.5, 10, 273.3, 410},
       0,
       0,
       200,
       true,
       false},
      {"on an opaque canvas, turned",
       ImageOrientation::left,
       {0, 0.5, 273.3, 410},
       399,
       399,
       128,
       false,
       true},
  };
  for (const double scale : kScreenScales) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + ", scale " + std::to_string(int(scale)));
      const auto [photoWidth, photoHeight, rect] = atScale(c.rect, scale);
      Bitmap picture = photo(photoWidth, photoHeight, 255);
      // The rows are given for the full-size photo.
      for (int y = c.clearFirst * photoHeight / 400; y <= c.clearLast * photoHeight / 400; ++y) {
        for (int x = 0; x < picture.width; ++x) {
          picture.pixels[(static_cast<std::size_t>(y) * picture.width + x) * 4 + 3] = c.clearAlpha;
        }
      }
      const double width = rect.x + rect.width + 5;
      const double height = rect.y + rect.height + 5;
      const Bitmap a = drawnPicture(picture, rect, c.orientation, width, height, scale, c.opaque,
                                    c.painted, false);
      const Bitmap b = drawnPicture(picture, rect, c.orientation, width, height, scale, c.opaque,
                                    c.painted, true);
      ASSERT_EQ(a.width, b.width);
      ASSERT_EQ(a.height, b.height);
      EXPECT_LE(largestDifference(a, b), rasteriserTolerance(scale));
      // Nothing is painted beyond the drawn rectangle.
      EXPECT_EQ(pixelAt(a, a.width - 1, a.height - 1), pixelAt(b, b.width - 1, b.height - 1));
    }
  }
}

}  // namespace pixel_context_test
}  // namespace halvoran::platform
