/*
 * Checks the tab bar controller: how a controller finds the nearest tab bar above it, and how the
 * bar and the selected screen are laid out. The first test shows that the lookup passes through a
 * navigation controller but not past a presentation. The second uses a 390 by 844 screen: the
 * 49-point bar sits at y = 844 - 49 = 795, the screen view fills the 795 points above it, and
 * removing all tabs detaches that screen.
 */
#include <gtest/gtest.h>

#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controller/TabBarController.h"
#include "support/Layers.h"
#include "support/ui/ControllerDriver.h"
#include "support/ui/UiDriver.h"

namespace halvoran::ui::test_support {
namespace tab_bar_test {

TEST(TabBar, ControllersFindTheNearestTabBarAboveButAPresentedOneDoesNot) {
  UiEnvironment env;
  const auto tabs = std::make_shared<TabBarController>();
  const auto screen = std::make_shared<ViewController>();
  const auto navigation = NavigationController::make(screen);
  const auto other = std::make_shared<ViewController>();
  tabs->setViewControllers({navigation, other});
  const auto window = makeKeyWindow(tabs);
  const auto presented = std::make_shared<ViewController>();
  // Presented by a screen inside the tabs, yet it does not count as under the tab bar.
  screen->present(presented, false);
  settle();

  EXPECT_EQ(tabBarController(*screen), tabs) << "through the navigation controller";
  EXPECT_EQ(tabBarController(*other), tabs);
  EXPECT_EQ(tabBarController(*tabs), nullptr);
  EXPECT_EQ(tabBarController(*presented), nullptr);
  // With no explicit selection, the first tab is selected.
  EXPECT_EQ(tabs->selectedViewController(), navigation);
}

TEST(TabBar, TheBarIs49HighAtTheBottomAndTheSelectedScreenFillsTheRest) {
  UiEnvironment env;
  setScreen({0, 0, 390, 844}, 3);
  const auto tabs = std::make_shared<TabBarController>();
  const auto screen = std::make_shared<ViewController>();
  tabs->setViewControllers({screen});
  const auto window = makeKeyWindow(tabs);
  settle();

  auto& bar = *tabs->tabBar();
  EXPECT_EQ(bar.frame(), (Rect{0, 795, 390, 49}));
  EXPECT_FALSE(bar.isHidden());
  EXPECT_EQ(screen->view()->frame(), (Rect{0, 0, 390, 795}));
  EXPECT_TRUE(screen->view()->isDescendant(*tabs->view()));
  bar.setHidden(true);
  EXPECT_TRUE(tabs->tabBar()->isHidden());

  // An empty list takes the old screen's view out of the hierarchy and ends its link to the tabs.
  tabs->setViewControllers({});
  EXPECT_FALSE(screen->view()->superview());
  EXPECT_EQ(tabBarController(*screen), nullptr);
}

}  // namespace tab_bar_test
}  // namespace halvoran::ui::test_support
