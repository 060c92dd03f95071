// The facade's push entry points over a container of fakes.
#include <gtest/gtest.h>
#include <halvoran/Halvoran.h>

#include <memory>
#include <string>
#include <vector>

#include "core/di/DI.h"
#include "core/session/SessionGateway.h"
#include "core/state/MainStore.h"
#include "core/state/app/AppAction.h"
#include "core/storage/ArchiverStore.h"
#include "core/storage/SecStore.h"
#include "facade/Facade.h"
#include "net/ApiService.h"
#include "net/HalvoranJWT.h"
#include "net/SDKCredential.h"
#include "platform/dispatch/Runtime.h"
#include "realtime/RemoteNotificationHandler.h"
#include "support/Layers.h"
#include "support/core/TemporaryDirectory.h"
#include "support/net/FakeURLSession.h"
#include "support/net/TokenFixtures.h"
#include "support/state/StateFixtures.h"

namespace halvoran::test_support {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A facade, the main store, the session gateway and the REST client over a scripted session, on
// one manual runtime; the secure store holds a session for "https://api.example.test/".
struct PushRig {
  // The token and the credential are put into the secure store before the container and the facade
  // are built.
  PushRig() {
    auto service = std::make_shared<net::ApiService>(std::make_shared<net::NetworkApiGateway>(
        session, runtime->scheduler(), runtime->globalQueue()));
    secStore->setJwt(std::make_shared<const HalvoranJWT>(
        testing_net::tokenWithRoot("https://api.example.test/")));
    secStore->setCredential(std::make_shared<const SDKCredential>(
        SDKCredential{testing_net::fixtureSharedSecret(), testing_net::signerCertificate()}));
    // The date provider is resolved from the runtime that the container's context carries.
    container = std::make_unique<DI>(
        std::vector<DI::Registration>{
            DI::service(core::kSessionGateway, [this](const auto&) { return gateway; }),
            DI::service(DI::Name::mainStore, [s = store](const auto&) { return s; }),
            DI::service(DI::Name::apiService, [service](const auto&) { return service; }),
            DI::service(DI::Name::dateProvider,
                        [](const auto& c) { return c.runtime->dateProvider(); }),
            DI::service(DI::Name::secStore, [s = secStore](const auto&) { return s; }),
        },
        DI::Context{runtime, archive});
    facade = std::make_shared<Facade>(*container, runtime->mainQueue());
    // Work the facade queues when it is created finishes before any test starts.
    runtime->runUntilIdle();
  }
  // Ends the facade before the members are destroyed in reverse order of declaration.
  ~PushRig() { facade->end(); }

  // Each request becomes "METHOD url", so tests can match on a prefix.
  std::vector<std::string> requests() const {
    std::vector<std::string> out;
    for (const auto& r : session->requests()) out.push_back(r.httpMethod + " " + r.url);
    return out;
  }

  // Declaration order matters: runtime, directory and archive come before the members that are
  // initialised from them.
  std::shared_ptr<platform::Runtime> runtime = platform::Runtime::makeManual();
  TemporaryDirectory directory;
  std::shared_ptr<ArchiverStore> archive = std::make_shared<ArchiverStore>(directory.path());
  std::shared_ptr<testing_net::FakeURLSession> session =
      std::make_shared<testing_net::FakeURLSession>(runtime);
  std::shared_ptr<AppStore> store = std::make_shared<AppStore>(
      makeMainReducers(runtime->dateProvider()), App::State::initial(*runtime->dateProvider()),
      "halvoran.state.sync", std::vector<MiddlewarePtr>{}, false, runtime);
  std::shared_ptr<SecStore> secStore = std::make_shared<SecStore>();
  std::shared_ptr<SessionGateway> gateway = std::make_shared<SessionGateway>(runtime, archive);
  std::unique_ptr<DI> container;
  std::shared_ptr<Facade> facade;
};

TEST(PushEntryTest, DeviceTokenIsRegisteredOnceSignedInAndDeregisteredOnRequest) {
  PushRig rig;
  // The gateway observes the state with empty ports.
  rig.gateway->observeState(*rig.container, EffectPorts{});
  rig.facade->registerForRemoteNotifications(Bytes{0xa1, 0xb2});
  rig.runtime->runUntilIdle();
  // The token is held in the state as a registration, but no request is sent until a patient signs
  // in.
  ASSERT_TRUE(rig.store->state()->deviceTokenState.value().isRegister());
  EXPECT_EQ(rig.store->state()->deviceTokenState.value().token(), (Bytes{0xa1, 0xb2}));
  EXPECT_TRUE(rig.requests().empty()) << "no patient signed in yet";

  // A 200 answer is scripted for the PUT that signing in triggers.
  rig.session->script(testing_net::httpAnswer(200));
  rig.store->dispatch(App::Action::accessGranted(makePatient(1)));
  rig.runtime->runUntilIdle();
  ASSERT_EQ(rig.requests().size(), 1U);
  EXPECT_TRUE(rig.requests()[0].starts_with("PUT https://api.example.test/sdk/v2/devices/ios/"));
  // Once registered, the token is archived under the gateway's key.
  EXPECT_EQ(rig.archive->data(SessionGateway::kDeviceTokenKey), (Bytes{0xa1, 0xb2}));

  rig.session->script(testing_net::httpAnswer(200));
  rig.facade->unregisterForRemoteNotifications();
  rig.runtime->runUntilIdle();
  ASSERT_EQ(rig.requests().size(), 2U);
  EXPECT_TRUE(rig.requests()[1].starts_with("DELETE https://api.example.test/sdk/v2/devices/ios/"));
  // After deregistration the archive no longer holds the token.
  EXPECT_FALSE(rig.archive->data(SessionGateway::kDeviceTokenKey));
}

// The handler exists from the first entry call on: launch options handed over earlier are routed
// then, and opened notifications wait in the state while the host's token is not valid.
TEST(PushEntryTest, HandlerStartsAtTheFirstCallAndWaitsForAValidToken) {
  PushRig rig;
  const auto userInfo = R"({"data":{"event":"message:new","stream_id":"s1"}})";
  rig.store->dispatch(App::Action::configureLaunchOptions(App::LaunchOptions{
      {platform::UIApplicationLaunchOptionsRemoteNotificationKey, std::string(userInfo)}}));
  rig.runtime->runUntilIdle();
  // Nothing is pending yet: the launch options have been handed over, but no handler exists to
  // route them.
  EXPECT_FALSE(rig.store->state()->pendingMessageNotification.value());

  // The first call creates the handler, and later calls return the same one.
  const auto handler = rig.facade->pushHandler();
  EXPECT_EQ(handler, rig.facade->pushHandler()) << "one handler";
  // Returns true because no stream is open, and records the opened notification as pending.
  EXPECT_TRUE(handler->shouldPresentNotification(std::string_view(userInfo)))
      << "no stream is open";
  rig.runtime->runUntilIdle();
  ASSERT_TRUE(rig.store->state()->pendingMessageNotification.value());
  EXPECT_EQ(rig.store->state()->pendingMessageNotification.value()->streamId, "s1");

  // A labs event is accepted, while a message:added event and an empty payload are not.
  EXPECT_TRUE(handler->didReceiveNotification(std::string("s"), std::string("labs:new")));
  EXPECT_FALSE(handler->didReceiveNotification(std::string("s"), std::string("message:added")));
  EXPECT_FALSE(handler->didReceiveNotification(std::string_view("{}")));
  rig.runtime->runUntilIdle();
  ASSERT_TRUE(rig.store->state()->pendingLabsNotification.value());
  EXPECT_EQ(rig.store->state()->pendingLabsNotification.value()->streamId, "s");
  // The labs notification waits in the state, but navigateToLabs stays unset because the token
  // state is not valid.
  EXPECT_FALSE(rig.store->state()->navigateToLabs.value()) << "the token is not valid yet";
}

// The public entry point answers at once and leaves the host's completion handler to the host.
TEST(PushEntryTest, OpeningEntryNeverCallsTheCompletionHandler) {
  // The response is filled in by hand with a labs payload.
  platform::UNNotificationResponse response;
  response.notification.request.content.userInfo = R"({"data":{"event":"labs:new"}})";
  int completions = 0;
  // Only the default action identifier makes the call return true; the custom reply action returns
  // false.
  for (const char* action : {"reply", platform::UNNotificationDefaultActionIdentifier}) {
    response.actionIdentifier = action;
    EXPECT_EQ(Halvoran::singleton().didReceiveNotification(platform::UNUserNotificationCenter{},
                                                           response, [&] { ++completions; }),
              action == std::string(platform::UNNotificationDefaultActionIdentifier));
  }
  // The completion handler is never called for either action.
  EXPECT_EQ(completions, 0);
}

}  // namespace
}  // namespace halvoran::test_support
