/*
 * Tests for renderMarkdown that flatten its attributed output into readable strings and compare
 * them with expected values. fontOf and runsOf turn each attribute run into a line naming its
 * text, font, colour, link and background, so each case can be written as a list of plain strings.
 * The tests cover each Markdown element with a fixed style, list nesting past ten levels, dropping
 * of raw HTML and unsafe links, and a default style that reads text size and appearance at the
 * time of the call.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "forms/page/FormMarkdown.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/values/Font.h"
#include "platform/ui/values/Utf16.h"
#include "support/Layers.h"
#include "support/ui/UiDriver.h"
#include "uikit/theme/Styles.h"

namespace halvoran::forms {
namespace form_markdown_test {

namespace drive = ui::test_support;

// With size 17, plain text in the expected runs comes out at 15, level one heading at 30, level
// two at 22.5 and level three at 17.55, which are 15 times 2, 1.5 and 1.17.
const MarkdownStyle kStyle{17, ui::Color(0.2, 0.2, 0.2)};  // #333333

// Builds a short font label such as "System Monospaced regular 13" or "italic bold 30", leaving
// out the family name when it is the system family.
std::string fontOf(const ui::Font& font) {
  const std::string family =
      font.familyName() == ui::Font::systemFamily ? "" : font.familyName() + " ";
  const std::string italic = font.isItalic() ? "italic " : "";
  std::string size = std::to_string(font.pointSize());
  // std::to_string prints six decimals, so 22.5 becomes "22.500000" and is cut to "22.5", while 15
  // becomes "15.000000" and is cut to "15.".
  size.erase(size.find_last_not_of('0') + 1);
  // Drops the dot left by a whole number, so "15." ends as "15".
  if (size.back() == '.') size.pop_back();
  return family + italic + std::string(ui::name(font.weight())) + " " + size;
}

// Each run as "text [font colour]", with "-> address" for a link and "on colour" for a background.
std::vector<std::string> runsOf(const ui::AttributedString& text) {
  std::vector<std::string> out;
  for (const auto& run : text.runs()) {
    // Run ranges are converted to UTF-8 byte offsets before taking substr, because a bullet "•"
    // takes three bytes here but a single unit in the run range.
    const auto begin = *ui::utf8Offset(text.string(), run.range.location);
    const auto end = *ui::utf8Offset(text.string(), run.range.end());
    const auto& a = run.attributes;
    // A run without a font or foreground colour shows "none", so a missing attribute is caught by
    // the comparison.
    std::string line = text.string().substr(begin, end - begin) + " [" +
                       (a.font ? fontOf(*a.font) : "none") + " " +
                       (a.foregroundColor ? a.foregroundColor->hexString() : "none");
    if (a.link) line += " -> " + *a.link;
    if (a.backgroundColor) line += " on " + a.backgroundColor->hexString();
    out.push_back(line + "]");
  }
  return out;
}

using Runs = std::vector<std::string>;

class FormMarkdownTest : public ::testing::Test {
 protected:
  // gtest builds a new fixture for each test, so each test gets its own environment for the whole
  // of its body.
  drive::UiEnvironment env;
};

TEST_F(FormMarkdownTest, EachElementBecomesItsRuns) {
  // Each case lists the runs in order; adjacent text with the same attributes is expected to form
  // one run, so block breaks and list items show up inside one string.
  struct Case {
    const char* markdown;
    Runs runs;
  } const cases[] = {
      {"plain text", {"plain text [regular 15 #333333]"}},
      {"*em*", {"em [italic regular 15 #333333]"}},
      {"**strong**", {"strong [bold 15 #333333]"}},
      {"# One", {"One [bold 30 #333333]"}},
      {"## Two", {"Two [bold 22.5 #333333]"}},
      {"### Three", {"Three [bold 17.55 #333333]"}},
      {"#### Four", {"Four [bold 15 #333333]"}},
      {"##### Five", {"Five [bold 15 #333333]"}},
      {"###### Six", {"Six [bold 15 #333333]"}},
      {"`x = 1`", {"x = 1 [System Monospaced regular 13 #000000]"}},
      {"```\nx = 1\ny = 2\n```",
       {"x = 1\ny = 2 [System Monospaced regular 12 #000000 on #FFFFFF]"}},
      {"    indented", {"indented [System Monospaced regular 12 #000000 on #FFFFFF]"}},
      {"> quoted", {"quoted [regular 15 #9999CC]"}},
      {"[a](https://x.test)", {"a [regular 15 #333333 -> https://x.test]"}},
      {"![alt](https://x.test/p.png)", {"alt [regular 15 #333333]"}},
      {"- a\n- b", {"\xE2\x80\xA2 a\n\xE2\x80\xA2 b [regular 15 #333333]"}},
      {"3. a\n4. b", {"3. a\n4. b [regular 15 #333333]"}},
      {"soft\nbreak", {"soft break [regular 15 #333333]"}},
      {"hard  \nbreak", {"hard\nbreak [regular 15 #333333]"}},
      {"**a** *b*",
       {"a [bold 15 #333333]", "  [regular 15 #333333]", "b [italic regular 15 #333333]"}},
      {"# Big *deal*", {"Big  [bold 30 #333333]", "deal [italic bold 30 #333333]"}},
      {"> **loud** `quiet`",
       {"loud [bold 15 #9999CC]", "  [regular 15 #9999CC]",
        "quiet [System Monospaced regular 13 #000000]"}},
      {"first\n\nsecond\n\n# Title",
       {"first\nsecond\n [regular 15 #333333]", "Title [bold 30 #333333]"}},
      {"- a\n    - b\n        - c\n- d",
       {"\xE2\x80\xA2 a\n    \xE2\x80\xA2 b\n        \xE2\x80\xA2 c\n\xE2\x80\xA2 d [regular 15 "
        "#333333]"}},
      {"1. one\n\n   more\n2. two", {"1. one\nmore\n2. two [regular 15 #333333]"}},
      {"", {}},
      {"   ", {}},
      {"\n\n", {}},
  };
  for (const auto& c : cases) {
    // Puts the Markdown source into any failure message so the failing case can be found.
    SCOPED_TRACE(c.markdown);
    EXPECT_EQ(runsOf(renderMarkdown(c.markdown, kStyle)), c.runs);
  }
}

// Fourteen lists in one line: each level is one line, indented four spaces a level up to ten
// levels, so the output stays proportional to the input.
TEST_F(FormMarkdownTest, DeepListsStopIndentingAfterTenLevels) {
  std::string deep;
  // Fourteen "- " markers in a row open fourteen nested lists on one line, with "a" in the
  // innermost one.
  for (int level = 0; level < 14; ++level) deep += "- ";
  const std::string shown = renderMarkdown(deep + "a", kStyle).string();
  std::vector<std::string> lines;
  // Uses "<=" so text ending in a newline still yields a final empty line; find returns npos at
  // the end, which min clamps to the length.
  for (std::size_t at = 0; at <= shown.size();) {
    const auto end = std::min(shown.find('\n', at), shown.size());
    lines.push_back(shown.substr(at, end - at));
    at = end + 1;
  }
  ASSERT_EQ(lines.size(), 14U);
  const std::string bullet = "\xE2\x80\xA2 ";
  for (std::size_t level = 0; level < lines.size(); ++level) {
    // Level 12 gets min(12, 10) * 4 = 40 spaces, the same as level 10.
    const std::size_t indent = std::min<std::size_t>(level, 10) * 4;
    // Only the innermost line, level 13, holds the text; every outer level shows only its bullet.
    EXPECT_EQ(lines[level], std::string(indent, ' ') + bullet + (level == 13 ? "a" : ""));
  }
}

// Raw HTML never shows, and dangerous addresses lose their link but keep their text.
TEST_F(FormMarkdownTest, RawHtmlAndUnsafeLinksNeverComeThrough) {
  struct Case {
    const char* markdown;
    std::string text;
    std::optional<std::string> link;
  } const cases[] = {
      {"<b>x</b> y", "x y", std::nullopt},
      {"<div>\n<script>alert(1)</script>\n</div>", "", std::nullopt},
      {"before\n\n<div>\nblock\n</div>\n\nafter", "before\nafter", std::nullopt},
      {"[a](javascript:alert(1))", "a", std::nullopt},
      {"[a](JavaScript:alert(1))", "a", std::nullopt},
      {"[a](vbscript:msgbox)", "a", std::nullopt},
      {"[a](file:///etc/passwd)", "a", std::nullopt},
      {"[a](data:text/html;base64,PHNjcmlwdD4=)", "a", std::nullopt},
      {"[a](data:image/png;base64,AAAA)", "a", "data:image/png;base64,AAAA"},
      {"[a](https://x.test)", "a", "https://x.test"},
      {"![alt](https://x.test/p.png)", "alt", std::nullopt},
      {"[![alt](https://x.test/p.png)](https://x.test)", "alt", "https://x.test"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.markdown);
    const auto shown = renderMarkdown(c.markdown, kStyle);
    EXPECT_EQ(shown.string(), c.text);
    // Checks every run, so a link left on any part of the text fails; output with no runs passes
    // this loop trivially.
    for (const auto& run : shown.runs()) EXPECT_EQ(run.attributes.link, c.link);
  }
}

// Without a style of its own it reads the text size and the theme's text colour at the call.
TEST_F(FormMarkdownTest, TheDefaultStyleFollowsTheTextSizeAndTheAppearance) {
  struct Case {
    ui::ContentSizeCategory size;
    ui::UserInterfaceStyle appearance;
  } const cases[] = {
      {ui::ContentSizeCategory::large, ui::UserInterfaceStyle::light},
      {ui::ContentSizeCategory::large, ui::UserInterfaceStyle::dark},
      {ui::ContentSizeCategory::accessibilityExtraLarge, ui::UserInterfaceStyle::light},
      {ui::ContentSizeCategory::accessibilityExtraLarge, ui::UserInterfaceStyle::dark},
  };
  for (const auto& c : cases) {
    // The environment is changed before each render, and renderMarkdown is called without a style
    // so it must pick up these values.
    drive::setContentSizeCategory(c.size);
    drive::setStyle(c.appearance);
    const auto traits = ui::Screen::main().traitCollection();
    // The expected sizes come from the body size for the category, taking 2 off for text and
    // doubling that for a level one heading.
    const ui::CGFloat body = ui::BodySizeTable::pointSize(c.size);
    const auto text = uikit::Styles::color(uikit::Styles::Color::text).resolve(traits);
    const auto shown = renderMarkdown("# T\n\nbody");
    // Index 0 falls in the heading "T" and the last index falls in "body", so the two attribute
    // sets belong to the two blocks.
    const auto heading = shown.attributes(0);
    const auto plain = shown.attributes(shown.length() - 1);
    ASSERT_TRUE(heading && plain);
    EXPECT_EQ(heading->font, ui::Font::boldSystemFont((body - 2) * 2));
    EXPECT_EQ(plain->font, ui::Font::systemFont(body - 2));
    // Both colours are compared after resolving against the current traits, so a dynamic colour
    // equal to the theme text colour passes.
    EXPECT_EQ(plain->foregroundColor->resolve(traits), text);
    EXPECT_EQ(heading->foregroundColor->resolve(traits), text);
  }
  drive::setStyle(ui::UserInterfaceStyle::light);
  const auto light = renderMarkdown("x").attributes(0)->foregroundColor->hexString();
  drive::setStyle(ui::UserInterfaceStyle::dark);
  // The hex strings for light and dark must differ, which shows that the colour changes with
  // appearance and is not one fixed value.
  EXPECT_NE(renderMarkdown("x").attributes(0)->foregroundColor->hexString(), light);
}

}  // namespace form_markdown_test
}  // namespace halvoran::forms
