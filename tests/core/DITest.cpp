#include <gtest/gtest.h>

#include <latch>
#include <set>
#include <thread>

#include "core/di/DI.h"
#include "core/images/HalvoranImageCache.h"
#include "core/state/AppAction.h"
#include "core/state/MainStore.h"
#include "core/state/SessionTokenProbe.h"
#include "core/storage/ArchiverStore.h"
#include "core/storage/DataCache.h"
#include "core/storage/SecStore.h"
#include "core/store/StoreDiagnostics.h"
#include "platform/dispatch/Runtime.h"
#include "platform/time/DateProvider.h"
#include "support/core/CapturedLog.h"

namespace halvoran {
namespace {

using Name = DI::Name;

struct FakeService {
  int id = 0;
};
struct OtherService {};

TEST(DI, BuildsServicesOnceInListOrderAndHandsOutTheSameInstances) {
  std::vector<Name> built;
  const auto fake = [&built](Name name, int id) {
    return DI::service<FakeService>(name, [&built, name, id](const DI::Context&) {
      built.push_back(name);
      return std::make_shared<FakeService>(FakeService{id});
    });
  };
  const DI container(
      {fake(Name::sessionGateway, 1), fake(Name::mainStore, 2), fake(Name::apiService, 3),
       fake(Name::mainStore, 4)},
      DI::Context{platform::Runtime::makeManual(), std::make_shared<ArchiverStore>()});
  EXPECT_EQ(built, (std::vector<Name>{Name::sessionGateway, Name::mainStore, Name::apiService}))
      << "a second registration under a taken name is not built";
  const auto& store = container.resolve<FakeService>(Name::mainStore);
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->id, 2);
  EXPECT_EQ(container.resolve<FakeService>(Name::mainStore).get(), store.get());
  EXPECT_EQ(container.resolve<OtherService>(Name::mainStore), nullptr) << "wrong type";
  EXPECT_EQ(container.resolve<FakeService>(Name::alertBuilder), nullptr) << "never registered";
}

TEST(DI, RegistrationsGiveTheContextToTheirServices) {
  const auto runtime = platform::Runtime::makeManual();
  const auto archiver = std::make_shared<ArchiverStore>();
  std::shared_ptr<ArchiverStore> seen;
  const DI container({DI::service<FakeService>(Name::sessionGateway,
                                               [&](const DI::Context& c) {
                                                 seen = c.archiverStore;
                                                 return std::make_shared<FakeService>();
                                               })},
                     DI::Context{runtime, archiver});
  EXPECT_EQ(seen, archiver);
  EXPECT_EQ(container.archiverStore(), archiver);
}

TEST(DI, LibraryServicesInTheirOrder) {
  std::vector<Name> names;
  for (const auto& r : DI::registrations()) names.push_back(r.name);
  EXPECT_EQ(names, (std::vector<Name>{Name::mainStore, Name::apiService, Name::dateProvider,
                                      Name::imageCache, Name::pdfCache, Name::secStore}));
  const auto runtime = platform::Runtime::makeManual();
  const DI container(DI::registrations(), DI::Context{runtime, std::make_shared<ArchiverStore>()});
  EXPECT_EQ(container.resolve<platform::DateProvider>(Name::dateProvider), runtime->dateProvider());
  const auto& images = container.resolve<HalvoranImageCache>(Name::imageCache);
  ASSERT_NE(images, nullptr);
  EXPECT_EQ(images->nonPHICache()->name(), "non-phi-cache");
  EXPECT_NE(images->cache()->directory(), images->nonPHICache()->directory());
  EXPECT_NE(container.resolve<DataCache>(Name::pdfCache), nullptr);
  const auto& secStore = container.resolve<SecStore>(Name::secStore);
  ASSERT_NE(secStore, nullptr);
  EXPECT_FALSE(secStore->isConfigured());
  EXPECT_FALSE(SessionTokenProbe::heldTokenExpiry()) << "the state's debug text sees no token";

  // The main store is the store of App::State, quiet, and reduces on the container's runtime.
  const auto& store = container.resolve<AppStore>(Name::mainStore);
  ASSERT_NE(store, nullptr);
  EXPECT_FALSE(store->isLogging());
  EXPECT_EQ(store->stateQueue()->label(), "halvoran.state.sync");
  store->dispatch(App::Action::logOut());
  runtime->runUntilIdle();
  EXPECT_EQ(store->state()->access.value(), App::Access::loggedOut);
}

TEST(DI, SharedContainerIsBuiltOnceWhenThreadsRaceForIt) {
  constexpr int kThreads = 8;
  std::latch ready(kThreads);
  std::vector<const DI*> seen(kThreads);
  std::vector<const SecStore*> stores(kThreads);
  {
    std::vector<std::jthread> threads;
    for (int i = 0; i < kThreads; ++i) {
      threads.emplace_back([&, i] {
        ready.arrive_and_wait();
        seen[i] = &DI::shared();
        stores[i] = seen[i]->resolve<SecStore>(Name::secStore).get();
      });
    }
  }
  EXPECT_EQ(std::set<const DI*>(seen.begin(), seen.end()).size(), 1U);
  EXPECT_EQ(std::set<const SecStore*>(stores.begin(), stores.end()).size(), 1U);
  EXPECT_NE(stores[0], nullptr);
  EXPECT_NE(DI::shared().archiverStore(), nullptr);
}

}  // namespace
}  // namespace halvoran
