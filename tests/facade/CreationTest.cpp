// Creating the facade makes the resource bundle's icon font and pictures known.
#include <gtest/gtest.h>
#include <halvoran/Halvoran.h>

#include <filesystem>

#include "platform/foundation/ResourceBundle.h"
#include "platform/ui/values/Font.h"
#include "platform/ui/values/Image.h"
#include "support/Layers.h"
#include "uikit/theme/Styles.h"

namespace halvoran {
namespace {

TEST(HalvoranCreation, RegistersTheBundlesIconFontAndPictures) {
  platform::ResourceBundle::setPath(std::filesystem::path(HALVORAN_TEST_SUPPORT_DIR) / ".." / ".." /
                                    "resources");
  ui::Font::unregisterFont(uikit::Styles::kIconFontName);
  ASSERT_FALSE(ui::Font::isRegistered(uikit::Styles::kIconFontName));
  (void)Halvoran::singleton();
  EXPECT_TRUE(ui::Font::isRegistered(uikit::Styles::kIconFontName));
  EXPECT_TRUE(ui::Image::named("MainLogo").has_value());
  platform::ResourceBundle::setPath(std::nullopt);
}

}  // namespace
}  // namespace halvoran
