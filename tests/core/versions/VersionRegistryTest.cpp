#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "core/versions/DoWithVersion.h"
#include "platform/dispatch/Runtime.h"
#include "support/Layers.h"
#include "support/core/CounterStore.h"

namespace halvoran {
namespace {

// An identity stays recorded while any copy of its version exists (so meeting a copy again runs
// nothing) and leaves every observer's set with the last copy.
TEST(VersionRegistry, ForgetsAnIdentityWithTheLastCopyOfItsVersion) {
  auto& registry = VersionRegistry::shared();
  const auto first = std::make_shared<int>(1);
  const auto second = std::make_shared<int>(2);
  const auto before = registry.identityCount();
  std::optional<Version<int>> original(Version<int>(5));
  std::optional<Version<int>> copy = original;
  EXPECT_TRUE(DoWithVersion(first, *original, [] {}));
  EXPECT_TRUE(DoWithVersion(second, *copy, [] {}));
  EXPECT_EQ(registry.identityCount(), before + 2);
  original.reset();
  EXPECT_EQ(registry.identityCount(), before + 2) << "a copy is left";
  EXPECT_FALSE(DoWithVersion(first, *copy, [] {})) << "still met through the copy";
  copy.reset();
  EXPECT_EQ(registry.identityCount(), before);
}

// Twenty-five observers live through 100,000 dispatches, hopping to the main queue and reacting
// per version as screens do: the registry holds what they can still meet (the current state's
// versions), however many they have met.
TEST(VersionRegistry, StaysFlatForLongLivedObserversOfAStore) {
  constexpr int kObservers = 25;
  constexpr int kDispatches = 100'000;
  constexpr int kBatch = 100;
  auto runtime = platform::Runtime::makeManual();
  auto store = test_support::makeCounterStore(runtime);
  auto& registry = VersionRegistry::shared();
  const auto before = registry.identityCount();
  long reactions = 0;
  std::vector<std::shared_ptr<int>> observers;
  platform::CancellableSet subscriptions;
  for (int o = 0; o < kObservers; ++o) {
    auto observer = observers.emplace_back(std::make_shared<int>(o));
    store->publisher()
        .receive(runtime->mainQueue())
        .sink([&reactions, observer](const auto& state) {
          DoWithVersion(observer, state->count, [&] { ++reactions; });
          DoWithVersion(observer, state->name, [&] { ++reactions; });
        })
        .store(subscriptions);
  }
  runtime->runUntilIdle();
  std::size_t largest = 0;
  for (int sent = 0; sent < kDispatches; sent += kBatch) {
    for (int i = 0; i < kBatch; ++i) store->dispatch(test_support::Increment{1});
    runtime->runUntilIdle();
    largest = std::max(largest, registry.identityCount() - before);
  }
  EXPECT_EQ(store->state()->count.value(), kDispatches);
  EXPECT_EQ(reactions, long{kObservers} * (kDispatches + 2)) << "every count, and the name once";
  EXPECT_EQ(largest, std::size_t{2 * kObservers}) << "the current count and name, per observer";
}

}  // namespace
}  // namespace halvoran
