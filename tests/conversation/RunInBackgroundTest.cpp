/*
 * Checks that runInBackground<int> runs its work on the global queue and hands the result to a
 * completion on the main queue, unless the test-suite flag is set. With the flag set, both
 * closures run on the main queue: at once when called from the main queue, or queued there in
 * order when called from another queue. Each test sets the process-wide flag, and the destructor
 * puts back the value read into wasSet_ when the fixture was built.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "conversation/attachments/RunInBackground.h"
#include "platform/foundation/TestSuite.h"
#include "support/Layers.h"
#include "support/ui/UiDriver.h"

namespace halvoran::conversation {
namespace run_in_background_test {

namespace drive = ui::test_support;

class RunInBackgroundTest : public ::testing::Test {
 protected:
  // The flag is global, so it is restored here to keep one test's setting from reaching later
  // tests.
  ~RunInBackgroundTest() override { platform::setRunningTestSuite(wasSet_); }

  // Records where the work and the completion ran.
  void start() {
    const auto runtime = env.runtime();
    runInBackground<int>(
        runtime->globalQueue(),
        [this, runtime] {
          // Each closure records whether it ran on the main queue, so the expected vectors show
          // where the work and the completion each ran.
          steps_.push_back(runtime->mainQueue()->isCurrent() ? "work on main" : "work");
          return 42;
        },
        [this, runtime](int result) {
          steps_.push_back(
              std::string(runtime->mainQueue()->isCurrent() ? "done on main " : "done ") +
              std::to_string(result));
        });
  }

  drive::UiEnvironment env;
  bool wasSet_ = platform::isRunningTestSuite();
  std::vector<std::string> steps_;
};

TEST_F(RunInBackgroundTest, TheWorkRunsOnTheQueueAndItsResultReturnsToTheMainQueue) {
  platform::setRunningTestSuite(false);
  // start is queued on the main queue so that runInBackground is called from the main queue; pump
  // then drives the queued work before the check.
  env.runtime()->mainQueue()->async([this] { start(); });
  drive::pump();
  EXPECT_EQ(steps_, (std::vector<std::string>{"work", "done on main 42"}));
}

TEST_F(RunInBackgroundTest, UnderTheTestSuiteBothRunAtOnceOnTheMainQueue) {
  platform::setRunningTestSuite(true);
  env.runtime()->mainQueue()->async([this] {
    start();
    steps_.push_back("returned");
  });
  drive::pump();
  // "returned" comes last, so both closures ran synchronously inside start.
  EXPECT_EQ(steps_, (std::vector<std::string>{"work on main", "done on main 42", "returned"}));
  // Called from another queue: both are queued on the main queue, in order.
  steps_.clear();
  env.runtime()->globalQueue()->async([this] {
    start();
    steps_.push_back("returned");
  });
  drive::pump();
  // Here "returned" comes first: called from the global queue, start only queued the work and the
  // completion on the main queue.
  EXPECT_EQ(steps_, (std::vector<std::string>{"returned", "work on main", "done on main 42"}));
}

}  // namespace run_in_background_test
}  // namespace halvoran::conversation
