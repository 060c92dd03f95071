#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "support/Layers.h"
#include "uikit/theme/HexColor.h"

namespace halvoran::uikit {
namespace {

TEST(ThemeHexColor, ReadsSixCharactersAsTheTextScannerDoes) {
  struct Case {
    std::string text;
    std::string shown;
  };
  const std::vector<Case> cases = {
      {"#F2fBEA", "#F2FBEA"},  // mixed case
      {"F2fBEA", "#F2FBEA"},   // without "#"
      {"#f2fbea", "#F2FBEA"},
      {"#zzzzzz", "#000000"},  // nothing readable
      {"12G456", "#000012"},   // the scanner stops at the first non-digit
      {"  00FF", "#0000FF"},   // leading white space is skipped
      {"0x00FF", "#0000FF"},   // as is a "0x" prefix
      {"##12345", "#000000"},  // only one "#" is dropped, then nothing is readable
      {"", "#000000"},         // other lengths
      {"#", "#000000"},
      {"#12345", "#000000"},
      {"#1234567", "#000000"},
      {"#123456\xC3\xA9", "#000000"},  // seven characters
      {"12345\xC3\xA9", "#012345"},    // six characters, the last one not a digit
  };
  for (const auto& c : cases) {
    const ui::Color color = colorFromHexString(c.text);
    EXPECT_FALSE(color.isDynamic());
    EXPECT_EQ(color.resolve({}).hexString(), c.shown) << c.text;
    EXPECT_EQ(color.resolve({}).alpha, 1.0) << c.text;
  }
}

TEST(ThemeHexColor, ComponentsAreBytesOver255) {
  const auto c = colorFromHexString("#FF8001").resolve({});
  EXPECT_DOUBLE_EQ(c.red, 1.0);
  EXPECT_DOUBLE_EQ(c.green, 128.0 / 255.0);
  EXPECT_DOUBLE_EQ(c.blue, 1.0 / 255.0);
}

TEST(ThemeBrightness, MultipliesBrightnessWithoutClamping) {
  struct Case {
    ui::Color color;
    float factor;
    double brightness;  // of the result
  };
  const float singleStep = 1.3F;
  const std::vector<Case> cases = {
      {ui::Color(0.9, 0.9, 0.9), 1.3F, 0.9 * static_cast<double>(singleStep)},  // about 1.17
      {ui::Color(0.8, 0.4, 0.2), 0.5F, 0.4},
      {ui::Color(0, 0, 0), 1.3F, 0.0},
  };
  for (const auto& c : cases) {
    const auto before = c.color.getHue();
    const auto after = adjustedBrightness(c.color, c.factor).getHue();
    ASSERT_TRUE(before && after);
    EXPECT_NEAR(after->brightness, c.brightness, 1e-12);
    EXPECT_NEAR(after->hue, before->hue, 1e-12);
    EXPECT_NEAR(after->saturation, before->saturation, 1e-12);
  }
  EXPECT_NEAR(adjustedBrightness(ui::Color(0.9, 0.9, 0.9), 1.3F).resolve({}).red, 1.17, 1e-6);
  EXPECT_NE(static_cast<double>(singleStep), 1.3);  // the factor is the single-precision one
}

TEST(ThemeBrightness, KeepsAColourWhoseComponentsCannotBeRead) {
  const ui::Color unreadable(std::numeric_limits<double>::quiet_NaN(), 0, 0);
  const auto adjusted = adjustedBrightness(unreadable, 0.5F).resolve({});
  EXPECT_TRUE(std::isnan(adjusted.red));
  EXPECT_EQ(adjusted.alpha, 1.0);
}

}  // namespace
}  // namespace halvoran::uikit
