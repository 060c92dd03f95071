/*
 * Tests the value types. AttributedString counts and checks positions in UTF-16 units. It splits
 * and merges attribute runs and compares texts by their runs. It wraps text by font metrics when
 * measuring. Image resolves names through ImageCatalog and carries its configuration, tint and
 * rendering mode. Geometry checks affine transforms and IndexPath ordering.
 */
#include <gtest/gtest.h>

#include "platform/ui/values/AttributedString.h"
#include "platform/ui/values/Geometry.h"
#include "platform/ui/values/Image.h"
#include "support/Layers.h"
#include "support/ui/UiDriver.h"

namespace halvoran::ui {
namespace {

// Builds attributes that set only the font or only the colour, so run comparisons can tell the two
// apart.
TextAttributes withFont(Font f) {
  TextAttributes a;
  a.font = std::move(f);
  return a;
}
TextAttributes withColor(Color c) {
  TextAttributes a;
  a.foregroundColor = std::move(c);
  return a;
}

TEST(AttributedString, RunsCountUtf16UnitsAcrossEmoji) {
  // "ab😀" is four UTF-16 units; the next text starts at 4.
  AttributedString s("ab\xF0\x9F\x98\x80", withFont(Font::boldSystemFont(12)));
  s.append(AttributedString("cd", withColor(Color::black())));
  EXPECT_EQ(s.length(), 6U);
  Range16 run;
  // Index 3 is the emoji's second unit, yet it still lies in the first run, whose range {0, 4} is
  // written through the pointer.
  EXPECT_EQ(s.attributes(3, &run)->font, Font::boldSystemFont(12));
  EXPECT_EQ(run, (Range16{0, 4}));
  EXPECT_EQ(s.attributes(4, &run)->foregroundColor, Color::black());
  EXPECT_EQ(run, (Range16{4, 2}));
  // Index 6 equals the length, so there are no attributes there.
  EXPECT_FALSE(s.attributes(6));
  EXPECT_EQ(s.rangeOf("cd"), (Range16{4, 2}));
  EXPECT_TRUE(s.rangeOf("zz").isNotFound());
}

TEST(AttributedString, AddingAttributesSplitsAndMergesRuns) {
  AttributedString s("Terms and Privacy");
  TextAttributes link;
  link.link = "https://example.com/terms";
  link.underlineStyle = UnderlineStyle::single;
  // Terms is 5 units at location 0, so the link covers {0, 5}.
  ASSERT_TRUE(s.addAttributes(link, s.rangeOf("Terms")));
  // Adding merges into existing attributes rather than replacing them, so the first run keeps its
  // link and gains gray; the rest carries gray alone, leaving exactly two runs.
  ASSERT_TRUE(s.addAttributes(withColor(Color::gray()), {0, 17}));
  const auto runs = s.runs();
  ASSERT_EQ(runs.size(), 2U);
  EXPECT_EQ(runs[0].range, (Range16{0, 5}));
  EXPECT_EQ(runs[0].attributes.link, "https://example.com/terms");
  EXPECT_EQ(runs[0].attributes.foregroundColor, Color::gray());
  EXPECT_EQ(runs[1].attributes, withColor(Color::gray()));
}

TEST(AttributedString, RangesOutsideTheTextOrInsideASurrogatePairAreRefused) {
  AttributedString s("a\xF0\x9F\x98\x80");  // 'a' + one emoji = 3 units
  const AttributedString before = s;
  // With 'a' at 0 and the emoji at units 1-2, these run past the end, start at the end, start or
  // end inside the pair, or use the notFound location.
  const Range16 bad[] = {{0, 4}, {3, 1}, {2, 1}, {0, 2}, {Range16::notFound, 1}};
  for (const auto& r : bad) {
    EXPECT_FALSE(s.addAttributes(withColor(Color::black()), r)) << r.location << "," << r.length;
  }
  // Refused calls leave the text unchanged.
  EXPECT_EQ(s, before);
  // {1, 2} covers the whole emoji, so it is accepted.
  EXPECT_TRUE(s.addAttributes(withColor(Color::black()), {1, 2}));
}

// Runs share their attribute sets; whatever order the sets came in, texts with the same runs are
// equal, and a set no run carries any more leaves no trace.
TEST(AttributedString, TextsWithTheSameRunsAreEqualHoweverTheyWereMade) {
  const auto bold = withFont(Font::boldSystemFont(12));
  const auto black = withColor(Color::black());
  AttributedString appended("a", bold);
  appended.append(AttributedString("b", black));
  appended.append(AttributedString("a", bold));
  AttributedString changed("aba", black);
  // setAttributes replaces: gray and then black over all three units leaves only black, and bold
  // then replaces units 0 and 2.
  ASSERT_TRUE(changed.setAttributes(withColor(Color::gray()), {0, 3}));
  ASSERT_TRUE(changed.setAttributes(black, {0, 3}));
  ASSERT_TRUE(changed.setAttributes(bold, {0, 1}));
  ASSERT_TRUE(changed.setAttributes(bold, {2, 1}));
  EXPECT_EQ(changed, appended);
  EXPECT_EQ(changed.runs(), appended.runs());
  // Adding black where black already holds changes nothing.
  ASSERT_TRUE(changed.addAttributes(black, {1, 1}));
  EXPECT_EQ(changed, appended);
  // Adding gray replaces the middle run's colour, so the texts now differ.
  ASSERT_TRUE(changed.addAttributes(withColor(Color::gray()), {1, 1}));
  EXPECT_NE(changed, appended);

  AttributedString twice = appended;
  // Appending a text to itself gives a b a a b a; the two adjacent bold a's merge, so the six
  // characters form five runs.
  twice.append(twice);
  EXPECT_EQ(twice.string(), "abaaba");
  EXPECT_EQ(twice.runs().size(), 5U);
  EXPECT_EQ(twice.attributes(4)->foregroundColor, Color::black());
}

TEST(AttributedString, BoundingSizeWrapsAtTheWidth) {
  const AttributedString s("abcdef", withFont(Font::systemFont(10)));  // 5 pt per character
  // Six characters at 5 pt are 30 wide on one line of height 12; at width 20, four fit, "ef"
  // wraps, and two lines make 24.
  EXPECT_EQ(s.boundingSize(1000), (Size{30, 12}));
  EXPECT_EQ(s.boundingSize(20), (Size{20, 24}));
  // A newline breaks the line: the widest line is 10, and two lines make 24.
  EXPECT_EQ(AttributedString("ab\ncd", withFont(Font::systemFont(10))).boundingSize(1000),
            (Size{10, 24}));
  // A larger character pushed to the next line makes only that line taller.
  AttributedString mixed("ab", withFont(Font::systemFont(10)));
  mixed.append(AttributedString("C", withFont(Font::systemFont(20))));
  // "ab" takes 10 of the 15, so the 20 pt C wraps; the 36 is the 12-pt-high first line plus the
  // taller line of the C.
  EXPECT_EQ(mixed.boundingSize(15), (Size{10, 36}));
}

TEST(Image, CatalogDecidesWhichNamesExist) {
  const test_support::UiEnvironment env;
  EXPECT_FALSE(Image::named("rightChevronIcon"));
  // Registering an asset makes the name resolve, with its size and scale.
  ImageCatalog::registerAssets({{"rightChevronIcon", {12, 20}, 2}});
  const auto chevron = Image::named("rightChevronIcon");
  ASSERT_TRUE(chevron);
  EXPECT_EQ(chevron->size(), (Size{12, 20}));
  EXPECT_EQ(chevron->scale(), 2);

  for (const auto& symbol : ImageCatalog::defaultSymbols()) {
    EXPECT_TRUE(Image::systemNamed(symbol)) << symbol;
  }
  EXPECT_FALSE(Image::systemNamed("no.such.symbol"));
  // Removing one symbol leaves the other default symbols resolvable.
  ImageCatalog::removeSymbol("person.bubble");
  EXPECT_FALSE(Image::systemNamed("person.bubble"));
  EXPECT_TRUE(Image::systemNamed("bubble.left.and.bubble.right"));
}

TEST(Image, RenderingModeTintAndConfigurationAreCarried) {
  const auto bold = Image::systemNamed("square.and.arrow.up", {FontWeight::bold, std::nullopt});
  ASSERT_TRUE(bold);
  EXPECT_EQ(bold->symbolConfiguration().weight, FontWeight::bold);
  // withTintColor keeps the automatic rendering mode; withRenderingMode returns another image with
  // the new mode.
  const Image tinted = bold->withTintColor(Color::white());
  EXPECT_EQ(tinted.renderingMode(), RenderingMode::automatic);
  EXPECT_EQ(tinted.withRenderingMode(RenderingMode::alwaysTemplate).renderingMode(),
            RenderingMode::alwaysTemplate);
  EXPECT_EQ(tinted.description(), "symbol:square.and.arrow.up bold tint #FFFFFF");
  EXPECT_EQ(Image().kind(), Image::Kind::empty);
  const Image glyph = Image::glyph({0xE001, "Halvoran-Icon-Font", 20, Color::black(), {35, 35}});
  // A glyph image takes its size from the glyph description.
  EXPECT_EQ(glyph.size(), (Size{35, 35}));
  EXPECT_EQ(glyph.description(), "glyph:U+E001");
}

TEST(Geometry, AffineTransformsCompose) {
  const auto flip = AffineTransform::flipVertical();
  EXPECT_EQ(flip.concatenating(flip), AffineTransform::identity());
  EXPECT_EQ(AffineTransform::scale(2, 3).apply({1, 1}), (Point{2, 3}));
  // A rotation by π maps (1, 0) to (-1, 0) up to floating-point error, hence EXPECT_NEAR.
  const auto half = AffineTransform::rotation(M_PI);
  EXPECT_NEAR(half.apply({1, 0}).x, -1, 1e-12);
  // IndexPath compares element by element, so {0, 5} sorts before {1, 0}.
  EXPECT_LT(IndexPath({0, 5}), IndexPath({1, 0}));
}

}  // namespace
}  // namespace halvoran::ui
