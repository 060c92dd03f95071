/*
 * Checks two text-styling values. The monospaced system font is its own family that carries its
 * weight and size into its description and into equality. A background colour, merged over part of
 * an attributed string, splits the text into runs and leaves the text colour alone.
 */
#include <gtest/gtest.h>

#include "platform/ui/values/AttributedString.h"
#include "platform/ui/values/Font.h"
#include "support/Layers.h"

namespace halvoran::ui {
namespace {

TEST(CodeText, TheMonospacedFontIsAFamilyOfItsOwnWithItsWeight) {
  const Font code = Font::monospacedSystemFont(13);
  EXPECT_EQ(code.familyName(), Font::monospacedFamily);
  EXPECT_EQ(code.weight(), FontWeight::regular);
  EXPECT_EQ(code.description(), "monospaced regular 13");
  EXPECT_EQ(Font::monospacedSystemFont(12, FontWeight::bold).description(), "monospaced bold 12");
  EXPECT_NE(code, Font::systemFont(13));
  // withSize keeps the family and the weight, so resizing a 13-point monospaced font equals
  // building a 12-point one directly.
  EXPECT_EQ(code.withSize(12), Font::monospacedSystemFont(12));
}

// A background colour is one more key: merged over a range like the others, and kept apart from
// the text colour.
TEST(CodeText, ABackgroundColourIsMergedLikeAnyOtherKey) {
  TextAttributes text;
  text.foregroundColor = Color::black();
  AttributedString s("let x = 1", text);
  TextAttributes shaded;
  shaded.backgroundColor = Color::white();
  // In "let x = 1", the range {4, 1} covers only the "x". The runs become "let ", "x" and " = 1",
  // and only the middle run gains the background while keeping the black text colour.
  ASSERT_TRUE(s.addAttributes(shaded, {4, 1}));
  const auto runs = s.runs();
  ASSERT_EQ(runs.size(), 3U);
  EXPECT_EQ(runs[1].range, (Range16{4, 1}));
  EXPECT_EQ(runs[1].attributes.backgroundColor, Color::white());
  EXPECT_EQ(runs[1].attributes.foregroundColor, Color::black());
  EXPECT_FALSE(runs[0].attributes.backgroundColor);
  EXPECT_FALSE(shaded.isEmpty());
}

}  // namespace
}  // namespace halvoran::ui
