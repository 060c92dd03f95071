// Integration: the connection status strip over the live monitor and the real store, while a
// python3-websockets peer on 127.0.0.1 goes away and comes back.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include "LiveSocketFixture.h"
#include "platform/ui/app/Accessibility.h"
#include "platform/ui/view/Window.h"
#include "shell/status/GlobalStatusViewController.h"
#include "support/ui/ControllerDriver.h"

namespace halvoran::shell {
namespace status_strip_integration_test {

using namespace std::chrono_literals;

struct StatusStripIntegration : socket_testing::LiveSocketFixture {};

TEST_F(StatusStripIntegration, ThePeerGoingAwayShowsTheCountdownAndItsReturnSaysOnline) {
  monitor->connect(runtime()->dateProvider()->now(), peer->url());
  ASSERT_TRUE(peer->take("open", pump));
  ASSERT_TRUE(authenticated(true));
  const auto parent = std::make_shared<ui::ViewController>();
  const auto window = ui::test_support::makeKeyWindow(parent);
  const auto strip =
      std::make_shared<GlobalStatusViewController>(GlobalStatusViewController::schedulerTimers());
  parent->addChild(strip);
  parent->view()->addSubview(strip->view());
  strip->didMove(parent);
  pump();
  EXPECT_NE(strip->top()->constant(), 0);

  // Without the peer the immediate reconnect fails too, and the second retry shows the strip.
  const int port = peer->port();
  peer.reset();
  ASSERT_TRUE(socket_testing::pumpUntilRetries(*this, 2));
  pump();
  EXPECT_EQ(strip->top()->constant(), 0);
  EXPECT_EQ(strip->label()->text(), "Reconnecting in 3 seconds.");
  runtime()->advance(1s);
  pump();
  EXPECT_EQ(strip->label()->text(), "Reconnecting in 2 seconds.");

  ui::Accessibility::reset();
  peer = startPeer(port);
  for (int second = 0; second < 30 && !store->state()->webSocketAuthenticated.value(); ++second) {
    runtime()->advance(1s);
    pump();
    peer->take("open", pump, 50ms);
  }
  ASSERT_TRUE(authenticated(true));
  pump();
  EXPECT_NE(strip->top()->constant(), 0);
  const auto said = ui::Accessibility::announcements();
  EXPECT_EQ(std::count(said.begin(), said.end(), "Online"), 1);
}

}  // namespace status_strip_integration_test
}  // namespace halvoran::shell
