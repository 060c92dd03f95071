/*
 * Tests Ticker, which runs a callback on a repeating timer. Most tests use a manual runtime, whose
 * virtual time moves only when the test advances it; one uses a scheduler that records the order
 * in which timers start and end. Together they fix a 3000 ms interval with the first tick one
 * interval after start, show that starting again replaces the running timer, and show that stop
 * removes it. The last test covers afterOnMain with the test-suite flag set: delayed work asked
 * for on the main queue runs at once, while work asked for elsewhere is still queued.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/di/TestSuiteFlag.h"
#include "core/di/Ticker.h"
#include "platform/dispatch/Runtime.h"
#include "support/Layers.h"

namespace halvoran {
namespace {

using std::chrono::milliseconds;

class TickerTest : public ::testing::Test {
 protected:
  std::shared_ptr<platform::Runtime> runtime = platform::Runtime::makeManual();
  // Members initialise in declaration order, so runtime exists before Ticker::make takes it by
  // reference.
  std::shared_ptr<Ticker> ticker = Ticker::make(*runtime);
  int ticks = 0;

  void advance(int ms) { runtime->advance(milliseconds(ms)); }
  std::size_t timers() const { return runtime->manualScheduler()->pendingTimers(); }
};

TEST_F(TickerTest, FirstTickThreeSecondsAfterStartThenEveryInterval) {
  EXPECT_EQ(ticker->interval(), milliseconds(3000));
  ticker->start([this] { ++ticks; });
  // The first tick comes at 3000 ms, then at 6000 and 9000, giving three ticks after the further
  // 6000 ms.
  advance(2999);
  EXPECT_EQ(ticks, 0);
  advance(1);
  EXPECT_EQ(ticks, 1);
  advance(6000);
  EXPECT_EQ(ticks, 3);
}

TEST_F(TickerTest, RestartingRunsOneTimerFromTheRestart) {
  int first = 0;
  ticker->start([&first] { ++first; });
  advance(2000);
  // The restart at 2000 ms starts a new interval: the new tick comes at 5000, and the old
  // callback, due at 3000, never runs.
  ticker->start([this] { ++ticks; });
  EXPECT_EQ(timers(), 1U);
  advance(2999);
  EXPECT_EQ(first + ticks, 0);
  advance(1);
  EXPECT_EQ(ticks, 1);
  EXPECT_EQ(first, 0);
}

// Records the order in which timers start and end.
class RecordingScheduler final : public platform::Scheduler {
 public:
  std::vector<std::string> events;

  // Only every records events; Ticker's timers here go through it.
  platform::Cancellable after(platform::Duration, platform::QueuePtr, platform::Task) override {
    return {};
  }
  platform::Cancellable every(platform::Duration, platform::Duration, platform::QueuePtr,
                              platform::Task) override {
    const std::string id = std::to_string(++made_);
    events.push_back("start " + id);
    // The cancel action captures the id, so each end event names the timer it stops.
    return platform::Cancellable([this, id] { events.push_back("end " + id); });
  }
  platform::Duration uptime() const override { return {}; }

 private:
  int made_ = 0;
};

TEST(TickerRestart, EndsTheOldTimerBeforeStartingTheNew) {
  const auto scheduler = std::make_shared<RecordingScheduler>();
  {
    // Built straight on the recording scheduler, with a null queue.
    Ticker ticker(Ticker::kInterval, nullptr, scheduler);
    ticker.start([] {});
    ticker.start([] {});
  }
  // The new timer starts only after the old one ends, and destroying the ticker at the end of the
  // scope ends the second timer.
  EXPECT_EQ(scheduler->events, (std::vector<std::string>{"start 1", "end 1", "start 2", "end 2"}));
}

TEST_F(TickerTest, StoppingEndsTheTicks) {
  ticker->start([this] { ++ticks; });
  advance(3000);
  ticker->stop();
  EXPECT_FALSE(ticker->isRunning());
  EXPECT_EQ(timers(), 0U);
  // Another 30000 ms adds no tick after stop.
  advance(30000);
  EXPECT_EQ(ticks, 1);
}

TEST(TestSuiteFlag, DelayedMainQueueWorkRunsAtOnceWhileSet) {
  const auto runtime = platform::Runtime::makeManual();
  std::vector<std::string> ran;
  const auto later =
      afterOnMain(*runtime, std::chrono::seconds(1), [&] { ran.push_back("later"); });
  // runUntilIdle does not move time, so the one-second delay has not yet passed.
  runtime->runUntilIdle();
  EXPECT_TRUE(ran.empty());
  runtime->advance(std::chrono::seconds(1));
  EXPECT_EQ(ran, std::vector<std::string>{"later"});

  setRunningTestSuite(true);
  ran.clear();
  // On the main queue the delayed work runs inside afterOnMain, before it returns, so "direct"
  // comes before "returned".
  runtime->mainQueue()->async([&] {
    afterOnMain(*runtime, std::chrono::seconds(1), [&] { ran.push_back("direct"); });
    ran.push_back("returned");
  });
  // Called from the test thread, off the main queue, this work is queued and runs in runUntilIdle
  // without any advance of time.
  afterOnMain(*runtime, std::chrono::seconds(1), [&] { ran.push_back("queued"); });
  EXPECT_TRUE(ran.empty()) << "off the main queue the work is queued";
  runtime->runUntilIdle();
  // Cleared so later tests see the flag unset.
  setRunningTestSuite(false);
  EXPECT_EQ(ran, (std::vector<std::string>{"direct", "returned", "queued"}));
}

}  // namespace
}  // namespace halvoran
