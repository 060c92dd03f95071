/*
 * Builds navigation controllers for library screens and styles their bars once, at creation. Each
 * new controller is first marked as a library presentation, then either copies the bar of a given
 * controller or takes the theme look. Both paths force the bar itself into the dark interface
 * style and the black bar style, while the stack's style follows the host configuration or the
 * copied controller. Both end by giving one appearance to all four appearance slots of the bar.
 */
#include "uikit/controllers/StyledNavigation.h"

#include "uikit/HostNavigation.h"
#include "uikit/controllers/LibraryPresentations.h"
#include "uikit/theme/Styles.h"
#include "uikit/theme/ThemeConfiguration.h"

namespace halvoran::uikit {

namespace {

ui::UserInterfaceStyle hostInterfaceStyle() {
  const auto config = ThemeConfiguration::current();
  // Without a current configuration the stack gets the unspecified style and follows the system.
  return config ? config->overrideUserInterfaceStyle() : ui::UserInterfaceStyle::unspecified;
}

// One appearance for every state of the bar.
void setAppearance(ui::NavigationBar& bar, const ui::NavigationBarAppearance& appearance) {
  // Filling all four slots keeps the bar's look the same whether it is compact or scrolled to the
  // edge.
  bar.setStandardAppearance(appearance);
  bar.setCompactAppearance(appearance);
  bar.setScrollEdgeAppearance(appearance);
  bar.setCompactScrollEdgeAppearance(appearance);
}

void applyThemeLook(ui::NavigationController& navigation) {
  auto& bar = *navigation.navigationBar();
  const auto primary = Styles::color(Styles::Color::primary);
  ui::TextAttributes whiteTitle;
  whiteTitle.foregroundColor = ui::Color::white();
  bar.setTranslucent(false);
  bar.setBarTintColor(primary);
  bar.setTintColor(ui::Color::white());
  bar.setTitleTextAttributes(whiteTitle);
  // The stack follows the host's style, while the next line forces the bar alone to dark.
  navigation.setOverrideUserInterfaceStyle(hostInterfaceStyle());
  bar.setOverrideUserInterfaceStyle(ui::UserInterfaceStyle::dark);
  bar.setBarStyle(ui::BarStyle::black);
  ui::NavigationBarAppearance appearance;
  appearance.titleTextAttributes = whiteTitle;
  appearance.backgroundColor = primary;
  setAppearance(bar, appearance);
}

void copyLook(ui::NavigationController& navigation, const ui::NavigationController& lookOf) {
  auto& bar = *navigation.navigationBar();
  const auto& model = *lookOf.navigationBar();
  bar.setTranslucent(model.isTranslucent());
  bar.setBarTintColor(model.barTintColor());
  // The explicit tint is copied, so a tint the model bar only inherits stays unset here.
  bar.setTintColor(model.explicitTintColor());
  bar.setTitleTextAttributes(model.titleTextAttributes());
  navigation.setOverrideUserInterfaceStyle(lookOf.overrideUserInterfaceStyle());
  bar.setOverrideUserInterfaceStyle(ui::UserInterfaceStyle::dark);
  bar.setBarStyle(ui::BarStyle::black);
  ui::NavigationBarAppearance appearance;
  // When the model bar has no title attributes, the appearance keeps its own defaults.
  if (const auto& title = model.titleTextAttributes()) appearance.titleTextAttributes = *title;
  appearance.backgroundColor = model.barTintColor();
  setAppearance(bar, appearance);
}

}  // namespace

std::shared_ptr<ui::NavigationController> styled(
    const std::shared_ptr<ui::NavigationController>& lookOf,
    const ui::ViewControllerPtr& rootViewController) {
  auto navigation = ui::NavigationController::make(rootViewController);
  // The controller is marked before it is styled, so the end of a session closes it whichever path
  // styles it.
  markPresentedByLibrary(navigation);
  if (lookOf) {
    copyLook(*navigation, *lookOf);
  } else {
    applyThemeLook(*navigation);
  }
  return navigation;
}

std::shared_ptr<ui::NavigationController> styled(const ui::ViewControllerPtr& rootViewController) {
  // When the host has no navigation controller, `lookOf` is null and the theme look applies.
  return styled(hostNavigationController(), rootViewController);
}

}  // namespace halvoran::uikit
