// The ports the facade hands to effects and installs for the screens.
#include <gtest/gtest.h>
#include <halvoran/Halvoran.h>

#include <memory>
#include <string>
#include <vector>

#include "FacadeFixture.h"
#include "core/effects/SessionEffects.h"
#include "platform/ui/app/Accessibility.h"
#include "platform/ui/controller/NavigationController.h"
#include "support/Layers.h"
#include "support/core/SilentHostDelegate.h"
#include "support/net/FakeURLSession.h"
#include "uikit/helpers/InstalledEffectPorts.h"
#include "uikit/helpers/InstalledHud.h"

namespace halvoran::testing_facade {
namespace effect_ports_test {

using SilentDelegate = test_support::SilentHostDelegate;

// The rig's root screen inside a navigation controller of `depth` screens.
std::shared_ptr<ui::NavigationController> stackOf(FacadeRig& rig, int depth) {
  // The root screen becomes the first screen of a new navigation controller, and depth - 1 plain
  // screens are pushed on top: depth 3 gives three screens, while depth 1 pushes none.
  auto navigation = ui::NavigationController::make(rig.facade_->viewController());
  for (int i = 1; i < depth; ++i) {
    navigation->pushViewController(std::make_shared<ui::ViewController>(), false);
  }
  // Runs whatever the runtime has queued before the stack is handed back to the test.
  rig.drain();
  return navigation;
}

// Uses the process's singleton, so these are the ports installed for the screens rather than ones
// built by a rig.
TEST(FacadeEffectPorts, TheProcessFacadeInstallsItsPortsAllFilled) {
  (void)Halvoran::singleton();
  const auto ports = uikit::installedEffectPorts();
  EXPECT_EQ(ports.mainQueue, platform::Runtime::shared()->mainQueue());
  ASSERT_NE(ports.hud, nullptr);
  EXPECT_EQ(ports.hud, uikit::installedHud());
  ASSERT_TRUE(ports.delegate);
  ASSERT_NE(ports.announcer, nullptr);
  // The recorded announcements are reset before and after, so entries from other tests neither
  // leak in nor stay behind.
  ui::Accessibility::reset();
  ports.announcer->announce("Profile updated");
  EXPECT_EQ(ui::Accessibility::announcements(), std::vector<std::string>{"Profile updated"});
  ui::Accessibility::reset();
  // The installed navigation follows the process's root screen.
  ASSERT_NE(ports.navigation, nullptr);
  const auto navigation = ui::NavigationController::make(Halvoran::singleton().viewController());
  navigation->pushViewController(std::make_shared<ui::ViewController>(), false);
  navigation->pushViewController(std::make_shared<ui::ViewController>(), false);
  // With two screens pushed on the root, popping to the root leaves exactly one screen.
  ports.navigation->popToRoot(false);
  EXPECT_EQ(navigation->viewControllers().size(), 1U);
}

TEST(FacadeEffectPorts, TheDelegateIsReadAtEachCallAndHeldWeakly) {
  FacadeRig rig;
  // The ports are taken before any delegate is set; delegate is a callable, so each call reads the
  // facade's current delegate.
  const auto ports = rig.facade_->effectPorts();
  EXPECT_EQ(ports.mainQueue, rig.runtime_->mainQueue());
  EXPECT_EQ(ports.delegate(), nullptr);
  auto host = std::make_shared<SilentDelegate>();
  rig.facade_->setDelegate(host);
  EXPECT_EQ(ports.delegate(), host) << "a delegate set after the ports were made is seen";
  // Dropping the host's only strong reference makes delegate() return null, so the ports do not
  // keep it alive.
  host.reset();
  EXPECT_EQ(ports.delegate(), nullptr) << "the host let it go";
}

TEST(FacadeEffectPorts, NavigationPopsTheHostsNavigationControllerToItsFirstScreen) {
  struct Case {
    std::string name;
    int depth;  // 0: the root screen sits in no navigation controller
    std::size_t left;
  };
  // With depth 0 there is no navigation controller: popToRoot must still be callable, and the size
  // checks are skipped.
  const std::vector<Case> cases = {{"three screens", 3, 1}, {"one screen", 1, 1}, {"none", 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FacadeRig rig;
    const auto navigation = c.depth > 0 ? stackOf(rig, c.depth) : nullptr;
    const auto ports = rig.facade_->effectPorts();
    ASSERT_NE(ports.navigation, nullptr);
    ports.navigation->popToRoot(false);
    rig.drain();
    if (navigation) {
      EXPECT_EQ(navigation->viewControllers().size(), c.left);
      // Whatever remains, the first screen is the facade's own root screen.
      EXPECT_EQ(navigation->viewControllers().front(), rig.facade_->viewController());
    }
  }
}

TEST(FacadeEffectPorts, NavigationDoesNothingOnceTheFacadeIsGone) {
  core::EffectPorts ports;
  std::shared_ptr<ui::NavigationController> navigation;
  {
    FacadeRig rig;
    navigation = stackOf(rig, 2);
    // The ports outlive the rig, and the rig's destructor ends the facade.
    ports = rig.facade_->effectPorts();
  }
  ports.navigation->popToRoot(false);
  // Both screens are still there, because popToRoot has no effect once the facade is gone.
  EXPECT_EQ(navigation->viewControllers().size(), 2U);
}

TEST(FacadeEffectPorts, TheAnnouncerPostsOneToolkitAnnouncement) {
  FacadeRig rig;
  ui::Accessibility::reset();
  rig.facade_->effectPorts().announcer->announce("Message from Dr. Reyes");
  EXPECT_EQ(ui::Accessibility::announcements(), std::vector<std::string>{"Message from Dr. Reyes"});
  ui::Accessibility::reset();
}

TEST(FacadeEffectPorts, DeletingTheAccountPopsTheRootScreenToItsFirst) {
  FacadeRig rig;
  // A signed-in secure store, so that deleting the account has a session to call with.
  rig.preconfigure();
  const auto navigation = stackOf(rig, 3);
  const auto host = std::make_shared<SilentDelegate>();
  rig.facade_->setDelegate(host);
  // A 204 answer with no body is scripted for the deletion request.
  rig.session_->script(testing_net::httpAnswer(204));
  bool done = false;
  core::deleteAccount(rig.facade_->container(), rig.facade_->effectPorts(),
                      [&done] { done = true; });
  rig.drain();
  EXPECT_TRUE(done);
  EXPECT_EQ(navigation->viewControllers().size(), 1U);
  // The host's delegate heard exactly one logout.
  EXPECT_EQ(host->loggedOut, 1);
}

}  // namespace effect_ports_test
}  // namespace halvoran::testing_facade
