/*
 * Checks the icon font end to end: the table of icons against their code points, the attributed
 * text and glyph images built from them, the shipped font file read through FreeType, and what
 * font registration logs when it fails or is repeated. The fixture points the resource bundle at
 * the source resources and registers the icon font before each test, then unregisters it and
 * clears the bundle path afterwards, so that each test starts from a registered font and no test
 * inherits a bundle path. The table in kIcons is shared by the glyph, image and FreeType tests.
 */
#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/foundation/ResourceBundle.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/values/Font.h"
#include "platform/ui/values/Utf16.h"
#include "support/Layers.h"
#include "support/core/CapturedLog.h"
#include "support/core/TemporaryDirectory.h"
#include "support/ui/UiDriver.h"
#include "uikit/theme/IconGlyph.h"
#include "uikit/theme/Styles.h"

namespace halvoran::uikit {
namespace {
namespace icon_font_test {

using I = Styles::Icon;

// Resolved from the test support folder so that the tests read the same resources the app ships,
// not a copy.
const std::filesystem::path kSourceBundle =
    std::filesystem::path(HALVORAN_TEST_SUPPORT_DIR) / ".." / ".." / "resources";

struct IconRow {
  I icon;
  // Hexadecimal text of the code point, such as "E901" for 0xE901, parsed with std::stoul base 16
  // wherever a number is needed.
  const char* raw;
};
// The icon table as the screens know it: case, raw value; the code point is the raw value.
const std::vector<IconRow> kIcons = {
    {I::alarm, "E913"},
    {I::arrows, "E930"},
    {I::audioDisabled, "E979"},
    {I::audioEnabled, "E978"},
    {I::assigned, "E90E"},
    {I::backChevron, "E901"},
    {I::checkmark, "E90D"},
    {I::chevron, "E903"},
    {I::dashboard, "E94E"},
    {I::email, "E954"},
    {I::eye, "E921"},
    {I::eyeClosed, "E928"},
    {I::gender, "E961"},
    {I::home, "E91A"},
    {I::key, "E91D"},
    {I::message, "E90C"},
    {I::patientProfile, "E91C"},
    {I::patients, "E99A"},
    {I::person, "E92C"},
    {I::phone, "E90A"},
    {I::place, "E91F"},
    {I::plus, "E910"},
    {I::progressNote, "E94A"},
    {I::schedule, "E906"},
    {I::search, "E92F"},
    {I::send, "E950"},
    {I::settings, "E983"},
    {I::settingsFilled, "E9AC"},
    {I::shift, "E939"},
    {I::video, "E93B"},
};

// Decodes only the first code point of UTF-8 text, which is all an icon string holds; for example,
// the three UTF-8 bytes of U+E901 give 0xE901.
char32_t firstCodePoint(const std::string& text) {
  std::size_t at = 0;
  return ui::decodeUtf8(text, at);
}

// The shipped bundle, with the icon font registered as at start-up.
class IconFontTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ResourceBundle::setPath(kSourceBundle);
    registerIconFont();
  }
  // Unregistering here undoes both SetUp's registration and any test that unregistered the font on
  // purpose, so later tests start from a known state.
  void TearDown() override {
    ui::Font::unregisterFont(Styles::kIconFontName);
    platform::ResourceBundle::setPath(std::nullopt);
  }
  ui::test_support::UiEnvironment ui;
};

TEST_F(IconFontTest, EveryIconIsItsCodePointInTheIconFontAtTheGivenSizeAndColour) {
  // Matching counts tie the table to Styles, so an icon added to Styles without a row fails here
  // rather than going untested.
  ASSERT_EQ(kIcons.size(), Styles::kIconCount);
  const auto red = ui::Color(1, 0, 0, 1);
  for (const auto& row : kIcons) {
    SCOPED_TRACE(row.raw);
    EXPECT_EQ(Styles::rawValue(row.icon), row.raw);
    EXPECT_EQ(Styles::icon(row.raw), row.icon);
    const auto text = Styles::iconString(red, row.icon, 22);
    // The length is one, so the icon is a single character; the font and colour are then read from
    // the attributes at index 0.
    EXPECT_EQ(text.length(), 1U);
    EXPECT_EQ(firstCodePoint(text.string()), std::stoul(row.raw, nullptr, 16));
    const auto attributes = text.attributes(0);
    ASSERT_TRUE(attributes && attributes->font);
    EXPECT_EQ(attributes->font->fontName(), Styles::kIconFontName);
    EXPECT_EQ(attributes->font->pointSize(), 22);
    EXPECT_EQ(attributes->foregroundColor, red);
  }
  // Lowercase hex is not accepted by the look-up, even though iconCodePoint reads it in the next
  // test.
  EXPECT_EQ(Styles::icon("e901"), std::nullopt);  // raw values are matched exactly
  EXPECT_EQ(Styles::icon(""), std::nullopt);
}

TEST_F(IconFontTest, CodesThatCannotBeReadGiveAQuestionMarkWithoutAttributes) {
  struct Case {
    const char* raw;
    std::optional<char32_t> codePoint;
  };
  // Accepted forms: a leading plus, mixed case, up to 0x10FFFF, and "-0", which reads as 0.
  // Rejected forms: an empty string, negatives, anything past the Unicode range, the surrogate
  // range ends D800 and DFFF, non-hex text, a lone sign, and a value too long for the range.
  const std::vector<Case> cases = {
      {"+e901", 0xE901}, {"E9ac", 0xE9AC},    {"10FFFF", 0x10FFFF}, {"-0", 0},    {"", {}},
      {"-1", {}},        {"110000", {}},      {"d800", {}},         {"dfff", {}}, {"zz", {}},
      {"+", {}},         {"1FFFFFFFFFF", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.raw);
    EXPECT_EQ(iconCodePoint(c.raw), c.codePoint);
    const auto text = iconGlyphString(ui::Color::black(), c.raw, 20);
    // Only unreadable codes are checked for their text; a readable code's string is left to the
    // first test.
    if (!c.codePoint) {
      EXPECT_EQ(text, ui::AttributedString("?"));
      EXPECT_TRUE(text.attributes(0)->isEmpty());
    }
  }
}

TEST_F(IconFontTest, TheShippedFontMapsEveryCodePointAndRegistersUnderItsName) {
  EXPECT_TRUE(ui::Font::isRegistered(Styles::kIconFontName));
  FT_Library library = nullptr;
  // FreeType returns 0 on success, so a non-zero result stops the test before the face is opened.
  ASSERT_EQ(FT_Init_FreeType(&library), 0);
  FT_Face face = nullptr;
  const auto file = kSourceBundle / "fonts" / "Halvoran-Icon-Font.ttf";
  ASSERT_EQ(FT_New_Face(library, file.c_str(), 0, &face), 0);
  for (const auto& row : kIcons) {
    // FT_Get_Char_Index gives 0 when the font has no glyph for the character, so each icon must
    // map to a real glyph.
    EXPECT_NE(FT_Get_Char_Index(face, std::stoul(row.raw, nullptr, 16)), 0U) << row.raw;
  }
  FT_Done_Face(face);
  FT_Done_FreeType(library);
}

TEST_F(IconFontTest, AGlyphImageHasTheBoxSizeAtTheScreensScale) {
  // At scale 3, a 25 by 25 point box is 75 by 75 pixels, which the two products below check.
  ui::Screen::main().setScale(3);
  const auto image = Styles::iconImage(ui::Color::white(), I::backChevron, {25, 25}, 22);
  EXPECT_EQ(image.size(), (ui::Size{25, 25}));
  EXPECT_EQ(image.scale(), 3);
  EXPECT_EQ(image.size().width * image.scale(), 75);
  EXPECT_EQ(image.size().height * image.scale(), 75);
  ASSERT_TRUE(image.glyphInfo());
  EXPECT_EQ(image.glyphInfo()->codePoint, 0xE901U);
  EXPECT_EQ(image.glyphInfo()->fontName, Styles::kIconFontName);
  EXPECT_EQ(image.glyphInfo()->fontSize, 22);
}

TEST_F(IconFontTest, WithoutTheFontTheCodePointKeepsTheSystemFontAndOneWarningNamesIt) {
  // With the font gone, the icon text keeps its code point but falls back to the system font at
  // the same size.
  ui::Font::unregisterFont(Styles::kIconFontName);
  // The warning is once per process: whichever test misses the font first sees it.
  test_support::CapturedLog log(HalvoranLogLevel::debug);
  const auto first = Styles::iconString(ui::Color::black(), I::send, 17);
  Styles::iconString(ui::Color::black(), I::send, 17);
  EXPECT_EQ(firstCodePoint(first.string()), 0xE950U);
  EXPECT_EQ(first.attributes(0)->font, ui::Font::systemFont(17));
  // At most one line, not exactly one, because the warning may already have been spent by an
  // earlier test in the same process.
  EXPECT_LE(log.messages().size(), 1U);
  for (const auto& line : log.messages())
    EXPECT_NE(line.find("Halvoran-Icon-Font"), std::string::npos) << line;
}

TEST_F(IconFontTest, EachFailingRegistrationStepIsQuietAndLogsOneLineNamingIt) {
  const test_support::TemporaryDirectory folder;
  std::filesystem::create_directories(folder.path() / "fonts");
  struct Case {
    std::optional<std::filesystem::path> bundle;
    const char* step;
  };
  // Covers two of the three failing steps, a bundle folder that does not exist and one with no
  // font file; the third, a font file that cannot be read, follows the loop.
  const std::vector<Case> cases = {
      {folder.path() / "absent", "no bundle"},
      {folder.path(), "has no Halvoran-Icon-Font.ttf"},
  };
  ui::Font::unregisterFont(Styles::kIconFontName);
  for (const auto& c : cases) {
    platform::ResourceBundle::setPath(c.bundle);
    test_support::CapturedLog log(HalvoranLogLevel::debug);
    registerIconFont();
    // The bundle's own line for a folder it cannot find is not the registration's.
    std::vector<std::string> lines;
    for (const auto& record : log.records()) {
      // Lines from the "bundle" category are skipped because a missing folder makes the bundle log
      // a line of its own.
      if (record.category != "bundle") lines.push_back(record.message);
    }
    ASSERT_EQ(lines.size(), 1U) << c.step;
    EXPECT_NE(lines[0].find(c.step), std::string::npos) << lines[0];
    EXPECT_FALSE(ui::Font::isRegistered(Styles::kIconFontName));
  }
  // Text that is not a font is written into the otherwise valid folder, so registration gets past
  // the earlier steps and fails only at reading the file.
  std::ofstream(folder.path() / "fonts" / "Halvoran-Icon-Font.ttf") << "not a font";
  test_support::CapturedLog log(HalvoranLogLevel::debug);
  registerIconFont();
  ASSERT_EQ(log.messages().size(), 1U);
  EXPECT_NE(log.messages()[0].find("unreadable font file"), std::string::npos);
  EXPECT_FALSE(ui::Font::isRegistered(Styles::kIconFontName));
}

TEST_F(IconFontTest, ARepeatedRegistrationChangesNothing) {
  test_support::CapturedLog log(HalvoranLogLevel::debug);
  // SetUp already registered the font, so this second call must leave it registered and log
  // nothing.
  registerIconFont();
  EXPECT_TRUE(ui::Font::isRegistered(Styles::kIconFontName));
  EXPECT_TRUE(log.messages().empty());
}

}  // namespace icon_font_test
}  // namespace
}  // namespace halvoran::uikit
