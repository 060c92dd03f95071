/*
 * Tests the store with a manual runtime, where dispatched actions queue and are reduced only when
 * runUntilIdle runs. The tests cover reduction order, what a new subscriber receives, middleware
 * that drops an action, unhandled actions that change the hash without waking version observers,
 * dispatch from inside a subscriber, CombinedReducer's fold order, the store staying alive while
 * work is queued, and when objectWillChange fires. Gate records every action it is asked about,
 * and record collects a copy of each published state.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/versions/DoWithVersion.h"
#include "platform/dispatch/Runtime.h"
#include "support/Layers.h"
#include "support/core/CounterStore.h"

namespace halvoran {
namespace {

using test_support::CounterState;
using test_support::Ignored;
using test_support::Increment;
using test_support::Rename;

// Middleware that drops only Ignored actions unless built with letThrough true, and records each
// action's description.
class Gate final : public Middleware {
 public:
  explicit Gate(bool letThrough) : letThrough_(letThrough) {}
  bool shouldContinueStateUpdate(const Action& action) override {
    asked.push_back(action.description());
    // Ignored is let through only when letThrough_ is true; every other action always passes.
    return letThrough_ || !action.is<Ignored>();
  }
  std::vector<std::string> asked;

 private:
  bool letThrough_;
};

struct StoreTest : ::testing::Test {
  std::shared_ptr<platform::Runtime> runtime = platform::Runtime::makeManual();
  std::vector<CounterState> delivered;
  platform::CancellableSet subscriptions;

  // Copies every published state into delivered; keeping the cancellable in subscriptions keeps
  // the subscription alive as long as the fixture.
  void record(const std::shared_ptr<test_support::CounterStore>& store) {
    store->publisher()
        .sink([this](const auto& s) { delivered.push_back(*s); })
        .store(subscriptions);
  }
};

TEST_F(StoreTest, DispatchNeverRunsOnTheCallersStackAndReducesInOrder) {
  auto store = test_support::makeCounterStore(runtime);
  store->dispatch(Increment{2});
  store->dispatch(Rename{"a"});
  store->dispatch(Increment{3});
  // Nothing has been reduced yet, so dispatch only queued the actions.
  EXPECT_EQ(store->state()->count.value(), 0);
  runtime->runUntilIdle();
  // 2 + 3 = 5, with the rename applied between the two increments.
  EXPECT_EQ(store->state()->count.value(), 5);
  EXPECT_EQ(store->state()->name.value(), "a");
}

TEST_F(StoreTest, NewSubscriberGetsTheCurrentStateFirstThenOneDeliveryPerAction) {
  auto store = test_support::makeCounterStore(runtime);
  store->dispatch(Increment{1});
  runtime->runUntilIdle();
  record(store);
  // Subscribing delivers the current state (count 1) at once.
  ASSERT_EQ(delivered.size(), 1U);
  EXPECT_EQ(delivered[0].count.value(), 1);
  store->dispatch(Increment{1});
  store->dispatch(Ignored{});
  runtime->runUntilIdle();
  // Increment and the unhandled Ignored each publish, giving 1 + 2 = 3 deliveries.
  ASSERT_EQ(delivered.size(), 3U);
  EXPECT_EQ(delivered[1].count.value(), 2);
  EXPECT_EQ(delivered[2].count, delivered[1].count) << "unhandled action keeps every version";
}

TEST_F(StoreTest, DroppedActionLeavesHashAndStateAndPublishesNothing) {
  auto first = std::make_shared<Gate>(false);
  auto second = std::make_shared<Gate>(true);
  // first drops Ignored, so second, later in the list, must never be asked.
  auto store = test_support::makeCounterStore(runtime, {first, second});
  record(store);
  const auto hash = store->stateHash();
  store->dispatch(Ignored{});
  runtime->runUntilIdle();
  EXPECT_EQ(store->stateHash(), hash);
  // Only the delivery made on subscribing; the dropped action published nothing.
  EXPECT_EQ(delivered.size(), 1U);
  EXPECT_EQ(first->asked, (std::vector<std::string>{"ignored"}));
  EXPECT_TRUE(second->asked.empty()) << "no later middleware is asked";
}

TEST_F(StoreTest, UnhandledActionRestampsAndPublishesAnEqualStateThatVersionObserversIgnore) {
  auto store = test_support::makeCounterStore(runtime);
  auto observer = std::make_shared<int>(0);
  int reactions = 0;
  // The reaction runs through DoWithVersion with the count's version; the counts below show an
  // Ignored publication does not trigger it but a zero increment does.
  store->publisher()
      .sink([&](const auto& s) { DoWithVersion(observer, s->count, [&] { ++reactions; }); })
      .store(subscriptions);
  const auto hash = store->stateHash();
  store->dispatch(Ignored{});
  runtime->runUntilIdle();
  EXPECT_NE(store->stateHash(), hash);
  EXPECT_EQ(reactions, 1) << "only the initial delivery";
  store->dispatch(Increment{0});  // same value, new version: observers react again
  runtime->runUntilIdle();
  EXPECT_EQ(reactions, 2);
}

TEST_F(StoreTest, ActionDispatchedFromASubscriberRunsAfterTheCurrentPublication) {
  auto store = test_support::makeCounterStore(runtime);
  std::vector<std::string> events;
  store->publisher()
      .sink([&](const auto& s) {
        events.push_back("A saw " + std::to_string(s->count.value()));
        // This dispatch is queued, so B still sees count 1 before A sees the result of adding 10.
        if (s->count.value() == 1) store->dispatch(Increment{10});
      })
      .store(subscriptions);
  store->publisher()
      .sink([&](const auto& s) { events.push_back("B saw " + std::to_string(s->count.value())); })
      .store(subscriptions);
  store->dispatch(Increment{1});
  runtime->runUntilIdle();
  // Trace: 0 on subscribing, 1 after the first action, then 11 once the nested Increment{10} is
  // reduced.
  EXPECT_EQ(events, (std::vector<std::string>{"A saw 0", "B saw 0", "A saw 1", "B saw 1",
                                              "A saw 11", "B saw 11"}));
}

TEST_F(StoreTest, CombinedReducerFoldsInListOrderAndSkipsReducersOfAnotherStateType) {
  // The reducer of another state type sits between the two appending reducers and must be skipped.
  auto reducers = std::make_shared<const CombinedReducer<CounterState>>(
      std::vector<ReducerPtr>{std::make_shared<test_support::CounterReducer>(),
                              std::make_shared<test_support::AppendingReducer>("1"),
                              std::make_shared<test_support::ForeignReducer>(),
                              std::make_shared<test_support::AppendingReducer>("2")});
  const auto result = reducers->handle(Rename{"x"}, CounterState{});
  // Rename sets "x", then the appending reducers add "1" and "2" in list order.
  EXPECT_EQ(result.name.value(), "x12");
  CounterState untouched;
  // An Increment leaves name untouched, so the appending reducers act only on some actions.
  const auto same = reducers->handle(Increment{0}, untouched);
  EXPECT_EQ(same.name, untouched.name);
}

TEST_F(StoreTest, QueuedWorkKeepsTheStoreAlive) {
  std::weak_ptr<test_support::CounterStore> weak;
  {
    // The last local reference goes out of scope while the dispatch is still queued.
    auto store = test_support::makeCounterStore(runtime);
    weak = store;
    store->dispatch(Increment{1});
  }
  // The queued work keeps the store alive until it has run.
  EXPECT_FALSE(weak.expired());
  runtime->runUntilIdle();
  EXPECT_TRUE(weak.expired());
}

TEST_F(StoreTest, WillChangeFiresBeforeTheNewStateIsStored) {
  auto store = test_support::makeCounterStore(runtime);
  std::vector<int> countAtWillChange;
  // The cancellable is held in handle so the sink stays subscribed for the whole test.
  auto handle = store->objectWillChange().sink(
      [&](const std::uint64_t&) { countAtWillChange.push_back(store->state()->count.value()); });
  store->dispatch(Increment{4});
  runtime->runUntilIdle();
  // One notice, seen while count was still 0, before the reduced state replaced it.
  EXPECT_EQ(countAtWillChange, (std::vector<int>{0}));
}

}  // namespace
}  // namespace halvoran
