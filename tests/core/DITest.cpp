/*
 * Checks the dependency container at compile time and at run time. Typed keys fix which service
 * type may be registered in a slot or resolved from it. At construction the container runs each
 * registration's factory in list order and skips any later registration for a slot that is already
 * taken. Factories receive the container's Context, and every resolve of a slot returns the same
 * shared instance. The library's registrations are wired to the main store, the theme hook and the
 * token probe, and `DI::shared()` builds a single container even when threads race for it.
 */
#include <gtest/gtest.h>

#include <latch>
#include <set>
#include <thread>
#include <type_traits>
#include <utility>

#include "core/di/DI.h"
#include "core/images/HalvoranImageCache.h"
#include "core/state/MainStore.h"
#include "core/state/app/AppAction.h"
#include "core/storage/ArchiverStore.h"
#include "core/storage/DataCache.h"
#include "core/storage/SecStore.h"
#include "core/store/StoreDiagnostics.h"
#include "platform/dispatch/Runtime.h"
#include "platform/time/DateProvider.h"
#include "support/Layers.h"
#include "support/core/CapturedLog.h"
#include "support/net/TokenFixtures.h"

namespace halvoran {
namespace {

using Name = DI::Name;
using Slot = DI::Slot;

// `id` records which registration built the instance, so the test can tell the first registration
// for a slot from a later one in the same slot.
struct FakeService {
  int id = 0;
};
// A type tied to no key, used only to show that a mismatched service type fails to compile.
struct OtherService {};

// Three FakeService keys reuse library slots; the builder key is never registered in the first
// test, so resolving it must give null.
constexpr DI::Key<FakeService> kFakeGateway{Slot::sessionGateway};
constexpr DI::Key<FakeService> kFakeApi{Slot::apiService};
constexpr DI::Key<FakeService> kFakeBuilder{Slot::alertBuilder};

// Whether a service can be asked for as `T` with `key`.
template <class T, class Key>
constexpr bool resolvesAs = requires(const DI& container, Key key) {
  // The requires-expression is true only when this call compiles, so a static_assert can check a
  // type mismatch without breaking the build.
  container.resolve<T>(key);
};

// A key makes the service's type: asking for another type, or registering another, does not build.
static_assert(resolvesAs<SecStore, decltype(Name::secStore)>);
static_assert(!resolvesAs<DataCache, decltype(Name::secStore)>);
static_assert(!resolvesAs<OtherService, decltype(kFakeGateway)>);
// Without an explicit type, resolve takes the type from the key and returns a const reference to
// the stored pointer, here the pointer to the AppStore.
static_assert(std::is_same_v<decltype(std::declval<const DI&>().resolve(Name::mainStore)),
                             const std::shared_ptr<AppStore>&>);
template <class Key, class Service>
constexpr bool registers = requires(Key key) {
  // True only when DI::service accepts a factory whose result type matches the key, so a pdfCache
  // factory that returns OtherService is rejected.
  DI::service(key, [](const DI::Context&) { return std::make_shared<Service>(); });
};
static_assert(registers<decltype(Name::pdfCache), DataCache>);
static_assert(!registers<decltype(Name::pdfCache), OtherService>);

TEST(DI, BuildsServicesOnceInListOrderAndHandsOutTheSameInstances) {
  std::vector<Slot> built;
  // Each factory appends its slot when it runs, so `built` shows which factories ran and in what
  // order.
  const auto fake = [&built](DI::Key<FakeService> key, int id) {
    return DI::service(key, [&built, key, id](const DI::Context&) {
      built.push_back(key.slot);
      return std::make_shared<FakeService>(FakeService{id});
    });
  };
  // The gateway slot is registered twice, with ids 1 and 3; only the first is expected to be built
  // and resolved.
  const DI container(
      {fake(kFakeGateway, 1), fake(kFakeApi, 2), fake(kFakeGateway, 3)},
      DI::Context{platform::Runtime::makeManual(), std::make_shared<ArchiverStore>()});
  EXPECT_EQ(built, (std::vector<Slot>{Slot::sessionGateway, Slot::apiService}))
      << "a second registration in a taken slot is not built";
  const auto& gateway = container.resolve(kFakeGateway);
  ASSERT_NE(gateway, nullptr);
  EXPECT_EQ(gateway->id, 1);
  // Comparing raw pointers shows that a second resolve returns the same instance rather than
  // building a new one.
  EXPECT_EQ(container.resolve(kFakeGateway).get(), gateway.get());
  EXPECT_EQ(container.resolve(kFakeApi)->id, 2);
  EXPECT_EQ(container.resolve(kFakeBuilder), nullptr) << "never registered";
}

TEST(DI, RegistrationsGiveTheContextToTheirServices) {
  const auto runtime = platform::Runtime::makeManual();
  const auto archiver = std::make_shared<ArchiverStore>();
  std::shared_ptr<ArchiverStore> seen;
  const DI container({DI::service(kFakeGateway,
                                  [&](const DI::Context& c) {
                                    // The factory runs while the container is being constructed,
                                    // so `seen` already holds the context's archiver when the
                                    // check below reads it.
                                    seen = c.archiverStore;
                                    return std::make_shared<FakeService>();
                                  })},
                     DI::Context{runtime, archiver});
  EXPECT_EQ(seen, archiver);
  EXPECT_EQ(container.archiverStore(), archiver);
}

TEST(DI, LibraryServicesInTheirOrder) {
  std::vector<Slot> slots;
  for (const auto& r : DI::registrations()) slots.push_back(r.slot);
  EXPECT_EQ(slots, (std::vector<Slot>{Slot::sessionGateway, Slot::mainStore, Slot::apiService,
                                      Slot::dateProvider, Slot::imageCache, Slot::pdfCache,
                                      Slot::reachability, Slot::secStore}));
  const auto runtime = platform::Runtime::makeManual();
  const DI container(DI::registrations(), DI::Context{runtime, std::make_shared<ArchiverStore>()});
  // The date provider service is the runtime's own object, compared by pointer.
  EXPECT_EQ(container.resolve(Name::dateProvider), runtime->dateProvider());
  const auto& images = container.resolve(Name::imageCache);
  ASSERT_NE(images, nullptr);
  EXPECT_EQ(images->nonPHICache()->name(), "non-phi-cache");
  // The PHI and non-PHI image caches must use different directories, so clearing one cannot remove
  // the other's files.
  EXPECT_NE(images->cache()->directory(), images->nonPHICache()->directory());
  EXPECT_NE(container.resolve(Name::pdfCache), nullptr);
  const auto& secStore = container.resolve(Name::secStore);
  ASSERT_NE(secStore, nullptr);
  EXPECT_FALSE(secStore->isConfigured());
  EXPECT_FALSE(container.sessionTokenProbe()->heldTokenExpiry()) << "no token is held yet";

  // The main store is the store of App::State, quiet, and reduces on the container's runtime.
  const auto& store = container.resolve(Name::mainStore);
  ASSERT_NE(store, nullptr);
  EXPECT_FALSE(store->isLogging());
  EXPECT_EQ(store->stateQueue()->label(), "halvoran.state.sync");
  // On a manual runtime the reduction runs only inside runUntilIdle, so the state is read after
  // that call.
  store->dispatch(App::Action::logOut());
  runtime->runUntilIdle();
  EXPECT_EQ(store->state()->access.value(), App::Access::loggedOut);
}

TEST(DI, TheMainStoreReachesTheContainersThemeHookAndTokenProbe) {
  const auto runtime = platform::Runtime::makeManual();
  const DI container(DI::registrations(), DI::Context{runtime, std::make_shared<ArchiverStore>()});
  int emptied = 0;
  container.themeColourCacheHook()->install([&] { ++emptied; });
  // A configuration update goes through the main store to the container's theme hook, which should
  // run exactly once.
  container.resolve(Name::mainStore)
      ->dispatch(App::Action::configUpdated(std::make_shared<HalvoranConfig>()));
  runtime->runUntilIdle();
  EXPECT_EQ(emptied, 1);

  const auto token = testing_net::tokenWithRoot("https://api.example.test/");
  // Once a JWT is stored in the secure store, the container's probe reports that token's expiry,
  // so the probe reads from the secure store.
  container.resolve(Name::secStore)->setJwt(std::make_shared<const HalvoranJWT>(token));
  EXPECT_EQ(container.sessionTokenProbe()->heldTokenExpiry(), token.expiresAt())
      << "the secure store answers the probe";
}

TEST(DI, SharedContainerIsBuiltOnceWhenThreadsRaceForIt) {
  constexpr int kThreads = 8;
  // The latch releases all eight threads together so that they race on the first call to
  // `shared()`.
  std::latch ready(kThreads);
  std::vector<const DI*> seen(kThreads);
  std::vector<const SecStore*> stores(kThreads);
  {
    // jthreads join when this scope ends, so both vectors are fully written before the checks
    // below run.
    std::vector<std::jthread> threads;
    for (int i = 0; i < kThreads; ++i) {
      threads.emplace_back([&, i] {
        ready.arrive_and_wait();
        seen[i] = &DI::shared();
        stores[i] = seen[i]->resolve(Name::secStore).get();
      });
    }
  }
  // A set of the returned pointers with one element means every thread got the same container and
  // the same secure store.
  EXPECT_EQ(std::set<const DI*>(seen.begin(), seen.end()).size(), 1U);
  EXPECT_EQ(std::set<const SecStore*>(stores.begin(), stores.end()).size(), 1U);
  EXPECT_NE(stores[0], nullptr);
  EXPECT_NE(DI::shared().archiverStore(), nullptr);
}

}  // namespace
}  // namespace halvoran
