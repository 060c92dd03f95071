#include <gtest/gtest.h>

#include <memory>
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
  return Image::glyph({0xE950, "Halvoran-Icon-Font", 26, Color::white(), box});
}

ImageStep expected(K kind, Rect rect, CGFloat scale) {
  ImageStep s;
  s.kind = kind;
  s.rect = rect;
  s.scale = scale;
  return s;
}

class ImageComposition : public ::testing::Test {
 protected:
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
    if (c.kinds.front() == K::source) {
      ASSERT_TRUE(c.made.steps().front().image);
      EXPECT_EQ(*c.made.steps().front().image, glyph);
      EXPECT_EQ(c.made.steps().front().rect, (Rect{0, 0, 26, 26}));
    }
  }
  EXPECT_EQ(Image::solidColor(kRed, {26, 20}).steps().front().color, kRedResolved);
  EXPECT_EQ(glyph.circleClipped().steps().back().cornerRadius, 13);
  EXPECT_EQ(glyphPicture({40, 20}).circleClipped().steps().back().cornerRadius, 10);
  EXPECT_EQ(glyph.cropped({5, 5, 16, 16}).description(), "composed:source+crop");
}

TEST_F(ImageComposition, ACropThatMissesThePictureGivesThePictureBack) {
  const Image glyph = glyphPicture({26, 26});
  for (const Rect outside : {Rect{30, 0, 5, 5}, Rect{0, -10, 26, 10}, Rect{5, 5, 0, 16}}) {
    EXPECT_EQ(glyph.cropped(outside), glyph);
  }
}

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
    drive::setScreen({0, 0, 375, 812}, scale);
    const Image glyph = glyphPicture({26, 26});
    const Image crop = glyph.cropped({5, 5, 16, 16});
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
  const Color dynamic = Color::dynamic([](const TraitCollection& traits) {
    return traits.userInterfaceStyle == UserInterfaceStyle::dark ? Color(0, 0, 1) : kRed;
  });
  const Image light = Image::solidColor(dynamic, {4, 4});
  Image dark;
  {
    const TraitCollection::ScopedCurrent scope(
        Screen::main().traitCollection().withStyle(UserInterfaceStyle::dark));
    dark = Image::solidColor(dynamic, {4, 4});
  }
  EXPECT_EQ(light.steps().front().color, kRedResolved);
  EXPECT_EQ(dark.steps().front().color, (ResolvedColor{0, 0, 1, 1}));
  EXPECT_NE(light, dark);
}

}  // namespace
}  // namespace halvoran::ui
