/*
 * Checks that installedEffectPorts reports the port set last given to installEffectPorts, together
 * with whatever HUD installHud last stored. It also checks that installEffectPorts hands back the
 * set it replaced. Both tests change process-wide state, so each saves the previous ports and HUD
 * and reinstalls them before it returns.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/dispatch/Runtime.h"
#include "support/Layers.h"
#include "uikit/helpers/InstalledEffectPorts.h"
#include "uikit/helpers/InstalledHud.h"

namespace halvoran::uikit {
namespace installed_ports_test {

// Every override does nothing; the tests only need a distinct HUD object whose pointer they can
// compare.
class SilentHud final : public core::Hud {
 public:
  void showThemed(bool) override {}
  void showSucceedThemed(const std::string&, bool, double) override {}
  void showFailedThemed(const std::string&, bool, double) override {}
  void showIconThemed(const std::string&, core::HudIcon, bool, double) override {}
  void dismissThemed() override {}
};

TEST(InstalledEffectPorts, TheHudIsWhateverIsInstalledAtTheCall) {
  const auto runtime = platform::Runtime::makeManual();
  core::EffectPorts ports;
  ports.mainQueue = runtime->mainQueue();
  const auto before = installEffectPorts(ports);
  const auto fake = std::make_shared<SilentHud>();
  const auto previousHud = installHud(fake);
  // ports.hud was never set, so a match here shows the HUD is read from installHud at the call
  // rather than taken from the installed set.
  EXPECT_EQ(installedEffectPorts().hud, fake) << "one fake HUD serves the effects too";
  EXPECT_EQ(installedEffectPorts().mainQueue, runtime->mainQueue());
  installHud(nullptr);
  EXPECT_EQ(installedEffectPorts().hud, nullptr);
  installHud(previousHud);
  // Returns the set installed above, whose mainQueue belongs to the manual runtime, and puts the
  // saved set back.
  const auto replaced = installEffectPorts(before);
  EXPECT_EQ(replaced.mainQueue, runtime->mainQueue()) << "the previous ports are returned";
  EXPECT_EQ(installedEffectPorts().mainQueue, before.mainQueue);
}

// Installing and reading from several threads at once: every reader sees one of the installed
// sets whole, and the HUD of the moment.
TEST(InstalledEffectPorts, ThreadsInstallAndReadAtOnce) {
  const auto runtime = platform::Runtime::makeManual();
  const auto fake = std::make_shared<SilentHud>();
  const auto previousHud = installHud(fake);
  core::EffectPorts ports;
  ports.mainQueue = runtime->mainQueue();
  const auto before = installEffectPorts(ports);
  std::atomic<int> torn{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 500; ++i) {
        core::EffectPorts mine;
        mine.mainQueue = runtime->mainQueue();
        // Alternating the flag makes concurrent installs differ, although the read below checks
        // only mainQueue and hud.
        mine.animated = (t + i) % 2 == 0;
        installEffectPorts(mine);
        const auto seen = installedEffectPorts();
        // Every thread installs the same mainQueue and none of them touches the HUD, so any other
        // value counts as a mixed read.
        if (seen.mainQueue != runtime->mainQueue() || seen.hud != fake) ++torn;
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(torn.load(), 0);
  installEffectPorts(before);
  installHud(previousHud);
}

}  // namespace installed_ports_test
}  // namespace halvoran::uikit
