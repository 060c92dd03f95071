/*
 * Tests picture composition with cropped, overlaid, circleClipped and solidColor. Pictures without
 * pixels, such as glyphs, give composed images that record ImageStep lists at the screen scale.
 * When both pictures have pixels, the result is drawn into a bitmap instead. pixels builds
 * one-colour bitmaps and letters reads them back as rows of letters. Each test gets a fresh
 * UiEnvironment from the fixture.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/values/Image.h"
#include "platform/ui/values/Traits.h"
#include "support/Layers.h"
#include "support/ui/UiDriver.h"

namespace halvoran::ui {
namespace {

namespace drive = test_support;
using K = ImageStep::Kind;

const Color kRed(1, 0, 0);
const ResolvedColor kRedResolved{1, 0, 0, 1};

Image glyphPicture(Size box) {
  // The glyph picture has no pixels, as the last test checks, so anything built from it stays
  // composed; box is its size in points.
  return Image::glyph({0xE950, "Halvoran-Icon-Font", 26, Color::white(), box});
}

// Sets only kind, rect and scale; tests set color, image or cornerRadius themselves where a step
// needs them.
ImageStep expected(K kind, Rect rect, CGFloat scale) {
  ImageStep s;
  s.kind = kind;
  s.rect = rect;
  s.scale = scale;
  return s;
}

class ImageComposition : public ::testing::Test {
 protected:
  // No test here calls setScreen before the first, which expects scale 3 from this environment.
  drive::UiEnvironment env;
};

TEST_F(ImageComposition, EachHelperRecordsItsStepAtTheScreenScale) {
  const Image glyph = glyphPicture({26, 26});
  struct Case {
    const char* name;
    Image made;
    Size size;
    std::vector<K> kinds;
    Rect lastRect;
  } const cases[] = {
      {"crop", glyph.cropped({5, 5, 16, 16}), {16, 16}, {K::source, K::crop}, {5, 5, 16, 16}},
      // Only the part that lies on the picture is kept.
      {"crop past the edge",
       glyph.cropped({20, -4, 10, 10}),
       {6, 6},
       {K::source, K::crop},
       {20, 0, 6, 6}},
      {"fill", Image::solidColor(kRed, {26, 20}), {26, 20}, {K::fill}, {0, 0, 26, 20}},
      {"overlay",
       glyph.overlaid(glyphPicture({10, 10}), false),
       {26, 26},
       {K::source, K::overlay},
       {0, 0, 10, 10}},
      {"clip", glyph.circleClipped(), {26, 26}, {K::source, K::circleClip}, {0, 0, 26, 26}},
  };
  // The edge case keeps only the overlap with the 26 × 26 picture: {20,-4,10,10} becomes
  // {20,0,6,6}, so the size is 6 × 6.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.made.kind(), Image::Kind::composed);
    EXPECT_EQ(c.made.size(), c.size);
    EXPECT_EQ(c.made.scale(), 3);
    std::vector<K> kinds;
    for (const auto& s : c.made.steps()) {
      kinds.push_back(s.kind);
      EXPECT_EQ(s.scale, 3);
    }
    EXPECT_EQ(kinds, c.kinds);
    EXPECT_EQ(c.made.steps().back().rect, c.lastRect);
    // Composed pictures begin with a source step holding the original glyph at its full rectangle.
    if (c.kinds.front() == K::source) {
      ASSERT_TRUE(c.made.steps().front().image);
      EXPECT_EQ(*c.made.steps().front().image, glyph);
      EXPECT_EQ(c.made.steps().front().rect, (Rect{0, 0, 26, 26}));
    }
  }
  EXPECT_EQ(Image::solidColor(kRed, {26, 20}).steps().front().color, kRedResolved);
  // The clip radius is half the shorter side: 26 × 26 gives 13, and 40 × 20 gives 10.
  EXPECT_EQ(glyph.circleClipped().steps().back().cornerRadius, 13);
  EXPECT_EQ(glyphPicture({40, 20}).circleClipped().steps().back().cornerRadius, 10);
  EXPECT_EQ(glyph.cropped({5, 5, 16, 16}).description(), "composed:source+crop");
}

TEST_F(ImageComposition, ACropThatMissesThePictureGivesThePictureBack) {
  const Image glyph = glyphPicture({26, 26});
  // One rectangle lies past the right edge, one only touches the top edge, and one has zero width;
  // none covers any of the picture, so each gives the glyph back unchanged.
  for (const Rect outside : {Rect{30, 0, 5, 5}, Rect{0, -10, 26, 10}, Rect{5, 5, 0, 16}}) {
    EXPECT_EQ(glyph.cropped(outside), glyph);
  }
}

// The origin is ((base − top) / 2) per axis. For example, 15 × 9 on 26 × 26 gives (5.5, 8.5), and
// 30 × 10 gives (−2, 8), hanging past the base. The result keeps the base's size.
TEST_F(ImageComposition, AnOverlayIsCentredAtHalfTheDifferenceOfTheSizes) {
  const Image base = Image::solidColor(kRed, {26, 26});
  struct Case {
    Size top;
    Point at;
  } const cases[] = {
      {{16, 16}, {5, 5}}, {{15, 9}, {5.5, 8.5}}, {{26, 26}, {0, 0}}, {{30, 10}, {-2, 8}}};
  for (const auto& c : cases) {
    const Image top = glyphPicture(c.top);
    const Image made = base.overlaid(top, true);
    ASSERT_EQ(made.steps().size(), 2U);
    const auto& over = made.steps()[1];
    EXPECT_EQ(over.kind, K::overlay);
    EXPECT_EQ(over.rect, (Rect{c.at, c.top}));
    ASSERT_TRUE(over.image);
    EXPECT_EQ(*over.image, top);
    EXPECT_EQ(made.size(), (Size{26, 26}));
  }
}

// The send button's recipe, chained, at two screen scales.
TEST_F(ImageComposition, TheFourChainedReadBackTheirStepsInOrder) {
  for (const CGFloat scale : {2.0, 3.0}) {
    // Each step must carry the scale set here, not the fixture's default.
    drive::setScreen({0, 0, 375, 812}, scale);
    const Image glyph = glyphPicture({26, 26});
    const Image crop = glyph.cropped({5, 5, 16, 16});
    // Overlaying on a fill drops the crop's own steps from the chain; the crop is carried whole in
    // the overlay step's image.
    const Image made = Image::solidColor(kRed, {26, 26}).overlaid(crop, true).circleClipped();
    EXPECT_EQ(made.scale(), scale);
    EXPECT_EQ(made.size(), (Size{26, 26}));
    EXPECT_EQ(made.description(), "composed:fill+overlay+clip");

    auto fill = expected(K::fill, {0, 0, 26, 26}, scale);
    fill.color = kRedResolved;
    auto over = expected(K::overlay, {5, 5, 16, 16}, scale);
    over.image = std::make_shared<const Image>(crop);
    auto clip = expected(K::circleClip, {0, 0, 26, 26}, scale);
    clip.cornerRadius = 13;
    EXPECT_EQ(made.steps(), (std::vector<ImageStep>{fill, over, clip}));

    auto source = expected(K::source, {0, 0, 26, 26}, scale);
    source.image = std::make_shared<const Image>(glyph);
    EXPECT_EQ(crop.steps(),
              (std::vector<ImageStep>{source, expected(K::crop, {5, 5, 16, 16}, scale)}));
  }
}

TEST_F(ImageComposition, AFillTakesTheColourOfTheTraitsInForceWhenDrawn) {
  // The dynamic colour is resolved when solidColor runs, using whatever traits are current then.
  const Color dynamic = Color::dynamic([](const TraitCollection& traits) {
    return traits.userInterfaceStyle == UserInterfaceStyle::dark ? Color(0, 0, 1) : kRed;
  });
  const Image light = Image::solidColor(dynamic, {4, 4});
  Image dark;
  {
    // Dark traits are current only inside this block, so only dark is built under them.
    const TraitCollection::ScopedCurrent scope(
        Screen::main().traitCollection().withStyle(UserInterfaceStyle::dark));
    dark = Image::solidColor(dynamic, {4, 4});
  }
  EXPECT_EQ(light.steps().front().color, kRedResolved);
  EXPECT_EQ(dark.steps().front().color, (ResolvedColor{0, 0, 1, 1}));
  EXPECT_NE(light, dark);
}

// A bitmap picture of `width` x `height` pixels of one colour at `scale`.
Image pixels(int width, int height, std::array<std::uint8_t, 4> rgba, CGFloat scale = 1) {
  // Rows are stored top to bottom, 4 bytes (RGBA) per pixel.
  platform::Bitmap bitmap{width, height, {}, scale};
  for (int i = 0; i < width * height; ++i) {
    bitmap.pixels.insert(bitmap.pixels.end(), rgba.begin(), rgba.end());
  }
  return Image::bitmap(std::make_shared<const platform::Bitmap>(std::move(bitmap)));
}

// The pixels of a bitmap picture as rows of letters: R red, B blue, G green, . transparent,
// ? anything else.
std::vector<std::string> letters(const Image& image) {
  std::vector<std::string> rows;
  // A picture without pixels reads back as no rows.
  if (!image.pixels()) return rows;
  const auto& b = *image.pixels();
  for (int y = 0; y < b.height; ++y) {
    std::string line;
    for (int x = 0; x < b.width; ++x) {
      // Pixel (x, y) starts at byte (y × width + x) × 4; the size_t cast keeps the product out of
      // int.
      const auto* p = &b.pixels[(static_cast<std::size_t>(y) * b.width + x) * 4];
      const std::array<int, 4> v{p[0], p[1], p[2], p[3]};
      line += v == std::array{255, 0, 0, 255}   ? 'R'
              : v == std::array{0, 0, 255, 255} ? 'B'
              : v == std::array{0, 255, 0, 255} ? 'G'
              : v[3] == 0                       ? '.'
                                                : '?';
    }
    rows.push_back(line);
  }
  return rows;
}

TEST_F(ImageComposition, PicturesWithPixelsAreDrawnIntoABitmapAtTheScreenScale) {
  drive::setScreen({0, 0, 375, 812}, 2);
  const Image blue = Image::solidColor(Color(0, 0, 1), {4, 4});
  // The 2 × 2 pixels at scale 1 are 2 × 2 points, drawn at scale 2 as 4 × 4 pixels; centred on 4 ×
  // 4 points they start at point 1, pixel 2.
  const Image made = blue.overlaid(pixels(2, 2, {255, 0, 0, 255}, 1), true);
  ASSERT_EQ(made.kind(), Image::Kind::bitmap);
  EXPECT_EQ(made.size(), (Size{4, 4}));
  EXPECT_EQ(made.scale(), 2);
  // The 2 x 2 point red square sits centred, 4 x 4 pixels at scale 2.
  EXPECT_EQ(letters(made),
            (std::vector<std::string>{"BBBBBBBB", "BBBBBBBB", "BBRRRRBB", "BBRRRRBB", "BBRRRRBB",
                                      "BBRRRRBB", "BBBBBBBB", "BBBBBBBB"}));
  // At the origin when not centred.
  EXPECT_EQ(letters(blue.overlaid(pixels(2, 2, {255, 0, 0, 255}, 1), false))[0], "RRRRBBBB");
}

TEST_F(ImageComposition, ACircleClipOfPixelsClearsTheCornersAndKeepsTheCentre) {
  drive::setScreen({0, 0, 375, 812}, 2);
  // 8 × 8 pixels at scale 2 make a 4 × 4 point picture.
  const Image made = pixels(8, 8, {0, 255, 0, 255}, 2).circleClipped();
  ASSERT_EQ(made.kind(), Image::Kind::bitmap);
  EXPECT_EQ(made.size(), (Size{4, 4}));
  const auto rows = letters(made);
  ASSERT_EQ(rows.size(), 8U);
  for (const auto& [x, y] : {std::pair{0, 0}, {7, 0}, {0, 7}, {7, 7}}) {
    EXPECT_EQ(rows[y][x], '.') << x << "," << y;
  }
  for (int y = 2; y < 6; ++y) EXPECT_EQ(rows[y].substr(2, 4), "GGGG");
  // Half the height is the radius: a wide picture keeps its straight middle edge.
  const auto wide = letters(pixels(16, 8, {0, 255, 0, 255}, 2).circleClipped());
  // 16 × 8 pixels at scale 2 are 8 × 4 points, so the radius is 2 points, 4 pixels; top-row pixels
  // 6 to 9 lie between the two arcs.
  EXPECT_EQ(wide[0].substr(6, 4), "GGGG");
}

TEST_F(ImageComposition, ACropOfPixelsTakesTheRectangleAtTheScreenScale) {
  drive::setScreen({0, 0, 375, 812}, 3);
  // 12 x 12 pixels at scale 3, each pixel's red value its column and its green value its row.
  platform::Bitmap ramp{12, 12, {}, 3};
  for (int y = 0; y < 12; ++y) {
    for (int x = 0; x < 12; ++x) {
      ramp.pixels.insert(ramp.pixels.end(),
                         {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 0, 255});
    }
  }
  const Image source =
      Image::bitmap(std::make_shared<const platform::Bitmap>(ramp), platform::ImageOrientation::up)
          .withTintColor(kRed, RenderingMode::alwaysTemplate);
  // {1,1,2,2} in points at scale 3 takes pixel columns and rows 3 to 8: 6 × 6 pixels, first (3,3),
  // last (8,8).
  const Image crop = source.cropped({1, 1, 2, 2});
  ASSERT_EQ(crop.kind(), Image::Kind::bitmap);
  ASSERT_TRUE(crop.pixels());
  const auto& b = *crop.pixels();
  EXPECT_EQ(b.width, 6);
  EXPECT_EQ(b.height, 6);
  EXPECT_EQ(crop.scale(), 3);
  EXPECT_EQ(crop.size(), (Size{2, 2}));
  EXPECT_EQ(b.pixels[0], 3);  // column 3, row 3
  EXPECT_EQ(b.pixels[1], 3);
  // (5 × 6 + 5) × 4 is the red byte of the crop's last pixel, source column 8.
  EXPECT_EQ(b.pixels[(5 * 6 + 5) * 4], 8);
  EXPECT_EQ(b.pixels[(5 * 6 + 5) * 4 + 1], 8);
  // Crop keeps the tint colour and rendering mode set on the source.
  EXPECT_EQ(crop.renderingMode(), RenderingMode::alwaysTemplate);
  EXPECT_EQ(crop.tintColor(), kRed);
  // Kept to the picture, and the picture itself when nothing of it lies inside.
  EXPECT_EQ(source.cropped({3, 3, 5, 5}).pixels()->width, 3);
  // x 4 starts at the right edge, so nothing lies inside and the source comes back.
  EXPECT_EQ(source.cropped({4, 0, 2, 2}), source);
  EXPECT_EQ(source.cropped({1, 1, 0, 2}), source);
}

TEST_F(ImageComposition, APictureWithoutPixelsKeepsTheRecordsEvenBesidePixels) {
  const Image red = pixels(2, 2, {255, 0, 0, 255});
  const Image glyph = glyphPicture({2, 2});
  // One side without pixels is enough to keep the result composed, whichever side it is.
  EXPECT_EQ(glyph.overlaid(red, true).description(), "composed:source+overlay");
  EXPECT_EQ(red.overlaid(glyph, true).description(), "composed:source+overlay");
  EXPECT_EQ(Image::solidColor(kRed, {2, 2}).overlaid(glyph, true).description(),
            "composed:fill+overlay");
  // A solid colour counts as having pixels, unlike a glyph or an empty Image.
  EXPECT_TRUE(Image::solidColor(kRed, {2, 2}).hasPixels());
  EXPECT_FALSE(glyph.hasPixels());
  EXPECT_FALSE(Image().hasPixels());
}

}  // namespace
}  // namespace halvoran::ui
