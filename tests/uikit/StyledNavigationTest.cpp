/*
 * Checks the styled helper, which wraps a root view controller in a navigation stack with a styled
 * bar. Without a host bar, it takes the theme's primary colour with white tint and title, and it
 * fixes the host interface style at the moment it is made. With a host navigation controller from
 * the provider, it copies that bar's tint, translucency, title attributes and interface style.
 * Each bar must use one appearance in all four states, and the fixture clears the provider after
 * each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/controller/NavigationController.h"
#include "support/Layers.h"
#include "support/ui/UiDriver.h"
#include "uikit/HostNavigation.h"
#include "uikit/ThemeStoreFixture.h"
#include "uikit/controllers/StyledNavigation.h"
#include "uikit/theme/Styles.h"

namespace halvoran::uikit {
namespace {

namespace driver = ui::test_support;
using ui::UserInterfaceStyle;

// What a colour shows in light traits ("none" when absent).
std::string shown(const std::optional<ui::Color>& color) {
  // Resolving for light traits turns a possibly dynamic colour into a single hex string that can
  // be compared.
  if (!color) return "none";
  return color->resolve(ui::TraitCollection{}.withStyle(UserInterfaceStyle::light)).hexString();
}

class StyledNavigationTest : public ::testing::Test {
 protected:
  ~StyledNavigationTest() override { setHostNavigationProvider({}); }

  // Sets only the override interface style in the theme configuration, then drains the runtime so
  // queued work from the update has run before the next assertion.
  void hostStyle(UserInterfaceStyle style) {
    HalvoranConfig::Values values;
    values.overrideUserInterfaceStyle = style;
    theme.updateConfig(values);
    env.runtime()->runUntilIdle();
  }
  // Compact, scroll-edge and compact scroll-edge appearances must all equal the standard one, so
  // the bar looks the same in every state.
  static void expectOneAppearance(const ui::NavigationBar& bar) {
    EXPECT_EQ(bar.compactAppearance(), bar.standardAppearance());
    EXPECT_EQ(bar.scrollEdgeAppearance(), bar.standardAppearance());
    EXPECT_EQ(bar.compactScrollEdgeAppearance(), bar.standardAppearance());
  }

  driver::UiEnvironment env;
  test_support::ThemeStoreFixture theme{env.runtime()};
};

TEST_F(StyledNavigationTest, WithoutAHostBarTakesTheThemeLookAndTheHostStyle) {
  hostStyle(UserInterfaceStyle::light);
  const auto root = std::make_shared<ui::ViewController>();
  const auto navigation = styled(root);
  EXPECT_EQ(navigation->topViewController(), root);
  const auto& bar = *navigation->navigationBar();
  const auto primary = shown(Styles::color(Styles::Color::primary));
  EXPECT_FALSE(bar.isTranslucent());
  EXPECT_EQ(shown(bar.barTintColor()), primary);
  EXPECT_EQ(shown(bar.explicitTintColor()), "#FFFFFF");
  ASSERT_TRUE(bar.titleTextAttributes().has_value());
  EXPECT_EQ(shown(bar.titleTextAttributes()->foregroundColor), "#FFFFFF");
  EXPECT_EQ(navigation->overrideUserInterfaceStyle(), UserInterfaceStyle::light);
  EXPECT_EQ(root->traitCollection().userInterfaceStyle, UserInterfaceStyle::light);
  // The bar alone is forced dark with the black bar style, while the stack and its root follow the
  // light host style.
  EXPECT_EQ(bar.overrideUserInterfaceStyle(), UserInterfaceStyle::dark);
  EXPECT_EQ(bar.barStyle(), ui::BarStyle::black);
  const auto& look = bar.standardAppearance();
  EXPECT_EQ(shown(look.backgroundColor), primary);
  EXPECT_EQ(shown(look.titleTextAttributes.foregroundColor), "#FFFFFF");
  EXPECT_EQ(look.titleTextAttributes.font, std::nullopt);  // one attribute only
  expectOneAppearance(bar);

  hostStyle(UserInterfaceStyle::dark);  // made earlier: keeps its look
  EXPECT_EQ(navigation->overrideUserInterfaceStyle(), UserInterfaceStyle::light);
}

TEST_F(StyledNavigationTest, WithAHostBarCopiesItsLook) {
  hostStyle(UserInterfaceStyle::light);
  const auto host = ui::NavigationController::make(std::make_shared<ui::ViewController>());
  auto& model = *host->navigationBar();
  model.setBarTintColor(ui::Color(1, 0, 0));
  model.setTintColor(ui::Color(0, 0, 1));
  model.setTranslucent(false);
  host->setOverrideUserInterfaceStyle(UserInterfaceStyle::dark);
  // With this provider in place, styled copies from the host's bar instead of the theme.
  setHostNavigationProvider([host] { return host; });

  const auto navigation = styled(std::make_shared<ui::ViewController>());
  const auto& bar = *navigation->navigationBar();
  EXPECT_FALSE(bar.isTranslucent());
  EXPECT_EQ(shown(bar.barTintColor()), "#FF0000");
  EXPECT_EQ(shown(bar.explicitTintColor()), "#0000FF");
  // The host set no title attributes, so the copy has none and its appearance keeps the default
  // title attributes.
  EXPECT_EQ(bar.titleTextAttributes(), std::nullopt);
  EXPECT_EQ(navigation->overrideUserInterfaceStyle(), UserInterfaceStyle::dark);
  EXPECT_EQ(bar.overrideUserInterfaceStyle(), UserInterfaceStyle::dark);
  EXPECT_EQ(bar.barStyle(), ui::BarStyle::black);
  EXPECT_EQ(shown(bar.standardAppearance().backgroundColor), "#FF0000");
  EXPECT_EQ(bar.standardAppearance().titleTextAttributes,
            ui::NavigationBarAppearance{}.titleTextAttributes);
  expectOneAppearance(bar);

  ui::TextAttributes title;
  title.foregroundColor = ui::Color(0, 1, 0);
  model.setTitleTextAttributes(title);
  model.setBarTintColor(std::nullopt);
  // A second navigation, made after the host's title changed and its tint was cleared, takes the
  // new title and has no appearance background; a null root is enough to read its bar.
  const auto second = styled(nullptr);
  EXPECT_EQ(second->navigationBar()->titleTextAttributes(), title);
  EXPECT_EQ(second->navigationBar()->standardAppearance().titleTextAttributes, title);
  EXPECT_EQ(second->navigationBar()->standardAppearance().backgroundColor, std::nullopt);
  EXPECT_EQ(shown(bar.barTintColor()), "#FF0000");  // the first keeps the look it was made with
}

TEST_F(StyledNavigationTest, WithoutARootIsAnEmptyStyledStack) {
  for (const bool withHost : {false, true}) {
    const auto host = ui::NavigationController::make(std::make_shared<ui::ViewController>());
    // Whether or not the provider returns a host, a null root gives an empty stack whose bar still
    // has the black style.
    setHostNavigationProvider([&] { return withHost ? host : nullptr; });
    const auto navigation = styled(nullptr);
    EXPECT_TRUE(navigation->viewControllers().empty());
    EXPECT_EQ(navigation->navigationBar()->barStyle(), ui::BarStyle::black);
  }
}

}  // namespace
}  // namespace halvoran::uikit
