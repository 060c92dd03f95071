#include "core/di/DI.h"

#include <mutex>

#include "core/di/LiveServices.h"
#include "core/images/HalvoranImageCache.h"
#include "core/session/SessionGateway.h"
#include "core/state/MainStore.h"
#include "core/storage/ArchiverStore.h"
#include "core/storage/DataCache.h"
#include "core/storage/SecStore.h"
#include "logging/Logger.h"
#include "net/HalvoranJWT.h"
#include "platform/dispatch/Runtime.h"
#include "platform/time/DateProvider.h"

namespace halvoran::core {

namespace {

// The store of App::State, taken as the store itself; what must live as long as it does (the
// logger's level follower) stays attached to it.
std::shared_ptr<AppStore> makeSharedMainStore(const DI::Context& context) {
  auto main = std::make_shared<MainStore>(makeMainStore(
      context.runtime, MainStoreLinks{context.themeColourCacheHook, context.sessionTokenProbe}));
  AppStore* store = main->store.get();
  auto shared = std::shared_ptr<AppStore>(std::move(main), store);
  context.mainStoreHandle->set(shared);
  return shared;
}

// The secure store, and the probe through which the state's debug text learns whether a token is
// held and until when, without ever seeing the token.
std::shared_ptr<SecStore> makeSecStore(SessionTokenProbe& probe) {
  auto store = std::make_shared<SecStore>();
  probe.install([weak = std::weak_ptr<SecStore>(store)]() -> std::optional<platform::Date> {
    const auto held = weak.lock();
    const auto jwt = held ? held->jwt() : nullptr;
    if (!jwt) return std::nullopt;
    return jwt->expiresAt();
  });
  return store;
}

}  // namespace

namespace {

struct UpperRegistrations {
  std::mutex mutex;
  std::function<std::vector<DI::Registration>()> make;
};

UpperRegistrations& upperRegistrations() {
  static UpperRegistrations upper;
  return upper;
}

std::vector<DI::Registration> processRegistrations() {
  auto all = DI::registrations();
  auto& upper = upperRegistrations();
  const std::lock_guard lock(upper.mutex);
  if (upper.make) {
    for (auto& registration : upper.make()) all.push_back(std::move(registration));
  }
  return all;
}

}  // namespace

void DI::setUpperRegistrations(std::function<std::vector<Registration>()> registrations) {
  auto& upper = upperRegistrations();
  const std::lock_guard lock(upper.mutex);
  upper.make = std::move(registrations);
}

const DI& DI::shared() {
  static const DI container(processRegistrations(), Context{platform::Runtime::shared(),
                                                            std::make_shared<ArchiverStore>()});
  return container;
}

std::vector<DI::Registration> DI::registrations() {
  // The services of the layers above the core are not in this list: the facade adds them through
  // `setUpperRegistrations`, and the process's container builds them after these, in the order
  // the facade gives. No service's constructor may use `DI::shared()`.
  return {
      service(kSessionGateway,
              [](const Context& c) {
                return std::make_shared<SessionGateway>(c.runtime, c.archiverStore);
              }),
      service(Name::mainStore, [](const Context& c) { return makeSharedMainStore(c); }),
      service(Name::apiService, [](const Context& c) { return makeLiveApiService(c); }),
      service(Name::dateProvider, [](const Context& c) { return c.runtime->dateProvider(); }),
      service(Name::imageCache, [](const Context&) { return HalvoranImageCache::makeDefault(); }),
      service(Name::pdfCache, [](const Context&) { return std::make_shared<DataCache>(); }),
      service(Name::reachability, [](const Context& c) { return makeLiveReachability(c); }),
      service(Name::secStore, [](const Context& c) { return makeSecStore(*c.sessionTokenProbe); }),
  };
}

DI::DI(const std::vector<Registration>& registrations, Context context)
    : context_(std::move(context)) {
  for (const auto& registration : registrations) {
    auto& slot = dependencies_[index(registration.slot)];
    if (slot.has_value()) continue;
    slot = registration.make(context_);
    if (registration.asBase) bases_[index(registration.slot)] = registration.asBase(slot);
  }
}

}  // namespace halvoran::core
