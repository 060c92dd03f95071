// The live rigs run work on the threaded runtime's main thread and wait for it; a check that
// already runs there and asks for the screen again must not wait for itself.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/dispatch/Runtime.h"
#include "support/Layers.h"
#include "support/core/QueueWait.h"

namespace halvoran::platform {
namespace run_and_wait_test {

using namespace std::chrono_literals;
using Strings = std::vector<std::string>;

TEST(RunAndWait, WorkAskedForFromTheQueueItselfRunsAtOnce) {
  const auto runtime = Runtime::makeThreaded(1);
  runtime->runMainOnOwnThread();
  auto& main = *runtime->mainQueue();
  Strings order;
  bool nestedRan = false;
  bool onMain = false;
  ASSERT_TRUE(test_support::runAndWait(
      main,
      [&] {
        order.push_back("outer");
        nestedRan = test_support::runAndWait(
            main,
            [&] {
              onMain = runtime->isMainThread();
              order.push_back("nested");
            },
            2s);
        order.push_back("outer ends");
      },
      30s));
  EXPECT_TRUE(nestedRan);
  EXPECT_TRUE(onMain);
  EXPECT_EQ(order, (Strings{"outer", "nested", "outer ends"}));
  runtime->stop();
}

TEST(RunAndWait, WorkFromAnotherThreadRunsOnTheQueueBeforeTheCallReturns) {
  const auto runtime = Runtime::makeThreaded(1);
  runtime->runMainOnOwnThread();
  bool onMain = false;
  ASSERT_TRUE(test_support::runAndWait(
      *runtime->mainQueue(), [&] { onMain = runtime->isMainThread(); }, 30s));
  EXPECT_TRUE(onMain);
  EXPECT_FALSE(runtime->isMainThread());
  runtime->stop();
}

}  // namespace run_and_wait_test
}  // namespace halvoran::platform
