/*
 * Checks how the text size category drives fonts and related checks. The category sets the body
 * point size through a table, marks the accessibility sizes, and, together with idiom and
 * orientation, decides isLargeContentSize. Font::preferredFont resolves the category at the moment
 * it is called. It prefers the current TraitCollection and falls back to the application's
 * setting, and a replaced BodySizeTable changes the result. Plain system and registered named
 * fonts report fixed descriptions and metrics.
 */
#include <gtest/gtest.h>

#include "platform/ui/app/Screen.h"
#include "platform/ui/values/Font.h"
#include "platform/ui/values/Traits.h"
#include "support/Layers.h"
#include "support/ui/UiDriver.h"

namespace halvoran::ui {
namespace {

using C = ContentSizeCategory;

// Unspecified yields 17, the same as large, and only the five accessibility categories are
// flagged.
TEST(Traits, BodySizeAndAccessibilityChecksPerCategory) {
  struct Case {
    C category;
    CGFloat body;
    bool accessibility;
  } const cases[] = {
      {C::unspecified, 17, false},
      {C::extraSmall, 14, false},
      {C::small, 15, false},
      {C::medium, 16, false},
      {C::large, 17, false},
      {C::extraLarge, 19, false},
      {C::extraExtraLarge, 21, false},
      {C::extraExtraExtraLarge, 23, false},
      {C::accessibilityMedium, 28, true},
      {C::accessibilityLarge, 33, true},
      {C::accessibilityExtraLarge, 40, true},
      {C::accessibilityExtraExtraLarge, 47, true},
      {C::accessibilityExtraExtraExtraLarge, 53, true},
  };
  // One environment serves every row, because each setContentSizeCategory replaces the previous
  // row's category before the font is read.
  const test_support::UiEnvironment env;
  for (const auto& c : cases) {
    test_support::setContentSizeCategory(c.category);
    EXPECT_EQ(Font::preferredFont(TextStyle::body).pointSize(), c.body) << name(c.category);
    EXPECT_EQ(isAccessibilityCategory(c.category), c.accessibility) << name(c.category);
  }
}

// By these rows, the result is true only on a phone, at an accessibility category, facing
// portrait, upside-down portrait, face up or unknown; landscape and face-down are false, and so
// are a non-accessibility size and a pad.
TEST(Traits, LargeContentSizeNeedsAPhoneAnAccessibilitySizeAndAnUprightDevice) {
  using O = DeviceOrientation;
  using I = UserInterfaceIdiom;
  struct Case {
    I idiom;
    C category;
    O orientation;
    bool expected;
  } const cases[] = {
      {I::phone, C::accessibilityLarge, O::portrait, true},
      {I::phone, C::accessibilityLarge, O::faceUp, true},
      {I::phone, C::accessibilityLarge, O::unknown, true},
      {I::phone, C::accessibilityLarge, O::portraitUpsideDown, true},
      {I::phone, C::accessibilityLarge, O::landscapeLeft, false},
      {I::phone, C::accessibilityLarge, O::landscapeRight, false},
      {I::phone, C::accessibilityLarge, O::faceDown, false},
      {I::phone, C::extraExtraExtraLarge, O::portrait, false},
      {I::pad, C::accessibilityExtraExtraExtraLarge, O::portrait, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(isLargeContentSize(c.idiom, c.category, c.orientation), c.expected)
        << name(c.idiom) << " " << name(c.category) << " " << name(c.orientation);
  }
}

TEST(Traits, PreferredFontReadsTheCategoryAtTheMomentOfTheCall) {
  const test_support::UiEnvironment env;
  // The font taken here keeps 17 after the category changes, so a Font does not follow later
  // setting changes.
  const Font before = Font::preferredFont(TextStyle::body);
  test_support::setContentSizeCategory(C::accessibilityMedium);
  EXPECT_EQ(before.pointSize(), 17);
  EXPECT_EQ(Font::preferredFont(TextStyle::body).pointSize(), 28);
  // Copies the screen's traits and swaps in only the text size, so the scoped current traits
  // differ from the application's setting in that one field.
  TraitCollection small = Screen::main().traitCollection();
  small.preferredContentSizeCategory = C::extraSmall;
  {
    const TraitCollection::ScopedCurrent current(small);
    // While the scope lives, the current traits win over the application's accessibilityMedium: 14
    // rather than 28.
    EXPECT_EQ(Font::preferredFont(TextStyle::body).pointSize(), 14);
  }
  {
    // Current traits that carry no text size leave the application's setting in force.
    const TraitCollection::ScopedCurrent current(
        TraitCollection{}.withStyle(UserInterfaceStyle::dark));
    EXPECT_EQ(Font::preferredFont(TextStyle::body).pointSize(), 28);
  }
  // Once both scopes end, the application's setting applies again.
  EXPECT_EQ(Font::preferredFont(TextStyle::body).pointSize(), 28);
}

TEST(Traits, BodySizeTableIsSettable) {
  const test_support::UiEnvironment env;
  auto table = BodySizeTable::defaults();
  // The table is indexed by the category's enum value; only large's entry changes from 17 to 18.
  table[static_cast<std::size_t>(C::large)] = 18;
  BodySizeTable::set(table);
  EXPECT_EQ(Font::preferredFont(TextStyle::body).pointSize(), 18);
  // No text size at all reads as the default size, whatever the table says for it.
  test_support::setContentSizeCategory(C::unspecified);
  // Unspecified reads large's entry, so it follows the edited 18 rather than any value stored for
  // unspecified.
  EXPECT_EQ(Font::preferredFont(TextStyle::body).pointSize(), 18);
}

TEST(Font, SystemAndNamedFontsWithDeterministicMetrics) {
  EXPECT_EQ(Font::boldSystemFont(14.4).description(), "bold 14.4");
  EXPECT_EQ(Font::italicSystemFont(12).description(), "italic 12");
  EXPECT_EQ(Font::systemFont(17, FontWeight::semibold).description(), "semibold 17");
  // At 10 pt the line height is 12 and "ab" advances 10, i.e. 5 per character.
  EXPECT_DOUBLE_EQ(Font::systemFont(10).lineHeight(), 12);
  EXPECT_DOUBLE_EQ(Font::systemFont(10).advance("ab"), 10);
  EXPECT_DOUBLE_EQ(Font::systemFont(10).advance("\xF0\x9F\x98\x80"), 10);  // an emoji is wide

  // named yields nothing for an unregistered name; after registerFont the same call succeeds, and
  // unregisterFont makes it fail again.
  EXPECT_FALSE(Font::named("Halvoran-Icon-Font", 20));
  Font::registerFont("Halvoran-Icon-Font");
  const auto icon = Font::named("Halvoran-Icon-Font", 20);
  ASSERT_TRUE(icon);
  EXPECT_EQ(icon->description(), "Halvoran-Icon-Font 20");
  Font::unregisterFont("Halvoran-Icon-Font");
  EXPECT_FALSE(Font::named("Halvoran-Icon-Font", 20));
}

}  // namespace
}  // namespace halvoran::ui
