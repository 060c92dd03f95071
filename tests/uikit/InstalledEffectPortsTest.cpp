#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/dispatch/Runtime.h"
#include "support/Layers.h"
#include "uikit/helpers/InstalledEffectPorts.h"
#include "uikit/helpers/InstalledHud.h"

namespace halvoran::uikit {
namespace installed_ports_test {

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
  EXPECT_EQ(installedEffectPorts().hud, fake) << "one fake HUD serves the effects too";
  EXPECT_EQ(installedEffectPorts().mainQueue, runtime->mainQueue());
  installHud(nullptr);
  EXPECT_EQ(installedEffectPorts().hud, nullptr);
  installHud(previousHud);
  const auto replaced = installEffectPorts(before);
  EXPECT_EQ(replaced.mainQueue, runtime->mainQueue()) << "the previous ports are returned";
  EXPECT_EQ(installedEffectPorts().mainQueue, before.mainQueue);
}

}  // namespace installed_ports_test
}  // namespace halvoran::uikit
