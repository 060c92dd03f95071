/*
 * Builds a test fixture that connects the main store to a realtime monitor whose socket talks to a
 * local TLS peer. The constructor creates a test PKI under the temporary root, copies its CA into
 * the bundle the session delegate reads, starts the peer, builds the monitor over that transport,
 * and registers the store and monitor in a container given to the theme configuration. It then
 * grants access and drains the runtime. The helpers pump the runtime until a state flag or a retry
 * count is reached.
 */
#include "LiveSocketFixture.h"

#include <filesystem>
#include <optional>

#include "core/session/RealtimeConnection.h"
#include "core/state/app/AppAction.h"
#include "realtime/BeastWebSocketTransport.h"
#include "realtime/LiveMonitor.h"
#include "support/net/TlsPeer.h"
#include "support/state/StateFixtures.h"
#include "uikit/theme/ThemeConfiguration.h"

namespace halvoran::shell::socket_testing {

namespace fs = std::filesystem;

LiveSocketFixture::LiveSocketFixture() {
  fs::create_directories(root.path() / "pki");
  fs::create_directories(root.path() / "bundle");
  testing_net::makeTestPki(root.path() / "pki");
  // The bundle holds only this CA, under the name root.der; the peer's certificate comes from the
  // same PKI directory.
  fs::copy_file(root.path() / "pki" / "ca.der", root.path() / "bundle" / "root.der");
  net::PinningEnvironment environment;
  // The handler is told the host is not a staging host and that there is no documents directory.
  environment.isStagingHost = [] { return false; };
  environment.documentsDirectory = [] { return std::optional<fs::path>(); };
  handler.setEnvironment(std::move(environment));
  // The peer is started before the monitor because the credential closure captures its URL.
  peer = startPeer();
  auto transport = std::make_shared<realtime::BeastWebSocketTransport>(
      std::make_shared<net::SessionDelegate>(net::ResourceBundle{root.path() / "bundle"}, handler),
      runtime()->makeSerialQueue("com.halvoran.webSocketMonitor.test"));
  monitor = realtime::makeWebSocketMonitor(
      runtime(), realtime::storeLink(store),
      std::make_shared<test_support::RecordingEffects>(journal), std::move(transport),
      [url = peer->url()](platform::Date) {
        // Ignores the date: every call yields the same token, agent and peer URL.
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
  store->dispatch(App::Action::accessGranted(test_support::makePatient(1)));
  // Draining here lets the monitor react to the signed-in state before a test body runs.
  runtime()->runUntilIdle();
}

LiveSocketFixture::~LiveSocketFixture() {
  // Closes with code 1000 and drains the queues while the container is still installed, and only
  // then detaches it.
  monitor->disconnect(1000);
  runtime()->runUntilIdle();
  uikit::ThemeConfiguration::useContainer(nullptr);
}

bool LiveSocketFixture::authenticated(bool value) {
  return test_support::pumpUntil(
      pump, [&] { return store->state()->webSocketAuthenticated.value() == value; });
}

std::unique_ptr<test_support::WsPeer> LiveSocketFixture::startPeer(int port) const {
  return std::make_unique<test_support::WsPeer>(root.path() / "pki" / "server.pem",
                                                root.path() / "pki" / "server.key", port);
}

bool pumpUntilRetries(LiveSocketFixture& fixture, int retries) {
  return test_support::pumpUntil(
      fixture.pump, [&] { return fixture.store->state()->webSocketRetries.value() >= retries; });
}

}  // namespace halvoran::shell::socket_testing
