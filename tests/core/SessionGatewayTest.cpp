#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/di/DI.h"
#include "core/images/HalvoranImageCache.h"
#include "core/session/RealtimeConnection.h"
#include "core/session/SessionGateway.h"
#include "core/state/MainStore.h"
#include "core/state/app/AppAction.h"
#include "core/storage/ArchiverStore.h"
#include "core/storage/DataCache.h"
#include "core/storage/SecStore.h"
#include "net/ApiService.h"
#include "net/HalvoranJWT.h"
#include "net/SDKCredential.h"
#include "platform/dispatch/Runtime.h"
#include "support/Layers.h"
#include "support/core/TemporaryDirectory.h"
#include "support/net/FakeURLSession.h"
#include "support/net/TokenFixtures.h"
#include "support/state/StateFixtures.h"

namespace halvoran::testing_core {
namespace {

using testing_net::httpAnswer;
using Strings = std::vector<std::string>;
using Bytes = std::vector<std::uint8_t>;

// Records what the session asks of the socket.
class FakeRealtime final : public RealtimeConnection {
 public:
  void connect(platform::Date, const std::string& url) override {
    calls.push_back("connect " + url);
  }
  void disconnect(int code) override { calls.push_back("disconnect " + std::to_string(code)); }
  bool publishTyping(const std::string&, const std::string&) override { return false; }
  Strings calls;
};

// A gateway over fakes on one manual runtime, signed in to "https://api.example.test/".
struct GatewayRig {
  // `subscribe`: the gateway follows the store from the start.
  explicit GatewayRig(bool subscribe = true) {
    auto service = std::make_shared<net::ApiService>(std::make_shared<net::NetworkApiGateway>(
        session_, runtime_->scheduler(), runtime_->globalQueue()));
    secStore_->setJwt(std::make_shared<const HalvoranJWT>(
        testing_net::tokenWithRoot("https://api.example.test/")));
    secStore_->setCredential(std::make_shared<const SDKCredential>(
        SDKCredential{testing_net::fixtureSharedSecret(), testing_net::signerCertificate()}));
    container_ = std::make_unique<DI>(
        std::vector<DI::Registration>{
            DI::service(DI::Name::mainStore, [s = store_](const auto&) { return s; }),
            DI::service(DI::Name::apiService, [service](const auto&) { return service; }),
            DI::service(DI::Name::dateProvider,
                        [](const auto& c) { return c.runtime->dateProvider(); }),
            DI::service(DI::Name::imageCache, [i = images_](const auto&) { return i; }),
            DI::service(DI::Name::pdfCache, [d = documents_](const auto&) { return d; }),
            DI::service(kRealtimeConnection, [r = realtime_](const auto&) { return r; }),
            DI::service(DI::Name::secStore, [s = secStore_](const auto&) { return s; }),
        },
        DI::Context{runtime_, archive_});
    if (subscribe) gateway_->observeState(*container_, EffectPorts{});
  }

  // A state whose access and activity are new versions with these values.
  App::State stateWith(App::Access access, App::AppActiveState active) const {
    auto state = test_support::signedIn(test_support::makePatient(101));
    state.access = Version<App::Access>(access);
    state.appActiveState = Version<App::AppActiveState>(active);
    return state;
  }
  std::vector<std::string> requests() const {
    Strings out;
    for (const auto& r : session_->requests()) {
      out.push_back(r.httpMethod + " " +
                    r.url.substr(std::string("https://api.example.test/").size()));
    }
    return out;
  }
  std::optional<Bytes> saved() const { return archive_->data(SessionGateway::kDeviceTokenKey); }

  std::shared_ptr<platform::Runtime> runtime_ = platform::Runtime::makeManual();
  std::shared_ptr<testing_net::FakeURLSession> session_ =
      std::make_shared<testing_net::FakeURLSession>(runtime_);
  std::shared_ptr<AppStore> store_ = std::make_shared<AppStore>(
      makeMainReducers(runtime_->dateProvider()), App::State::initial(*runtime_->dateProvider()),
      "halvoran.state.sync", std::vector<MiddlewarePtr>{}, false, runtime_);
  test_support::TemporaryDirectory folder_;
  std::shared_ptr<ArchiverStore> archive_ = std::make_shared<ArchiverStore>(folder_.path() / "a");
  std::shared_ptr<HalvoranImageCache> images_ = std::make_shared<HalvoranImageCache>(
      std::make_shared<ImageCache>("main", folder_.path() / "main"),
      std::make_shared<ImageCache>("non-phi-cache", folder_.path() / "non-phi"));
  std::shared_ptr<DataCache> documents_ = std::make_shared<DataCache>();
  std::shared_ptr<FakeRealtime> realtime_ = std::make_shared<FakeRealtime>();
  std::shared_ptr<SecStore> secStore_ = std::make_shared<SecStore>();
  std::unique_ptr<DI> container_;
  std::shared_ptr<SessionGateway> gateway_ = std::make_shared<SessionGateway>(runtime_, archive_);
};

struct SocketCase {
  App::Access access;
  App::AppActiveState active;
  Strings socket;    // what the socket is asked, once the access version alone is new
  Strings requests;  // what the service is sent
  bool purged;       // the main image cache and the document cache are emptied
  bool signedOut;    // the secure store ends empty and the saved device token is gone
};

// Access × activity: connected only while signed in and active; log-out closes, deregisters the
// saved device token, ends the session on the service, and only then empties the secure store.
TEST(SessionGatewayTest, TheSocketFollowsAccessAndActivity) {
  using A = App::Access;
  using S = App::AppActiveState;
  const Strings close = {"disconnect 1000"};
  const Strings end = {"DELETE sdk/v2/devices/ios/%3C07%3E", "DELETE sdk/v2/sessions"};
  // The log-out closes, the state of the store that follows it (the deregistration's, with access
  // and activity new to the gateway) twice more, and the reset's (with new access; the
  // application's activity stays as it was) once more.
  const Strings closeFourTimes(4, "disconnect 1000");
  const std::vector<SocketCase> cases = {
      {A::authenticated, S::active, {"connect wss://ws.example.test/cable"}, {}, false, false},
      {A::authenticated, S::inactive, close, {}, true, false},
      {A::unauthenticated, S::active, close, {}, true, false},
      {A::unauthenticated, S::inactive, close, {}, true, false},
      {A::loggedOut, S::active, closeFourTimes, end, true, true},
      {A::loggedOut, S::inactive, closeFourTimes, end, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(name(c.access)) + "/" + std::string(name(c.active)));
    GatewayRig t;
    auto state = t.stateWith(App::Access::unauthenticated, c.active);
    t.gateway_->handle(state);
    t.runtime_->runUntilIdle();
    t.realtime_->calls.clear();
    t.images_->cache()->store({1}, "k");
    t.images_->nonPHICache()->store({2}, "k");
    t.documents_->setData({3}, "https://doc.example/1");
    t.archive_->setData(Bytes{7}, SessionGateway::kDeviceTokenKey);
    // A failed deregistration and end of session log out all the same.
    t.session_->script(httpAnswer(500));
    t.session_->script(httpAnswer(500));
    state.access = Version<App::Access>(c.access);
    t.gateway_->handle(state);
    EXPECT_EQ(t.secStore_->jwt() == nullptr, false) << "the session token outlives the request";
    // A read between the memory purge and the disk purge finds the file still there.
    t.images_->cache()->image("k");
    t.runtime_->runUntilIdle();
    const auto files = [](const std::filesystem::path& dir) {
      std::error_code ignored;
      return std::filesystem::exists(dir, ignored) && !std::filesystem::is_empty(dir, ignored);
    };
    EXPECT_EQ(files(t.images_->cache()->directory()), !c.purged);
    EXPECT_TRUE(files(t.images_->nonPHICache()->directory()));
    EXPECT_EQ(t.realtime_->calls, c.socket);
    EXPECT_EQ(t.requests(), c.requests);
    EXPECT_EQ(t.images_->cache()->image("k") == nullptr, c.purged);
    EXPECT_NE(t.images_->nonPHICache()->image("k"), nullptr);
    EXPECT_EQ(t.documents_->data("https://doc.example/1") == nullptr, c.purged);
    EXPECT_EQ(!t.secStore_->jwt() && !t.secStore_->credential(), c.signedOut);
    EXPECT_EQ(!t.saved(), c.signedOut);
    if (c.signedOut) {
      EXPECT_EQ(t.store_->state()->access.value(), App::Access::unauthenticated);
    }
  }
}

// The state current when the gateway subscribes gets no reaction, even a log-out; the next version
// of access does (the first state handled also brings an activity version new to the gateway, so
// the log-out may run twice).
TEST(SessionGatewayTest, TheStateAtSubscriptionIsLeftAlone) {
  GatewayRig t(false);
  t.store_->dispatch(App::Action::logOut());
  t.runtime_->runUntilIdle();
  ASSERT_EQ(t.store_->state()->access.value(), App::Access::loggedOut);
  t.gateway_->observeState(*t.container_, EffectPorts{});
  t.runtime_->runUntilIdle();
  EXPECT_TRUE(t.realtime_->calls.empty());
  EXPECT_TRUE(t.requests().empty());
  EXPECT_NE(t.secStore_->jwt(), nullptr);

  t.session_->script(httpAnswer(200));
  t.session_->script(httpAnswer(200));
  t.store_->dispatch(App::Action::userChangedSystemFont());
  t.runtime_->runUntilIdle();
  ASSERT_FALSE(t.requests().empty());
  EXPECT_EQ(t.requests().front(), "DELETE sdk/v2/sessions");
  EXPECT_EQ(t.secStore_->jwt(), nullptr);
}

// Saving and registering: only once signed in, only a token unlike the saved one; a token the
// service refused is forgotten so that handing it over again retries; unregistering deletes the
// saved copy and signs the deregistration with the session's token.
TEST(SessionGatewayTest, DeviceTokensAreSavedAndRegisteredOnce) {
  GatewayRig t;
  const Bytes a = {0xa1, 0xb2, 0xc3, 0xd4};
  const Bytes b = {0x01, 0x02};
  auto state = t.stateWith(App::Access::authenticated, App::AppActiveState::active);
  const auto handOver = [&](const Bytes& token, bool signedIn) {
    state.deviceTokenState = Version(App::DeviceTokenRegistration::register_(token));
    state.currentUser =
        Version<App::State::UserPtr>(signedIn ? test_support::makePatient(101) : nullptr);
    t.gateway_->handle(state);
    t.runtime_->runUntilIdle();
  };
  handOver(a, false);
  EXPECT_TRUE(t.requests().empty()) << "not before sign-in";
  EXPECT_FALSE(t.saved());
  t.session_->script(httpAnswer(200));
  handOver(a, true);
  handOver(a, true);
  EXPECT_EQ(t.requests(), Strings{"PUT sdk/v2/devices/ios/%3Ca1b2c3d4%3E"})
      << "the same token once";
  EXPECT_EQ(t.saved(), a);
  t.session_->script(httpAnswer(500));
  t.session_->script(httpAnswer(200));
  handOver(b, true);
  EXPECT_FALSE(t.saved()) << "a refused token is not kept";
  handOver(b, true);
  EXPECT_EQ(t.requests().size(), 3U) << "and is sent again";
  EXPECT_EQ(t.saved(), b);

  t.session_->script(httpAnswer(200));
  t.gateway_->unregisterDeviceToken(*t.container_);
  t.runtime_->runUntilIdle();
  EXPECT_FALSE(t.saved());
  EXPECT_EQ(t.requests().back(), "DELETE sdk/v2/devices/ios/%3C0102%3E");
  t.gateway_->unregisterDeviceToken(*t.container_);
  t.runtime_->runUntilIdle();
  EXPECT_EQ(t.requests().size(), 4U) << "nothing saved, nothing sent";
}

}  // namespace
}  // namespace halvoran::testing_core
