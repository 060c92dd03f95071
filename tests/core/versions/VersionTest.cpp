/*
 * Checks that a Version's equality, hash and uuid follow an identity that copies share, not its
 * payload, and that DoWithVersion runs its task only the first time a given observer meets a given
 * version identity. Each test calls DoWithVersion with a shared or weak observer and compares its
 * boolean result with whether the task actually ran. The VersionRegistry is one shared instance
 * for the process, so its observer count is read relative to a baseline taken after prune().
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/versions/DoWithVersion.h"
#include "support/Layers.h"

namespace halvoran {
namespace {

// Two Versions built from the same payload 5 compare unequal, while a copy shares the identity,
// uuid, hash and even the payload's address.
TEST(Version, IdentityDecidesEqualityNotPayload) {
  const Version<int> a(5);
  const Version<int> b(5);
  const Version<int> copy = a;
  EXPECT_NE(a, b);
  EXPECT_EQ(a, copy);
  EXPECT_EQ(a.uuid(), copy.uuid());
  // 36 is the length of a UUID in its usual hyphenated text form (8-4-4-4-12).
  EXPECT_EQ(a.uuid().size(), 36U);
  EXPECT_EQ(std::hash<Version<int>>{}(a), std::hash<Version<int>>{}(copy));
  EXPECT_EQ(&a.value(), &copy.value()) << "copies share the payload";
}

TEST(Version, DebugDescription) {
  const Version<std::string> v(std::string("abc"));
  EXPECT_EQ(v.debugDescription(), "Version of abc. UUID: " + v.uuid());
  // Only the first 22 characters are compared because the uuid that follows is random; a bool
  // payload is printed as "true".
  EXPECT_EQ(Version<bool>(true).debugDescription().substr(0, 22), "Version of true. UUID:");
}

// Each step: which observer, which version, whether the task must run.
TEST(DoWithVersion, RunsOncePerObserverPerVersion) {
  auto first = std::make_shared<int>(1);
  auto second = std::make_shared<int>(2);
  const Version<int> v1(7);
  const Version<int> v2(8);
  // Same payload 7 as v1 but a fresh identity, so the last step still runs the task.
  const Version<int> v1equalPayload(7);
  const struct {
    std::shared_ptr<int> observer;
    Version<int> version;
    bool runs;
    const char* why;
  } steps[] = {
      {first, v1, true, "first call of a new observer"},
      {first, v1, false, "same version again"},
      {first, v2, true, "a new version of the field"},
      {first, v1, false, "back to a version met before"},
      {second, v1, true, "another observer, same version"},
      {second, v1, false, "the other observer again"},
      {first, v1equalPayload, true, "equal payload, new identity"},
  };
  // Steps run in table order because each one depends on which versions earlier steps marked as
  // met; a fresh counter per step shows whether this call alone ran the task.
  for (const auto& step : steps) {
    int ran = 0;
    EXPECT_EQ(DoWithVersion(step.observer, step.version, [&] { ++ran; }), step.runs) << step.why;
    EXPECT_EQ(ran, step.runs ? 1 : 0) << step.why;
  }
}

TEST(DoWithVersion, GatesPerObserverNotPerTask) {
  auto observer = std::make_shared<int>(0);
  const Version<int> v(1);
  std::string ran;
  DoWithVersion(observer, v, [&] { ran += "a"; });
  // This task differs from the first but is skipped: the gate is keyed on observer and version,
  // not on the closure.
  DoWithVersion(observer, v, [&] { ran += "b"; });
  EXPECT_EQ(ran, "a");
}

TEST(DoWithVersion, TaskMayReenter) {
  auto observer = std::make_shared<int>(0);
  const Version<int> outer(1);
  const Version<int> inner(2);
  bool innerRan = false;
  // The inner call for the same observer happens while the outer task is still running, and it
  // runs because the inner version has not been met yet.
  DoWithVersion(observer, outer, [&] { innerRan = DoWithVersion(observer, inner, [] {}); });
  EXPECT_TRUE(innerRan);
}

TEST(DoWithVersion, GoneObserverRunsNothingAndIsPruned) {
  auto& registry = VersionRegistry::shared();
  // Pruning first keeps observers left over from earlier tests from changing the count between the
  // baseline and the end.
  registry.prune();
  const auto before = registry.observerCount();
  std::weak_ptr<int> weak;
  {
    auto observer = std::make_shared<int>(0);
    weak = observer;
    DoWithVersion(observer, Version<int>(1), [] {});
    EXPECT_EQ(registry.observerCount(), before + 1);
  }
  // The observer has expired, so the call returns false and FAIL inside the task is never reached.
  EXPECT_FALSE(DoWithVersion(weak, Version<int>(2), [] { FAIL(); }));
  registry.prune();
  EXPECT_EQ(registry.observerCount(), before);
}

TEST(DoWithVersion, NewObserverAtAReusedAddressStartsEmpty) {
  static int slot = 0;  // both observers live at this address, with different owners
  const Version<int> v(3);
  auto ownerA = std::make_shared<int>(0);
  std::shared_ptr<int> a(ownerA, &slot);
  EXPECT_TRUE(DoWithVersion(a, v, [] {}));
  a.reset();
  ownerA.reset();
  auto ownerB = std::make_shared<int>(0);
  std::shared_ptr<int> b(ownerB, &slot);
  // The aliasing constructor gives b the address of slot but a different owner than a, and b still
  // starts with an empty set, so an observer is not recognised by its address alone.
  EXPECT_TRUE(DoWithVersion(b, v, [] {}));
  EXPECT_FALSE(DoWithVersion(b, v, [] {}));
}

}  // namespace
}  // namespace halvoran
