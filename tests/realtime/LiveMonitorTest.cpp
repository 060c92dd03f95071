/*
 * Two tests cover how the realtime layer is wired into the dependency container. The first checks
 * that a single live monitor registration answers both the monitor's own key and the core
 * RealtimeConnection key, by comparing the resolved pointers. The second drives ContainerEffects
 * with a ports factory whose announcer appears only after a flag is set, to show the ports are
 * looked up at each use rather than captured once.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/di/DI.h"
#include "core/effects/EffectPorts.h"
#include "core/session/RealtimeConnection.h"
#include "core/state/MainStore.h"
#include "core/state/app/AppAction.h"
#include "core/storage/SecStore.h"
#include "net/ApiService.h"
#include "net/HalvoranJWT.h"
#include "net/SDKCredential.h"
#include "platform/dispatch/Runtime.h"
#include "realtime/LiveMonitor.h"
#include "support/Layers.h"
#include "support/model/Fixtures.h"
#include "support/net/FakeURLSession.h"
#include "support/net/TokenFixtures.h"
#include "support/state/StateFixtures.h"

namespace halvoran::test_support {
namespace {

// The process's monitor sits in one slot and answers both to its own key and to the session
// gateway's interface, so connecting the session reaches the real socket.
TEST(LiveMonitorTest, OneMonitorAnswersToBothKeys) {
  const auto runtime = platform::Runtime::makeManual();
  const auto store = makeMainStore(runtime).store;
  // The monitor registration is given nullptr, and only the main store is registered beside it.
  const DI container({DI::service(DI::Name::mainStore, [store](const auto&) { return store; }),
                      realtime::liveWebSocketMonitorRegistration(nullptr)},
                     DI::Context{runtime, nullptr});
  const auto& monitor = container.resolve(realtime::webSocketMonitorKey);
  ASSERT_NE(monitor, nullptr);
  // The upcast of the monitor must equal the pointer resolved for the core key, which proves both
  // keys reach one object rather than two monitors.
  EXPECT_EQ(container.resolve(core::kRealtimeConnection).get(),
            static_cast<core::RealtimeConnection*>(monitor.get()));
  EXPECT_FALSE(monitor->isConnected());
}

// Records each announced text so the test can check what a fetched message read out.
class RecordingAnnouncer final : public AccessibilityAnnouncer {
 public:
  void announce(const std::string& text) override { heard.push_back(text); }
  std::vector<std::string> heard;
};

// The reloads that socket events start reach the ports the facade installs, looked up at each
// use: a message fetched before they are installed is not read out, one fetched after is.
TEST(LiveMonitorTest, TheEffectsTakeThePortsInstalledAtTheirUse) {
  const auto runtime = platform::Runtime::makeManual();
  const auto store = makeMainStore(runtime).store;
  store->dispatch(App::Action::accessGranted(makePatient(1)));
  const auto session = std::make_shared<testing_net::FakeURLSession>(runtime);
  const auto service = std::make_shared<net::ApiService>(std::make_shared<net::NetworkApiGateway>(
      session, runtime->scheduler(), runtime->globalQueue()));
  const auto secStore = std::make_shared<SecStore>();
  // The fetch goes through ApiService, so the SecStore is given a token and a signing credential
  // from the token fixtures.
  secStore->setJwt(
      std::make_shared<const HalvoranJWT>(testing_net::tokenWithRoot("https://api.example.test/")));
  secStore->setCredential(std::make_shared<const SDKCredential>(
      SDKCredential{testing_net::fixtureSharedSecret(), testing_net::signerCertificate()}));
  const DI container({DI::service(DI::Name::mainStore, [store](const auto&) { return store; }),
                      DI::service(DI::Name::apiService, [service](const auto&) { return service; }),
                      DI::service(DI::Name::secStore, [secStore](const auto&) { return secStore; }),
                      DI::service(DI::Name::dateProvider,
                                  [](const auto& c) { return c.runtime->dateProvider(); })},
                     DI::Context{runtime, nullptr});
  const auto announcer = std::make_shared<RecordingAnnouncer>();
  bool installed = false;
  // The second lambda builds fresh ports on every call and adds the announcer only while installed
  // is true. Flipping the flag between passes therefore shows whether ports are read at use.
  realtime::ContainerEffects effects([&]() -> const DI& { return container; },
                                     [&] {
                                       core::EffectPorts ports;
                                       if (installed) ports.announcer = announcer;
                                       return ports;
                                     },
                                     runtime->mainQueue(), nullptr);
  for (const bool install : {false, true}) {
    SCOPED_TRACE(install);
    installed = install;
    // Each pass scripts one 200 answer carrying the event fixture for its single fetch.
    session->script(testing_net::httpAnswer(200, std::string(fixtures::kEvent)));
    bool done = false;
    effects.fetchStreamEvent(install ? 42 : 41, [&done] { done = true; });
    runtime->runUntilIdle();
    ASSERT_TRUE(done);
    // The fixture event is read out as "Dr Who said Hello" only on the pass where the announcer
    // was installed.
    EXPECT_EQ(announcer->heard,
              install ? std::vector<std::string>{"Dr Who said Hello"} : std::vector<std::string>{});
    // Logging out and granting access again resets the session state before the next pass.
    store->dispatch(App::Action::loggedOut());
    store->dispatch(App::Action::accessGranted(makePatient(1)));
    runtime->runUntilIdle();
  }
}

}  // namespace
}  // namespace halvoran::test_support
