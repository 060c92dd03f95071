// Integration: the debug screen's "Simulate WebSocket Error" against the real monitor and
// transport, over TLS to a python3-websockets peer on 127.0.0.1 whose test CA is pinned.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/di/DI.h"
#include "core/session/RealtimeConnection.h"
#include "core/state/MainStore.h"
#include "core/state/app/AppAction.h"
#include "net/CertPinningHandler.h"
#include "realtime/BeastWebSocketTransport.h"
#include "realtime/LiveMonitor.h"
#include "realtime/WebSocketMonitor.h"
#include "shell/debug/DebugViewController.h"
#include "support/core/CapturedLog.h"
#include "support/core/TemporaryDirectory.h"
#include "support/net/TlsPeer.h"
#include "support/realtime/RecordingEffects.h"
#include "support/realtime/WsPeer.h"
#include "support/state/StateFixtures.h"
#include "support/ui/ControllerDriver.h"
#include "support/ui/RecordingHud.h"
#include "support/ui/UiDriver.h"
#include "uikit/theme/ThemeConfiguration.h"

namespace halvoran::shell {
namespace debug_web_socket_integration_test {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace halvoran::test_support;
using ui::test_support::UiEnvironment;

// The main store and the live monitor in the container the UI kit reads, on the UI's manual
// runtime; the monitor's socket is pinned to the test CA and signed with fixed credentials.
struct DebugWebSocketIntegration : ::testing::Test {
  DebugWebSocketIntegration() {
    fs::create_directories(root.path() / "pki");
    fs::create_directories(root.path() / "bundle");
    testing_net::makeTestPki(root.path() / "pki");
    fs::copy_file(root.path() / "pki" / "ca.der", root.path() / "bundle" / "root.der");
    net::PinningEnvironment environment;
    environment.isStagingHost = [] { return false; };
    environment.documentsDirectory = [] { return std::optional<fs::path>(); };
    handler.setEnvironment(std::move(environment));
    peer = std::make_unique<WsPeer>(root.path() / "pki" / "server.pem",
                                    root.path() / "pki" / "server.key");
    auto transport = std::make_shared<realtime::BeastWebSocketTransport>(
        std::make_shared<net::SessionDelegate>(net::ResourceBundle{root.path() / "bundle"},
                                               handler),
        runtime()->makeSerialQueue("com.halvoran.webSocketMonitor.test"));
    monitor = realtime::makeWebSocketMonitor(
        runtime(), realtime::storeLink(store), std::make_shared<RecordingEffects>(journal),
        std::move(transport), [url = peer->url()](platform::Date) {
          return std::optional<realtime::SocketCredentials>({"token", "agent", url});
        });
    monitor->observeState(store->publisher());
    container = std::make_unique<DI>(
        std::vector<DI::Registration>{
            DI::service(DI::Name::mainStore, [this](const DI::Context&) { return store; }),
            DI::service(realtime::webSocketMonitorKey, kRealtimeConnection,
                        [this](const DI::Context&) { return monitor; })},
        DI::Context{runtime(), nullptr});
    uikit::ThemeConfiguration::useContainer(container.get());
    store->dispatch(App::Action::accessGranted(makePatient(1)));
    runtime()->runUntilIdle();
  }
  ~DebugWebSocketIntegration() override {
    monitor->disconnect(1000);
    runtime()->runUntilIdle();
    uikit::ThemeConfiguration::useContainer(nullptr);
  }

  const std::shared_ptr<platform::Runtime>& runtime() const { return ui.runtime(); }
  bool authenticated(bool value) {
    return pumpUntil(pump, [&] { return store->state()->webSocketAuthenticated.value() == value; });
  }

  UiEnvironment ui;
  ui::test_support::InstalledRecordingHud hud;
  std::function<void()> pump = [this] { runtime()->runUntilIdle(); };
  TemporaryDirectory root;
  net::CertPinningHandler handler;
  std::unique_ptr<WsPeer> peer;
  std::shared_ptr<AppStore> store = makeMainStore(runtime()).store;
  std::shared_ptr<RealtimeJournal> journal = std::make_shared<RealtimeJournal>();
  std::shared_ptr<realtime::WebSocketMonitor> monitor;
  std::unique_ptr<DI> container;
};

// The press ends the socket without a status (the peer sees 1005, never the protocol error 1002),
// the disconnect is reduced, and the usual back-off opens a new socket. A second press before
// that finds no socket and only says so.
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
  EXPECT_EQ(closed->at("code").as_int64(), 1005);
  ASSERT_TRUE(pumpUntil(pump, [&] {
    return std::find(seen.begin(), seen.end(), std::pair{false, 1}) != seen.end();
  }));
  runtime()->advance(10s);
  ASSERT_TRUE(peer->take("open", pump));
  ASSERT_TRUE(authenticated(true));
  EXPECT_FALSE(peer->take("closed", pump, 100ms));
}

}  // namespace debug_web_socket_integration_test
}  // namespace halvoran::shell
