#include <gtest/gtest.h>

#include "core/di/DI.h"
#include "core/session/RealtimeConnection.h"
#include "core/state/MainStore.h"
#include "platform/dispatch/Runtime.h"
#include "realtime/LiveMonitor.h"
#include "support/Layers.h"

namespace halvoran::test_support {
namespace {

// The process's monitor sits in one slot and answers both to its own key and to the session
// gateway's interface, so connecting the session reaches the real socket.
TEST(LiveMonitorTest, OneMonitorAnswersToBothKeys) {
  const auto runtime = platform::Runtime::makeManual();
  const auto store = makeMainStore(runtime).store;
  const DI container({DI::service(DI::Name::mainStore, [store](const auto&) { return store; }),
                      realtime::liveWebSocketMonitorRegistration(nullptr)},
                     DI::Context{runtime, nullptr});
  const auto& monitor = container.resolve(realtime::webSocketMonitorKey);
  ASSERT_NE(monitor, nullptr);
  EXPECT_EQ(container.resolve(core::kRealtimeConnection).get(),
            static_cast<core::RealtimeConnection*>(monitor.get()));
  EXPECT_FALSE(monitor->isConnected());
}

}  // namespace
}  // namespace halvoran::test_support
