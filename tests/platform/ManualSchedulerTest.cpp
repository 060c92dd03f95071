/*
 * Drives a manual runtime's virtual clock through one-shot and repeating timers. The tests check
 * the order timers fire in, that a repeating timer keeps its period across separate advances, and
 * that work already queued runs before time moves. They also check that cancelling, or dropping a
 * handle, stops a firing that has not run yet. The fixture logs each task as name@milliseconds of
 * virtual uptime, so every expected log reads as a timeline.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/dispatch/Runtime.h"
#include "support/Layers.h"

namespace halvoran::platform {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

struct ManualSchedulerTest : testing::Test {
  std::shared_ptr<Runtime> runtime = Runtime::makeManual();
  std::shared_ptr<ManualScheduler> clock = runtime->manualScheduler();
  std::vector<std::string> log;
  // The task reads the uptime when it runs, not when note is called; dividing by one millisecond
  // gives a count, so 3 s logs as 3000.
  Task note(std::string what) {
    return [this, what] {
      log.push_back(what + "@" + std::to_string(clock->uptime() / milliseconds(1)));
    };
  }
};

TEST_F(ManualSchedulerTest, FiresInTimeOrderThenSchedulingOrder) {
  auto a = clock->after(seconds(3), runtime->mainQueue(), note("a"));
  auto b = clock->after(seconds(1), runtime->mainQueue(), note("b"));
  auto c = clock->after(seconds(3), runtime->mainQueue(), note("c"));
  auto d = clock->after(seconds(0), runtime->mainQueue(), note("d"));
  runtime->advance(seconds(5));
  // Timers due at the same time (a and c, both at 3 s) fire in the order they were scheduled, and
  // a zero delay fires at 0.
  EXPECT_EQ(log, (std::vector<std::string>{"d@0", "b@1000", "a@3000", "c@3000"}));
  EXPECT_EQ(clock->uptime(), seconds(5));
}

TEST_F(ManualSchedulerTest, RepeatingTimerKeepsItsCadenceAcrossAdvances) {
  auto ticker = clock->every(seconds(3), milliseconds(3000), runtime->mainQueue(), note("tick"));
  // The first tick is due after the 3 s initial delay, then every 3000 ms: 2999 ms fires nothing,
  // the extra 1 ms lands exactly on 3000, and the further 7 s up to 10000 fires 6000 and 9000.
  runtime->advance(milliseconds(2999));
  EXPECT_TRUE(log.empty());
  runtime->advance(milliseconds(1));
  runtime->advance(seconds(7));
  EXPECT_EQ(log, (std::vector<std::string>{"tick@3000", "tick@6000", "tick@9000"}));
  ticker.cancel();
  runtime->advance(seconds(30));
  EXPECT_EQ(log.size(), 3U);
  EXPECT_EQ(clock->pendingTimers(), 0U);
}

TEST_F(ManualSchedulerTest, WorkQueuedBeforeAnAdvanceRunsBeforeTimeMoves) {
  Cancellable timer;
  runtime->mainQueue()->async([&] {
    note("queued")();
    timer = clock->after(seconds(1), runtime->mainQueue(), note("timer"));
  });
  clock->advance(seconds(1));
  EXPECT_EQ(log, (std::vector<std::string>{"queued@0", "timer@1000"}));
}

TEST_F(ManualSchedulerTest, CancelWinsOverAFiringAlreadyOnItsWay) {
  clock->setSettle(nullptr);  // fire without draining, so the firing waits on the queue
  auto timer = clock->after(seconds(1), runtime->mainQueue(), note("late"));
  clock->advance(seconds(1));
  // The firing is already waiting on the main queue here, so the cancel must stop a task that has
  // been handed over but not run.
  timer.cancel();
  runtime->runUntilIdle();
  EXPECT_TRUE(log.empty());
}

TEST_F(ManualSchedulerTest, DroppingTheHandleCancelsAndNowFollowsVirtualTime) {
  const auto start = clock->now();
  { auto dropped = clock->after(seconds(1), runtime->mainQueue(), note("dropped")); }
  runtime->advance(seconds(90));
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(clock->now() - start, seconds(90));
  // The runtime's date provider reads the same virtual time as the scheduler.
  EXPECT_EQ(runtime->dateProvider()->now(), clock->now());
}

}  // namespace
}  // namespace halvoran::platform
