/*
 * Checks that hostNavigationController returns whatever the installed provider yields: nothing
 * with no provider, the live controller while it is held, and nothing once it is released or the
 * provider is cleared.
 */
#include <gtest/gtest.h>

#include "platform/ui/controller/NavigationController.h"
#include "support/Layers.h"
#include "uikit/HostNavigation.h"

namespace halvoran::uikit {
namespace {

TEST(HostNavigation, AnswersWhatTheInstalledProviderHoldsOrNothing) {
  EXPECT_EQ(hostNavigationController(), nullptr);
  auto navigation = ui::NavigationController::make(std::make_shared<ui::ViewController>());
  // Held weakly so that resetting navigation below empties the provider's answer instead of
  // keeping the controller alive.
  std::weak_ptr<ui::NavigationController> held = navigation;
  setHostNavigationProvider([held] { return held.lock(); });
  EXPECT_EQ(hostNavigationController(), navigation);
  navigation.reset();
  EXPECT_EQ(hostNavigationController(), nullptr);  // the host let it go
  setHostNavigationProvider({});
  EXPECT_EQ(hostNavigationController(), nullptr);
}

}  // namespace
}  // namespace halvoran::uikit
