/*
 * Builds the dependency container for the debug screen tests from a SessionLook. It holds a main
 * store with every real reducer, starting from the described state, a secure store that holds a
 * session token when asked, and a recording socket when asked. The fixture installs the container
 * as the theme's source and clears the general pasteboard, both on construction and on
 * destruction, so neither leaks from one test into the next.
 */
#include "shell/DebugScreenFixture.h"

#include "core/state/conversation/EventStreamState.h"
#include "platform/ui/app/Pasteboard.h"
#include "support/net/TokenFixtures.h"
#include "support/state/StateFixtures.h"
#include "uikit/theme/ThemeConfiguration.h"

namespace halvoran::shell::debug_screen_support {
namespace debug_screen_fixture {

using namespace halvoran::test_support;
using halvoran::testing_net::tokenWithRoot;

App::State stateOf(const SessionLook& look) {
  // With no user id the state starts empty at the fixed clock's time. A stream or push token is
  // added independently of the user, so a stream can be open while signed out.
  App::State state =
      look.userId ? signedIn(makePatient(*look.userId)) : App::State(FixedClock().now());
  if (look.streamId) state.activeStream = EventStream::State(makeStream(*look.streamId, 1));
  if (look.push) {
    state.deviceTokenState = Version(App::DeviceTokenRegistration::register_(*look.push));
  }
  return state;
}

std::vector<DI::Registration> registrations(const SessionLook& look) {
  auto clock = std::make_shared<const FixedClock>();
  std::vector<DI::Registration> out{
      DI::service(DI::Name::mainStore,
                  [state = stateOf(look), clock](const DI::Context& c) {
                    return std::make_shared<AppStore>(
                        makeMainReducers(clock), state, "halvoran.state.sync",
                        std::vector<MiddlewarePtr>{}, false, c.runtime);
                  }),
      DI::service(DI::Name::secStore, [session = look.sessionToken](const DI::Context&) {
        auto store = std::make_shared<SecStore>();
        if (session) {
          store->setJwt(
              std::make_shared<const HalvoranJWT>(tokenWithRoot("https://api.example.test/")));
        }
        return store;
      })};
  // Left out when look.socket is false, the case that
  // SimulateWebSocketErrorWithoutASocketMonitorDoesNothing drives.
  if (look.socket) {
    out.push_back(DI::service(kRealtimeConnection, [](const DI::Context&) {
      return std::make_shared<RecordingConnection>();
    }));
  }
  return out;
}

}  // namespace debug_screen_fixture
using namespace debug_screen_fixture;

DebugScreenFixture::DebugScreenFixture(const SessionLook& look)
    : container_(std::make_unique<DI>(registrations(look), DI::Context{ui_.runtime(), nullptr})) {
  uikit::ThemeConfiguration::useContainer(container_.get());
  ui::Pasteboard::general().setString(std::nullopt);
}

DebugScreenFixture::~DebugScreenFixture() {
  uikit::ThemeConfiguration::useContainer(nullptr);
  ui::Pasteboard::general().setString(std::nullopt);
}

const std::shared_ptr<AppStore>& DebugScreenFixture::store() const {
  return container_->resolve(DI::Name::mainStore);
}

const std::shared_ptr<SecStore>& DebugScreenFixture::secStore() const {
  return container_->resolve(DI::Name::secStore);
}

std::shared_ptr<RecordingConnection> DebugScreenFixture::connection() const {
  return std::dynamic_pointer_cast<RecordingConnection>(container_->resolve(kRealtimeConnection));
}

std::string DebugScreenFixture::tokenText() {
  return tokenWithRoot("https://api.example.test/").token();
}

}  // namespace halvoran::shell::debug_screen_support
