/*
 * Checks the themed pictures in the shipped bundle: getters that choose the light or dark asset
 * for the current appearance, symbol look-ups with fallbacks, single-name look-ups that log one
 * line when nothing is found, the caption picture's fit into its box, link attributes, the full
 * list of bundled pictures, and a bundle holding a picture that does not read. The fixture points
 * the bundle at the source resources and registers its images before each test, and clears the
 * path afterwards. nameIn runs a getter under a chosen appearance and turns the result into a
 * name, or "(none)".
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/foundation/ResourceBundle.h"
#include "platform/ui/values/Traits.h"
#include "support/Layers.h"
#include "support/core/CapturedLog.h"
#include "support/core/TemporaryDirectory.h"
#include "support/ui/UiDriver.h"
#include "uikit/theme/Styles.h"

namespace halvoran::uikit {
namespace {
namespace image_theme_test {

using ui::UserInterfaceStyle;

const std::filesystem::path kSourceBundle =
    std::filesystem::path(HALVORAN_TEST_SUPPORT_DIR) / ".." / ".." / "resources";

// The shipped bundle, its pictures registered as at start-up.
class ImageThemeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ResourceBundle::setPath(kSourceBundle);
    registerBundleImages();
  }
  void TearDown() override { platform::ResourceBundle::setPath(std::nullopt); }

  // The scoped trait collection is current only while this object lives, so the getter sees the
  // chosen style and the previous traits come back when nameIn returns.
  static std::string nameIn(UserInterfaceStyle style, std::optional<ui::Image> (*getter)()) {
    const ui::TraitCollection::ScopedCurrent current(ui::TraitCollection{}.withStyle(style));
    const auto image = getter();
    return image ? image->name() : "(none)";
  }
  ui::test_support::UiEnvironment ui;
};

TEST_F(ImageThemeTest, EachGetterPicksItsAssetForTheCurrentAppearance) {
  struct Case {
    std::optional<ui::Image> (*getter)();
    const char* light;
  };
  const std::vector<Case> cases = {
      {&Styles::calendarIconImage, "calendarIcon"},
      {&Styles::thumbsDownEmptyImage, "thumbsDownEmpty"},
      {&Styles::thumbsDownFilledImage, "thumbsDownFilled"},
      {&Styles::thumbsUpEmptyImage, "thumbsUpEmpty"},
      {&Styles::thumbsUpFilledImage, "thumbsUpFilled"},
      {&Styles::checkBoxUnselectedImage, "checkBoxUnselected"},
      {&Styles::checkBoxSelectedImage, "checkBoxSelected"},
      {&Styles::radioButtonEmptyImage, "radioButtonEmpty"},
      {&Styles::radioButtonFilledImage, "radioButtonFilled"},
  };
  for (const auto& c : cases) {
    const std::string light = c.light;
    EXPECT_EQ(nameIn(UserInterfaceStyle::light, c.getter), light);
    // An unspecified style counts as light.
    EXPECT_EQ(nameIn(UserInterfaceStyle::unspecified, c.getter), light);
    // The dark asset's name is the light name with "DarkMode" appended, for example
    // "calendarIconDarkMode".
    EXPECT_EQ(nameIn(UserInterfaceStyle::dark, c.getter), light + "DarkMode");
  }
}

TEST_F(ImageThemeTest, SymbolsFallBackAndAMissingPairGivesNothingWithOneLine) {
  EXPECT_EQ(Styles::chatSymbolImage()->name(), "person.bubble");
  EXPECT_EQ(Styles::chatSymbolImage()->symbolConfiguration().weight, ui::FontWeight::regular);
  EXPECT_EQ(Styles::medicationSymbolImage()->name(), "pill");
  // Removing the first-choice symbols makes each getter fall back to its second choice.
  ui::ImageCatalog::removeSymbol("person.bubble");
  ui::ImageCatalog::removeSymbol("pill");
  EXPECT_EQ(Styles::chatSymbolImage()->name(), "bubble.left.and.bubble.right");
  EXPECT_EQ(Styles::medicationSymbolImage()->name(), "staroflife");
  // With both of its choices gone, the medication getter returns nothing and logs exactly one
  // line, which names the last symbol it tried.
  ui::ImageCatalog::removeSymbol("staroflife");
  test_support::CapturedLog log(HalvoranLogLevel::debug);
  EXPECT_EQ(Styles::medicationSymbolImage(), std::nullopt);
  ASSERT_EQ(log.messages().size(), 1U);
  EXPECT_NE(log.messages()[0].find("staroflife"), std::string::npos);
}

TEST_F(ImageThemeTest, AMissingAssetGivesNothingAndOneLineNamingIt) {
  ui::ImageCatalog::removeAsset("radioButtonFilledDarkMode");
  test_support::CapturedLog log(HalvoranLogLevel::debug);
  EXPECT_EQ(nameIn(UserInterfaceStyle::dark, &Styles::radioButtonFilledImage), "(none)");
  ASSERT_EQ(log.messages().size(), 1U);
  // The name is checked inside quotes, so the line must name the asset exactly and not just
  // contain the word.
  EXPECT_NE(log.messages()[0].find("\"radioButtonFilledDarkMode\""), std::string::npos);
}

// The one-name look-ups: found as named, or nothing with one error line that names what is
// missing, so callers add no line of their own.
TEST_F(ImageThemeTest, BundleAndSymbolLookUpsFindByNameOrLogOneLine) {
  struct Case {
    std::string name;
    std::optional<ui::Image> (*lookUp)(std::string_view);
    ui::Image::Kind kind;
    bool found;
  };
  const std::vector<Case> cases = {
      {"MainLogo", &Styles::bundleImage, ui::Image::Kind::asset, true},
      {"bell.fill", &Styles::symbolImage, ui::Image::Kind::symbol, true},
      {"noSuchPicture", &Styles::bundleImage, ui::Image::Kind::asset, false},
      {"no.such.symbol", &Styles::symbolImage, ui::Image::Kind::symbol, false},
      {"bell.fill", &Styles::bundleImage, ui::Image::Kind::asset, false},  // a symbol is no asset
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test_support::CapturedLog log(HalvoranLogLevel::debug);
    const auto image = c.lookUp(c.name);
    if (c.found) {
      ASSERT_TRUE(image);
      EXPECT_EQ(image->name(), c.name);
      EXPECT_EQ(image->kind(), c.kind);
      EXPECT_TRUE(log.messages().empty());
      continue;
    }
    EXPECT_EQ(image, std::nullopt);
    ASSERT_EQ(log.messages().size(), 1U);
    EXPECT_NE(log.messages()[0].find("\"" + c.name + "\""), std::string::npos);
  }
  EXPECT_EQ(Styles::symbolImage("bell.fill")->symbolConfiguration().weight,
            ui::FontWeight::regular);
}

TEST_F(ImageThemeTest, TheCaptionPictureShrinksToFitButNeverGrows) {
  struct Case {
    ui::Size asset;
    ui::Size shown;
  };
  // The picture is fitted into a 35 by 35 box by the smaller ratio: 70 by 35 scales by 0.5 to 35
  // by 17.5, and 100 by 50 by 0.35 to the same size; 20 by 20 already fits and keeps its size.
  const std::vector<Case> cases = {{{20, 20}, {20, 20}},
                                   {{70, 35}, {35, 17.5}},
                                   {{35, 70}, {17.5, 35}},
                                   {{100, 50}, {35, 17.5}}};
  for (const auto& c : cases) {
    // Registering the asset again for each case replaces the previous size under the same name.
    ui::ImageCatalog::registerAssets({{"closedCaption", c.asset, 2}});
    const auto image = Styles::closedCaptionImage();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), c.shown) << c.asset.width << "x" << c.asset.height;
    EXPECT_EQ(image->scale(), 2);
    EXPECT_EQ(image->renderingMode(), ui::RenderingMode::alwaysTemplate);
  }
  // An empty image cannot be resized and gives nothing, whatever the target size.
  EXPECT_EQ(ui::Image().resized(35, 35, 0), std::nullopt);  // nothing to draw
}

TEST_F(ImageThemeTest, LinkAttributesUnderlineInTheTextColour) {
  const auto link = Styles::linkAttributes();
  EXPECT_EQ(link.foregroundColor, Styles::color(Styles::Color::text));
  EXPECT_EQ(link.underlineColor, Styles::color(Styles::Color::text));
  EXPECT_EQ(link.underlineStyle, ui::UnderlineStyle::single);
  // Clearing the three fields the link sets and finding the rest empty shows that the link sets no
  // other attribute.
  ui::TextAttributes three = link;
  three.foregroundColor.reset();
  three.underlineColor.reset();
  three.underlineStyle.reset();
  EXPECT_TRUE(three.isEmpty());
}

// Every picture the screens name is in the bundle, reads, and is found by name.
TEST_F(ImageThemeTest, TheBundleShipsEveryNamedPictureAndTheFont) {
  const std::vector<std::string> names = {
      "calendarIcon",     "thumbsDownEmpty",  "thumbsDownFilled",
      "thumbsUpEmpty",    "thumbsUpFilled",   "checkBoxUnselected",
      "checkBoxSelected", "radioButtonEmpty", "radioButtonFilled"};
  // The screens' own pictures have one appearance only.
  std::vector<std::string> all = {"closedCaption",     "error",
                                  "loggedOut",         "MainLogo",
                                  "speechBubble",      "downChevron",
                                  "rightChevronIcon",  "paperclip",
                                  "familyArrowIcon",   "hlvCheckmark",
                                  "chatBox",           "starEmpty",
                                  "starFilled",        "findCareClipboardIcon",
                                  "healthGoalsTarget", "medicalRecordsLabsIcon",
                                  "videoNowEndCall",   "videoNowMuteMic",
                                  "videoNowUnmuteMic", "videoNowSwapCamera",
                                  "videoNowCameraOn",  "transcriptionMode"};
  // Each themed name ships in both appearances, so this adds 9 times 2 names to the 22 single
  // pictures, 40 in all.
  for (const auto& n : names) {
    all.push_back(n);
    all.push_back(n + "DarkMode");
  }
  const auto bundle = platform::ResourceBundle::sdk();
  ASSERT_TRUE(bundle);
  EXPECT_EQ(all.size(), 40U);
  // The bundle must hold exactly these pictures, so any picture added to the bundle or dropped
  // from it fails the count.
  EXPECT_EQ(bundle->images().size(), all.size());
  for (const auto& name : all) {
    const auto image = ui::Image::named(name);
    ASSERT_TRUE(image) << name;
    EXPECT_GT(image->size().width, 0) << name;
    EXPECT_EQ(image->scale(), 2) << name;
  }
  EXPECT_TRUE(bundle->path("Halvoran-Icon-Font", "ttf"));
  // A name that climbs out of the bundle's folder with ".." gets no path.
  EXPECT_FALSE(bundle->path("../fonts/Halvoran-Icon-Font", "ttf"));
}

TEST_F(ImageThemeTest, APictureThatDoesNotReadIsSkippedWithOneLine) {
  const test_support::TemporaryDirectory folder;
  std::filesystem::create_directories(folder.path() / "images");
  // Copied without the @2x suffix, so the picture is registered at scale 1 while keeping its
  // 128-pixel width.
  std::filesystem::copy_file(kSourceBundle / "images" / "error@2x.png",
                             folder.path() / "images" / "error.png");
  // Content that does not read as a picture, under a name with a scale suffix, so only the reading
  // step can reject it.
  std::ofstream(folder.path() / "images" / "broken@2x.png") << "\x89PNG\r\n\x1a\nshort";
  platform::ResourceBundle::setPath(folder.path());
  test_support::CapturedLog log(HalvoranLogLevel::debug);
  const auto images = platform::ResourceBundle::sdk()->images();
  // The unreadable file is left out of the list instead of failing the whole bundle, and the one
  // log line names the file.
  ASSERT_EQ(images.size(), 1U);
  EXPECT_EQ(images[0].name, "error");
  EXPECT_EQ(images[0].scale, 1U);
  EXPECT_EQ(images[0].pixelWidth, 128U);
  ASSERT_EQ(log.messages().size(), 1U);
  EXPECT_NE(log.messages()[0].find("broken@2x.png"), std::string::npos);
}

}  // namespace image_theme_test
}  // namespace
}  // namespace halvoran::uikit
