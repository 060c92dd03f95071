#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/foundation/ResourceBundle.h"
#include "platform/ui/values/Color.h"
#include "platform/ui/values/Traits.h"
#include "support/Layers.h"
#include "support/ui/FakeImageLoader.h"
#include "support/ui/UiDriver.h"
#include "uikit/theme/Styles.h"

namespace halvoran::video::video_views {

// The toolkit on a manual runtime over the source tree's bundle, with its pictures known, and a
// fake image loader.
class VideoViewsTest : public ::testing::Test {
 protected:
  VideoViewsTest() {
    platform::ResourceBundle::setPath(std::filesystem::path(HALVORAN_TEST_SUPPORT_DIR) / ".." /
                                      ".." / "resources");
    uikit::registerBundleImages();
    uikit::registerIconFont();
  }
  ~VideoViewsTest() override { platform::ResourceBundle::setPath(std::nullopt); }

  const ui::test_support::UiEnvironment env;
  const ui::test_support::ScopedFakeImageLoader loader;
};

// A colour as the light appearance paints it: "#RRGGBB", with "@alpha" when not opaque.
inline std::string painted(const std::optional<ui::Color>& color) {
  if (!color) return "none";
  const auto traits = ui::TraitCollection{}.withStyle(ui::UserInterfaceStyle::light);
  const ui::TraitCollection::ScopedCurrent current(traits);
  const auto resolved = color->resolve(traits);
  auto out = resolved.hexString();
  if (resolved.alpha < 1) out += "@" + std::to_string(resolved.alpha);
  return out;
}

}  // namespace halvoran::video::video_views
