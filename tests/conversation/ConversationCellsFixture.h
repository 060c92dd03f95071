#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>

#include "platform/foundation/ResourceBundle.h"
#include "platform/ui/values/Color.h"
#include "platform/ui/values/Font.h"
#include "platform/ui/values/Traits.h"
#include "support/Layers.h"
#include "support/ui/FakeImageLoader.h"
#include "support/ui/UiDriver.h"
#include "uikit/theme/Styles.h"

namespace halvoran::conversation::test_support {

// The bundle of the source tree, whose pictures the panels show.
inline const std::filesystem::path kSourceBundle =
    std::filesystem::path(HALVORAN_TEST_SUPPORT_DIR) / ".." / ".." / "resources";

// One colour as the light and the dark appearance paint it: "#RRGGBB/#RRGGBB".
inline std::string lightAndDark(const ui::Color& color) {
  std::string out;
  for (const auto style : {ui::UserInterfaceStyle::light, ui::UserInterfaceStyle::dark}) {
    const auto traits = ui::TraitCollection{}.withStyle(style);
    const ui::TraitCollection::ScopedCurrent current(traits);
    const auto resolved = color.resolve(traits);
    out += (out.empty() ? "" : "/") + resolved.hexString();
    if (resolved.alpha < 1) out += "@" + std::to_string(resolved.alpha);
  }
  return out;
}

inline std::string lightAndDark(uikit::Styles::Color role) {
  return lightAndDark(uikit::Styles::color(role));
}

inline std::string lightAndDark(const std::optional<ui::Color>& color) {
  return color ? lightAndDark(*color) : "none";
}

// Every line of `expected` is part of the tree dump `dump`.
inline void expectDumpHolds(const std::string& dump, std::initializer_list<const char*> expected) {
  for (const char* line : expected) {
    EXPECT_NE(dump.find(line), std::string::npos) << line << "\n" << dump;
  }
}

// The toolkit on a manual runtime, the source bundle with its pictures, and a fake image loader.
class ConversationCellsTest : public ::testing::Test {
 protected:
  ConversationCellsTest() {
    platform::ResourceBundle::setPath(kSourceBundle);
    uikit::registerBundleImages();
  }
  ~ConversationCellsTest() override { platform::ResourceBundle::setPath(std::nullopt); }

  static ui::CGFloat smallBody() {
    return ui::Font::preferredFont(ui::TextStyle::body).pointSize() - 2;
  }

  const ui::test_support::UiEnvironment env;
  const ui::test_support::ScopedFakeImageLoader loader;
};

}  // namespace halvoran::conversation::test_support
