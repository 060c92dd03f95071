#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "platform/dispatch/Runtime.h"
#include "platform/publisher/Published.h"
#include "support/Layers.h"

namespace halvoran::platform {
namespace {

TEST(Published, NewSubscriberGetsTheCurrentValueAtOnceThenEveryValueUnfiltered) {
  Published<int> subject(1);
  subject.send(2);
  std::vector<int> got;
  auto handle = subject.sink([&](const int& v) { got.push_back(v); });
  EXPECT_EQ(got, (std::vector<int>{2}));
  subject.send(3);
  subject.send(3);
  EXPECT_EQ(got, (std::vector<int>{2, 3, 3}));
  handle.cancel();
  subject.send(4);
  EXPECT_EQ(got, (std::vector<int>{2, 3, 3}));
  EXPECT_EQ(subject.subscriberCount(), 0U);
}

TEST(Published, HandlersMaySubscribePublishAndCancelFromInsideADelivery) {
  Published<int> subject(0);
  std::vector<std::string> got;
  Cancellable second;
  Cancellable first = subject.sink([&](const int& v) {
    got.push_back("first:" + std::to_string(v));
    if (v == 1) {
      second = subject.sink([&](const int& w) { got.push_back("second:" + std::to_string(w)); });
      subject.send(2);  // nested publication
    }
    if (v == 2) first.cancel();
  });
  subject.send(1);
  subject.send(5);
  EXPECT_EQ(got, (std::vector<std::string>{"first:0", "first:1", "second:1", "first:2", "second:2",
                                           "second:5"}));
}

TEST(Published, OperatorsDropFirstAndMap) {
  Published<int> subject(10);
  std::vector<std::string> got;
  auto handle = subject.publisher()
                    .dropFirst()
                    .map([](const int& v) { return std::to_string(v * 2); })
                    .sink([&](const std::string& v) { got.push_back(v); });
  EXPECT_TRUE(got.empty());
  subject.send(1);
  subject.send(2);
  EXPECT_EQ(got, (std::vector<std::string>{"2", "4"}));
}

TEST(Published, ReceiveOnMainAlwaysHopsEvenFromTheMainThreadAndStopsWhenCancelled) {
  auto runtime = Runtime::makeManual();
  Published<int> subject(0);
  std::vector<int> got;
  Cancellable handle;
  runtime->mainQueue()->async([&] {
    handle = subject.publisher().receive(runtime->mainQueue()).sink([&](const int& v) {
      got.push_back(v);
    });
    EXPECT_TRUE(got.empty()) << "the current value is delivered on a later turn";
    subject.send(1);
    EXPECT_TRUE(got.empty());
  });
  runtime->runUntilIdle();
  EXPECT_EQ(got, (std::vector<int>{0, 1}));
  subject.send(2);
  handle.cancel();  // the hop for 2 is already queued: it must not deliver
  runtime->runUntilIdle();
  EXPECT_EQ(got, (std::vector<int>{0, 1}));
}

TEST(CancellableSet, CancelAllEndsEverySubscriptionAndEmptiesTheSet) {
  Published<int> subject(0);
  int deliveries = 0;
  CancellableSet set;
  for (int i = 0; i < 3; ++i) subject.sink([&](const int&) { ++deliveries; }).store(set);
  EXPECT_EQ(deliveries, 3);
  set.cancelAll();
  EXPECT_TRUE(set.empty());
  subject.send(1);
  EXPECT_EQ(deliveries, 3);
}

// Subscribing races publishing: each subscriber must see a gap-free, duplicate-free, increasing
// run of values that ends at the last one published.
TEST(Published, SubscribingIsAtomicAgainstPublishing) {
  Published<int> subject(0);
  constexpr int kValues = 2000;
  constexpr int kSubscribers = 8;
  std::vector<std::vector<int>> seen(kSubscribers);
  std::vector<Cancellable> handles(kSubscribers);
  std::thread publisher([&] {
    for (int v = 1; v <= kValues; ++v) subject.send(v);
  });
  std::vector<std::thread> subscribers;
  for (int s = 0; s < kSubscribers; ++s) {
    subscribers.emplace_back([&, s] {
      handles[static_cast<std::size_t>(s)] =
          subject.sink([&, s](const int& v) { seen[static_cast<std::size_t>(s)].push_back(v); });
    });
  }
  for (auto& t : subscribers) t.join();
  publisher.join();
  for (const auto& values : seen) {
    ASSERT_FALSE(values.empty());
    for (std::size_t i = 1; i < values.size(); ++i) ASSERT_EQ(values[i], values[i - 1] + 1);
    EXPECT_EQ(values.back(), kValues);
  }
}

// A handler that publishes from its first (current-value) delivery while another thread publishes
// the same value must not lock up against that publication.
TEST(Published, HandlerMayPublishFromItsFirstDeliveryWhileAnotherThreadPublishes) {
  Published<int> subject(0);
  std::atomic<bool> stop{false};
  std::thread publisher([&] {
    while (!stop.load()) subject.send(1);
  });
  auto subscribing = std::async(std::launch::async, [&] {
    for (int i = 0; i < 500; ++i) {
      auto first = std::make_shared<std::atomic<bool>>(true);
      auto handle = subject.sink([&subject, first](const int&) {
        if (first->exchange(false)) subject.send(2);
      });
    }
  });
  if (subscribing.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
    std::fputs("Published: subscribing locked up against a concurrent publication\n", stderr);
    std::abort();
  }
  stop.store(true);
  publisher.join();
}

// Runs `body` on its own thread and aborts the test program when it has not finished in time: a
// lock-up fails loudly instead of hanging the suite.
template <class Body>
void finishesInTime(const char* what, Body body) {
  auto done = std::async(std::launch::async, std::move(body));
  if (done.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
    std::fprintf(stderr, "Published: %s locked up\n", what);
    std::abort();
  }
  done.get();
}

// A handler waits for another thread that uses the same subject (publishes, subscribes, cancels
// the waiting subscription), once while taking its current value and once while taking a
// published one. No lock may be held while the handler runs; what the other thread published
// arrives after the handler returns, in order.
TEST(Published, HandlerMayWaitForAnotherThreadThatUsesTheSameSubject) {
  enum class Other { publishes, subscribes, cancels };
  const struct {
    Other other;
    int waitOn;  // the value during whose delivery the handler waits
    std::vector<int> expected;
  } cases[] = {
      {Other::publishes, 0, {0, 7, 1, 2}}, {Other::publishes, 1, {0, 1, 7, 2}},
      {Other::subscribes, 0, {0, 1, 2}},   {Other::subscribes, 1, {0, 1, 2}},
      {Other::cancels, 1, {0, 1}},
  };
  for (const auto& c : cases) {
    finishesInTime("a handler waiting for another thread", [&] {
      Published<int> subject(0);
      std::vector<int> got;
      Cancellable handle;
      Cancellable other;
      auto useFromAnotherThread = [&] {
        std::thread([&] {
          if (c.other == Other::publishes) subject.send(7);
          if (c.other == Other::subscribes) other = subject.sink([](const int&) {});
          if (c.other == Other::cancels) handle.cancel();
        }).join();
      };
      handle = subject.sink([&](const int& v) {
        got.push_back(v);
        if (v == c.waitOn) useFromAnotherThread();
      });
      subject.send(1);
      subject.send(2);
      EXPECT_EQ(got, c.expected) << "case " << static_cast<int>(c.other) << " at " << c.waitOn;
    });
  }
}

// A value another thread publishes while a handler runs queues behind that delivery; a value the
// handler then publishes itself is delivered nested, after the queued one, before the handler
// returns.
TEST(Published, NestedPublicationKeepsTheOrderOfValuesQueuedBeforeIt) {
  finishesInTime("a nested publication behind a queued one", [] {
    Published<int> subject(0);
    std::vector<int> got;
    auto handle = subject.sink([&](const int& v) {
      got.push_back(v);
      if (v != 1) return;
      std::thread([&] { subject.send(7); }).join();
      subject.send(8);
      got.push_back(-1);  // the delivery of 1 returns
    });
    subject.send(1);
    EXPECT_EQ(got, (std::vector<int>{0, 1, 7, 8, -1}));
  });
}

// Several threads publish at once: every subscriber sees every value exactly once, each thread's
// values in the order it sent them, and all subscribers see the same order.
TEST(Published, ConcurrentPublicationsReachEverySubscriberInOneOrder) {
  constexpr int kThreads = 4;
  constexpr int kPerThread = 500;
  constexpr int kSubscribers = 3;
  Published<int> subject(-1);
  std::vector<std::vector<int>> seen(kSubscribers);
  CancellableSet handles;
  for (auto& values : seen) {
    subject.sink([&values](const int& v) { values.push_back(v); }).store(handles);
  }
  std::vector<std::thread> publishers;
  for (int t = 0; t < kThreads; ++t) {
    publishers.emplace_back([&, t] {
      for (int i = 0; i < kPerThread; ++i) subject.send(t * kPerThread + i);
    });
  }
  for (auto& t : publishers) t.join();
  for (const auto& values : seen) {
    ASSERT_EQ(values.size(), std::size_t{kThreads * kPerThread + 1});
    EXPECT_EQ(values, seen.front());
    std::vector<int> last(kThreads, -1);
    for (std::size_t i = 1; i < values.size(); ++i) {
      auto& previous = last[static_cast<std::size_t>(values[i] / kPerThread)];
      ASSERT_GT(values[i], previous);
      previous = values[i];
    }
  }
}

}  // namespace
}  // namespace halvoran::platform
