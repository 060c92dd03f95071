#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include "core/versions/DoWithVersion.h"
#include "platform/dispatch/Runtime.h"
#include "support/Layers.h"
#include "support/core/CounterStore.h"

namespace halvoran {
namespace {

// Eight threads dispatch while observers on the main queue read the state and react per version.
// Under ThreadSanitizer this proves the store, the published state and the version registry free
// of data races (versions also end on the store's queue while observers record them on the main
// queue); in any build it checks that nothing is lost or reordered per thread, and that the
// registry keeps only the versions still alive.
TEST(StoreConcurrency, DispatchFromManyThreadsWhileMainQueueObserversReact) {
  const auto recordedBefore = VersionRegistry::shared().identityCount();
  auto runtime = platform::Runtime::makeThreaded(4);
  runtime->runMainOnOwnThread();
  auto store = test_support::makeCounterStore(runtime);

  constexpr int kThreads = 8;
  constexpr int kPerThread = 250;
  constexpr int kTotal = kThreads * kPerThread;
  constexpr int kObservers = 5;

  std::mutex m;
  std::condition_variable cv;
  int observersDone = 0;
  std::vector<std::shared_ptr<int>> observers;
  std::vector<int> reactions(kObservers, 0);
  std::vector<int> lastSeen(kObservers, -1);
  bool monotonic = true;
  platform::CancellableSet subscriptions;
  for (int i = 0; i < kObservers; ++i) {
    auto observer = std::make_shared<int>(i);
    observers.push_back(observer);
    const auto index = static_cast<std::size_t>(i);
    store->publisher()
        .receive(runtime->mainQueue())
        .sink([&, observer, index](const auto& state) {
          // Read the store from the main queue too, as screens and effects do.
          const auto current = store->state();
          if (current->count.value() < state->count.value()) monotonic = false;
          DoWithVersion(observer, state->count, [&] {
            ++reactions[index];
            if (state->count.value() < lastSeen[index]) monotonic = false;
            lastSeen[index] = state->count.value();
          });
          if (state->count.value() == kTotal) {
            const std::lock_guard lock(m);
            ++observersDone;
            cv.notify_all();
          }
        })
        .store(subscriptions);
  }

  std::vector<std::thread> dispatchers;
  for (int t = 0; t < kThreads; ++t) {
    dispatchers.emplace_back([&] {
      for (int i = 0; i < kPerThread; ++i) store->dispatch(test_support::Increment{1});
    });
  }
  for (auto& t : dispatchers) t.join();

  std::unique_lock lock(m);
  ASSERT_TRUE(
      cv.wait_for(lock, std::chrono::seconds(60), [&] { return observersDone == kObservers; }));
  lock.unlock();

  // Let the store's queue finish its last action (it releases the previous state), then tear down
  // on the main queue, where the subscriptions live.
  std::promise<void> reduced;
  store->stateQueue()->async([&] { reduced.set_value(); });
  reduced.get_future().wait();
  std::promise<void> cleared;
  runtime->mainQueue()->async([&] {
    subscriptions.cancelAll();
    cleared.set_value();
  });
  cleared.get_future().wait();

  EXPECT_EQ(store->state()->count.value(), kTotal);
  EXPECT_TRUE(monotonic);
  EXPECT_LE(VersionRegistry::shared().identityCount() - recordedBefore, std::size_t{kObservers})
      << "at most the current count, per observer";
  for (int r : reactions) {
    EXPECT_GE(r, 1);
    EXPECT_LE(r, kTotal + 1);
  }
}

}  // namespace
}  // namespace halvoran
