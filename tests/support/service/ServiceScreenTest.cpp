/*
 * Builds on the live-screen fixture: it points the resource bundle at the source tree before
 * start() and clears it again after the base teardown.
 */
#include "support/service/ServiceScreenTest.h"

#include <filesystem>
#include <optional>

#include "core/state/app/AppState.h"
#include "core/state/conversation/EventStreamAction.h"
#include "core/state/conversation/EventStreamState.h"
#include "model/MembershipStream.h"
#include "platform/foundation/ResourceBundle.h"

namespace halvoran::testing_service {

void ServiceScreenTest::SetUp() {
  // The resources folder is found two levels above the test support directory.
  platform::ResourceBundle::setPath(std::filesystem::path(HALVORAN_TEST_SUPPORT_DIR) / ".." / ".." /
                                    "resources");
  start(serviceOptions());
}

void ServiceScreenTest::TearDown() {
  // The base teardown runs first, so screens and the library are released while the bundle path is
  // still set.
  LiveScreenTest::TearDown();
  platform::ResourceBundle::setPath(std::nullopt);
}

void ServiceScreenTest::signInAndOpen(test_support::StateWaiter& waiter,
                                      const std::string& streamId) {
  signIn();
  // A failed ASSERT inside signIn only returns from signIn, so this check is what stops this
  // function before it opens the stream.
  ASSERT_FALSE(HasFatalFailure());
  store().dispatch(EventStream::Action::setActiveStream(streamId));
  ASSERT_TRUE(waiter.waitFor([&streamId](const App::State& s) {
    const auto& open = s.activeStream->stream.value();
    return open && open->id == streamId;
  }));
}

}  // namespace halvoran::testing_service
