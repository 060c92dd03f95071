#include "uikit/theme/ThemeConfiguration.h"

#include <atomic>

#include "core/di/DI.h"
#include "core/state/MainStore.h"

namespace halvoran::uikit {
namespace {

std::atomic<const DI*>& containerSlot() {
  static std::atomic<const DI*> slot{nullptr};
  return slot;
}

const std::shared_ptr<AppStore>& mainStore() {
  const DI* container = containerSlot().load(std::memory_order_acquire);
  const DI& di = container ? *container : DI::shared();
  return di.resolve<AppStore>(DI::Name::mainStore);
}

}  // namespace

std::shared_ptr<const HalvoranConfig> ThemeConfiguration::current() {
  const auto& store = mainStore();
  if (!store) return nullptr;
  return store->state()->config.value();
}

void ThemeConfiguration::afterPendingUpdates(std::function<void()> task) {
  if (const auto& store = mainStore()) store->stateQueue()->async(std::move(task));
}

void ThemeConfiguration::useContainer(const DI* container) {
  containerSlot().store(container, std::memory_order_release);
}

}  // namespace halvoran::uikit
