#include "core/di/DI.h"

#include "core/images/HalvoranImageCache.h"
#include "core/logger/Logger.h"
#include "core/storage/ArchiverStore.h"
#include "core/storage/DataCache.h"
#include "core/storage/SecStore.h"
#include "platform/dispatch/Runtime.h"
#include "platform/time/DateProvider.h"

namespace halvoran {

const DI& DI::shared() {
  static const DI container = [] {
    // The store's own diagnostic lines go through the logger from the start.
    Logger::installStoreLog();
    return DI(registrations(),
              Context{platform::Runtime::shared(), std::make_shared<ArchiverStore>()});
  }();
  return container;
}

std::vector<DI::Registration> DI::registrations() {
  // Services that other parts of the library provide join this list, each with one line in its
  // place: the session gateway, the main store and the REST client before the date provider;
  // reachability, the WebSocket monitor (with `Ticker::make`) and the video connection pool
  // before the secure store. No service's constructor may use `DI::shared()`.
  return {
      service<platform::DateProvider>(Name::dateProvider,
                                      [](const Context& c) { return c.runtime->dateProvider(); }),
      service<HalvoranImageCache>(Name::imageCache,
                                  [](const Context&) { return HalvoranImageCache::makeDefault(); }),
      service<DataCache>(Name::pdfCache,
                         [](const Context&) { return std::make_shared<DataCache>(); }),
      service<SecStore>(Name::secStore,
                        [](const Context&) { return std::make_shared<SecStore>(); }),
  };
}

DI::DI(const std::vector<Registration>& registrations, Context context)
    : context_(std::move(context)) {
  for (const auto& registration : registrations) {
    auto& slot = dependencies_[index(registration.name)];
    if (!slot.has_value()) slot = registration.make(context_);
  }
}

}  // namespace halvoran
