#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/dispatch/Runtime.h"
#include "support/Layers.h"

namespace halvoran::platform {
namespace {

TEST(ManualRuntime, QueuesRunLaterInPostingOrderOnTheTestThread) {
  auto runtime = Runtime::makeManual();
  auto serial = runtime->makeSerialQueue("test.serial");
  std::vector<std::string> ran;
  runtime->mainQueue()->async([&] { ran.push_back("main1"); });
  serial->async([&] {
    ran.push_back("serial1");
    serial->async([&] { ran.push_back("serial3"); });  // posted from inside: runs after serial2
  });
  serial->async([&] { ran.push_back("serial2"); });
  runtime->mainQueue()->async([&] { ran.push_back("main2"); });
  EXPECT_TRUE(ran.empty()) << "async never runs on the caller's stack";
  runtime->runUntilIdle();
  const std::vector<std::string> mainOrder{"main1", "main2"};
  std::vector<std::string> mains, serials;
  for (const auto& r : ran) (r.starts_with("main") ? mains : serials).push_back(r);
  EXPECT_EQ(mains, mainOrder);
  EXPECT_EQ(serials, (std::vector<std::string>{"serial1", "serial2", "serial3"}));
}

TEST(ManualRuntime, KnowsTheMainThreadAndTheCurrentQueue) {
  auto runtime = Runtime::makeManual();
  auto serial = runtime->makeSerialQueue("a");
  auto other = runtime->makeSerialQueue("b");
  EXPECT_FALSE(runtime->isMainThread());
  bool onMain = false, serialCurrent = false, otherCurrent = true;
  bool mainInSerial = true, mainCurrentInSerial = true, serialCurrentInMain = true;
  runtime->mainQueue()->async([&] {
    onMain = runtime->isMainThread();
    serialCurrentInMain = serial->isCurrent();
  });
  serial->async([&] {
    serialCurrent = serial->isCurrent();
    otherCurrent = other->isCurrent();
    mainInSerial = runtime->isMainThread();
    mainCurrentInSerial = runtime->mainQueue()->isCurrent();
  });
  runtime->runUntilIdle();
  EXPECT_TRUE(onMain);
  EXPECT_TRUE(serialCurrent);
  EXPECT_FALSE(otherCurrent);
  EXPECT_FALSE(mainInSerial) << "a serial queue's work is not main-queue work";
  EXPECT_FALSE(mainCurrentInSerial);
  EXPECT_FALSE(serialCurrentInMain);
  EXPECT_EQ(serial->label(), "a");
}

TEST(ManualRuntime, AdvanceFiresTimersAndDrainsTheirWork) {
  auto runtime = Runtime::makeManual();
  std::vector<int> fired;
  auto timer = runtime->scheduler()->after(std::chrono::seconds(2), runtime->mainQueue(), [&] {
    fired.push_back(2);
    runtime->mainQueue()->async([&] { fired.push_back(3); });
  });
  runtime->advance(std::chrono::seconds(1));
  EXPECT_TRUE(fired.empty());
  runtime->advance(std::chrono::seconds(1));
  EXPECT_EQ(fired, (std::vector<int>{2, 3}));
}

TEST(ThreadedRuntime, SerialQueueRunsOneItemAtATimeInOrder) {
  auto runtime = Runtime::makeThreaded(4);
  auto serial = runtime->makeSerialQueue("halvoran.test");
  std::mutex m;
  std::condition_variable cv;
  std::vector<int> order;
  std::atomic<int> inside{0};
  bool overlapped = false;
  constexpr int kItems = 200;
  for (int i = 0; i < kItems; ++i) {
    serial->async([&, i] {
      if (inside.fetch_add(1) != 0) overlapped = true;
      const std::lock_guard lock(m);
      order.push_back(i);
      inside.fetch_sub(1);
      cv.notify_all();
    });
  }
  std::unique_lock lock(m);
  ASSERT_TRUE(cv.wait_for(lock, std::chrono::seconds(10), [&] { return order.size() == kItems; }));
  EXPECT_FALSE(overlapped);
  for (int i = 0; i < kItems; ++i) ASSERT_EQ(order[static_cast<std::size_t>(i)], i);
}

TEST(ThreadedRuntime, MainQueueRunsOnlyWhenPumpedOnThePumpingThread) {
  auto runtime = Runtime::makeThreaded(2);
  std::thread::id ranOn;
  bool sawMain = false;
  runtime->mainQueue()->async([&] {
    ranOn = std::this_thread::get_id();
    sawMain = runtime->isMainThread();
  });
  EXPECT_EQ(runtime->pumpMain(), 1U);
  EXPECT_EQ(ranOn, std::this_thread::get_id());
  EXPECT_TRUE(sawMain);
  EXPECT_FALSE(runtime->isMainThread());
  EXPECT_EQ(runtime->pumpMain(), 0U);
}

TEST(ThreadedRuntime, RealTimerFiresOnItsQueueAndCancelStopsRepeats) {
  auto runtime = Runtime::makeThreaded(2);
  auto queue = runtime->makeSerialQueue("timer");
  std::mutex m;
  std::condition_variable cv;
  int ticks = 0;
  bool onQueue = true;
  auto timer = runtime->scheduler()->every(std::chrono::milliseconds(1),
                                           std::chrono::milliseconds(1), queue, [&] {
                                             const std::lock_guard lock(m);
                                             onQueue = onQueue && queue->isCurrent();
                                             ++ticks;
                                             cv.notify_all();
                                           });
  {
    std::unique_lock lock(m);
    ASSERT_TRUE(cv.wait_for(lock, std::chrono::seconds(10), [&] { return ticks >= 3; }));
  }
  timer.cancel();
  // After cancel returns, at most a firing already running can finish; a marker posted behind it
  // proves the queue drained, and nothing follows.
  bool drained = false;
  queue->async([&] {
    const std::lock_guard lock(m);
    drained = true;
    cv.notify_all();
  });
  std::unique_lock lock(m);
  ASSERT_TRUE(cv.wait_for(lock, std::chrono::seconds(10), [&] { return drained; }));
  const int atCancel = ticks;
  bool probed = false;
  lock.unlock();
  auto probe = runtime->scheduler()->after(std::chrono::milliseconds(5), queue, [&] {
    const std::lock_guard l(m);
    probed = true;
    cv.notify_all();
  });
  lock.lock();
  ASSERT_TRUE(cv.wait_for(lock, std::chrono::seconds(10), [&] { return probed; }));
  EXPECT_EQ(ticks, atCancel);
  EXPECT_TRUE(onQueue);
}

// A timer's task may hold what only its queue's thread may let go (a screen and its views): it is
// let go on its queue, whether it fired or was cancelled, whichever thread drops the timer last.
TEST(ThreadedRuntime, ATimersTaskIsLetGoOnItsQueue) {
  struct Case {
    const char* what;
    Duration delay;
    bool cancel;
  };
  for (const auto& c : {Case{"fired", Duration(0), false},
                        Case{"cancelled before it fired", std::chrono::hours(1), true}}) {
    SCOPED_TRACE(c.what);
    const auto runtime = Runtime::makeThreaded(2);
    const auto queue = runtime->makeSerialQueue("owner");
    std::mutex m;
    std::condition_variable cv;
    std::optional<bool> letGoOnQueue;
    struct Held {
      std::function<void()> onRelease;
      ~Held() { onRelease(); }
    };
    auto held = std::make_shared<Held>();
    held->onRelease = [&] {
      const std::lock_guard lock(m);
      letGoOnQueue = queue->isCurrent();
      cv.notify_all();
    };
    // The task holds the only reference: a copy the test let go of after the timer fired would
    // be the last one, let go on the test's thread.
    auto timer = runtime->scheduler()->after(c.delay, queue, [held = std::move(held)] {});
    if (c.cancel) timer.cancel();
    std::unique_lock lock(m);
    ASSERT_TRUE(
        cv.wait_for(lock, std::chrono::seconds(10), [&] { return letGoOnQueue.has_value(); }));
    EXPECT_TRUE(*letGoOnQueue);
    lock.unlock();
    runtime->stop();
  }
}

// A host ends the runtime before it exits: its threads are joined, work queued later never runs,
// and ending twice is harmless.
TEST(ThreadedRuntime, StopEndsItsThreadsAndLaterWorkNeverRuns) {
  const auto runtime = Runtime::makeThreaded(2);
  runtime->runMainOnOwnThread();
  std::atomic<int> ran{0};
  std::mutex mutex;
  std::condition_variable cv;
  bool done = false;
  runtime->globalQueue()->async([&] {
    ++ran;
    const std::lock_guard lock(mutex);
    done = true;
    cv.notify_one();
  });
  {
    std::unique_lock lock(mutex);
    cv.wait(lock, [&] { return done; });
  }
  runtime->stop();
  runtime->globalQueue()->async([&] { ++ran; });
  runtime->mainQueue()->async([&] { ++ran; });
  const auto timer =
      runtime->scheduler()->after(Duration(0), runtime->globalQueue(), [&] { ++ran; });
  runtime->stop();
  // The threads are joined: nothing is left that could run the later work.
  EXPECT_EQ(ran.load(), 1);
}

// Threads that are not the runtime's own (a transport's loop) hand it work and start timers while
// it stops, handed it work that still waits when it stops, or cancel timers they started before it
// while it stops: each hand-over, a cancel included, either reaches the runtime before the stop or
// is let go of, and the stop empties the contexts only after every hand-over under way has ended.
// Nothing runs once the stop has returned.
TEST(Runtime, WorkHandedOverFromOtherThreadsBeforeOrWhileItStopsIsTakenOrLetGo) {
  enum class Others { handOverOnce, handOverThroughTheStop, cancelTimersThroughTheStop };
  struct Case {
    const char* what;
    bool threaded;
    Others others;
  };
  // (The manual runtime's timers belong to the test's thread alone.)
  const Case cases[] = {
      {"manual, handed over once", false, Others::handOverOnce},
      {"manual, handing over through the stop", false, Others::handOverThroughTheStop},
      {"threaded, handed over once", true, Others::handOverOnce},
      {"threaded, handing over through the stop", true, Others::handOverThroughTheStop},
      {"threaded, cancelling timers started before it through the stop", true,
       Others::cancelTimersThroughTheStop},
  };
  constexpr int kThreads = 3;
  constexpr int kTimersEach = 200;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Nobody runs the main queue: what is handed to it waits there until the stop.
    const auto runtime = c.threaded ? Runtime::makeThreaded(2) : Runtime::makeManual();
    const auto serial = runtime->makeSerialQueue("posting");
    std::atomic<int> ran{0};
    std::atomic<int> ready{0};
    std::atomic<bool> stopping{false};
    std::atomic<bool> stopped{false};
    const auto handOver = [&] {
      runtime->mainQueue()->async([&] { ++ran; });
      runtime->globalQueue()->async([&] { ++ran; });
      serial->async([&] { ++ran; });
      if (c.threaded) {
        (void)runtime->scheduler()->after(Duration(0), runtime->globalQueue(), [&] { ++ran; });
      }
    };
    const auto cancelThroughTheStop = [&] {
      std::vector<Cancellable> timers;
      for (int t = 0; t < kTimersEach; ++t) {
        timers.push_back(
            runtime->scheduler()->after(std::chrono::hours(1), serial, [&] { ++ran; }));
      }
      ++ready;
      while (!stopping.load(std::memory_order_relaxed)) std::this_thread::yield();
      // Half are cancelled, half dropped: both hand the cancel over.
      for (int t = 0; t < kTimersEach; ++t) {
        if (t % 2 == 0) timers[t].cancel();
        timers[t] = Cancellable();
      }
    };
    std::vector<std::thread> others;
    for (int p = 0; p < (c.others == Others::handOverOnce ? 1 : kThreads); ++p) {
      others.emplace_back([&] {
        // Only the flags' own values pass between the threads: no other ordering.
        if (c.others == Others::cancelTimersThroughTheStop) return cancelThroughTheStop();
        if (c.others == Others::handOverOnce) handOver();
        ++ready;
        while (!stopped.load(std::memory_order_relaxed)) {
          if (c.others == Others::handOverThroughTheStop) handOver();
          std::this_thread::yield();
        }
      });
    }
    while (ready.load() < static_cast<int>(others.size())) std::this_thread::yield();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    stopping.store(true, std::memory_order_relaxed);
    runtime->stop();
    const int ranBeforeTheStopReturned = ran.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    stopped.store(true, std::memory_order_relaxed);
    for (auto& other : others) other.join();
    EXPECT_EQ(ran.load(), ranBeforeTheStopReturned);
  }
}

// Work that will never run is let go of when the runtime stops, or when it is given after, so a
// timer or a queued item that holds the runtime does not keep it alive.
TEST(Runtime, StoppingLetsGoOfTheWorkThatWillNeverRun) {
  for (const bool threaded : {false, true}) {
    SCOPED_TRACE(threaded ? "threaded" : "manual");
    auto runtime = threaded ? Runtime::makeThreaded(2) : Runtime::makeManual();
    const std::weak_ptr<Runtime> weak = runtime;
    const auto timer =
        runtime->scheduler()->after(std::chrono::hours(1), runtime->globalQueue(), [runtime] {});
    runtime->mainQueue()->async([runtime] {});  // nobody pumps the main queue
    runtime->stop();
    // Work given after the stop is let go of as well.
    const auto later =
        runtime->scheduler()->after(std::chrono::hours(1), runtime->globalQueue(), [runtime] {});
    runtime->makeSerialQueue("late")->async([runtime] {});
    runtime.reset();
    EXPECT_TRUE(weak.expired());
  }
}

}  // namespace
}  // namespace halvoran::platform
