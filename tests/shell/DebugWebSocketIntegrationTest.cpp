// Integration: the debug screen's "Simulate WebSocket Error" against the real monitor and
// transport, over TLS to a python3-websockets peer on 127.0.0.1 whose test CA is pinned.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "LiveSocketFixture.h"
#include "core/di/DI.h"
#include "core/state/MainStore.h"
#include "core/state/app/AppAction.h"
#include "realtime/WebSocketMonitor.h"
#include "shell/debug/DebugViewController.h"
#include "support/core/CapturedLog.h"
#include "support/realtime/RecordingEffects.h"
#include "support/realtime/WsPeer.h"
#include "support/state/StateFixtures.h"
#include "support/ui/ControllerDriver.h"
#include "support/ui/RecordingHud.h"
#include "support/ui/UiDriver.h"

namespace halvoran::shell {
namespace debug_web_socket_integration_test {

using namespace std::chrono_literals;
using namespace halvoran::test_support;

// The main store and the live monitor over a WebSocket peer (see the fixture).
struct DebugWebSocketIntegration : socket_testing::LiveSocketFixture {};

// The press ends the socket with the abnormal-closure code 1006, which no close frame may carry:
// the peer sees a normal closure (1000, never the protocol error 1002). The disconnect is reduced,
// and the usual back-off opens a new socket (the first retry is at once, so no time passes: a jump
// of the clock would find the new socket silent and close it). A second press before that finds no
// socket and only says so.
TEST_F(DebugWebSocketIntegration, SimulatedErrorEndsTheSocketAndTheChannelReconnects) {
  monitor->connect(runtime()->dateProvider()->now(), peer->url());
  ASSERT_TRUE(peer->take("open", pump));
  ASSERT_TRUE(authenticated(true));
  std::vector<std::pair<bool, int>> seen;  // (authenticated, retries) of every published state
  auto watching = store->publisher().sink([&](const AppStore::StatePtr& state) {
    seen.emplace_back(state->webSocketAuthenticated.value(), state->webSocketRetries.value());
  });
  auto screen = std::make_shared<DebugViewController>();
  const auto window = ui::test_support::makeKeyWindow(screen);
  CapturedLog log(HalvoranLogLevel::info);

  ASSERT_TRUE(ui::test_support::tap(*screen->webSocketErrorButton()));
  ASSERT_TRUE(ui::test_support::tap(*screen->webSocketErrorButton()));
  const auto messages = log.messages();
  EXPECT_EQ(std::count_if(messages.begin(), messages.end(),
                          [](const std::string& m) {
                            return m.find("WebSocketMonitor already disconnected.") !=
                                   std::string::npos;
                          }),
            1);
  EXPECT_EQ(std::count_if(messages.begin(), messages.end(),
                          [](const std::string& m) {
                            return m.find("disconnecting with close code: 1006") !=
                                   std::string::npos;
                          }),
            1);

  const auto closed = peer->take("closed", pump);
  ASSERT_TRUE(closed);
  EXPECT_EQ(closed->at("code").as_int64(), 1000);
  ASSERT_TRUE(pumpUntil(pump, [&] {
    return std::find(seen.begin(), seen.end(), std::pair{false, 1}) != seen.end();
  }));
  ASSERT_TRUE(peer->take("open", pump));
  ASSERT_TRUE(authenticated(true));
  EXPECT_FALSE(peer->take("closed", pump, 100ms));
}

}  // namespace debug_web_socket_integration_test
}  // namespace halvoran::shell
