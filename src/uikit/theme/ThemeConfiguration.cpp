/*
 * Connects the theme to the service container. A process-wide atomic slot holds a container chosen
 * by tests; when it is empty, DI::shared() is used, and the main store is resolved from whichever
 * container applies on every read. The cache-reset routine lives in a mutex-guarded singleton, so
 * it can be installed with the current container's colour-cache hook both when it is set and
 * whenever useContainer switches containers.
 */
#include "uikit/theme/ThemeConfiguration.h"

#include <atomic>
#include <memory>
#include <mutex>

#include "core/di/DI.h"
#include "core/state/MainStore.h"

namespace halvoran::uikit {

using core::DI;
namespace {

// A function-local static, initialised on first use; null means the process's own container.
std::atomic<const DI*>& containerSlot() {
  static std::atomic<const DI*> slot{nullptr};
  return slot;
}

const std::shared_ptr<core::AppStore>& mainStore() {
  return ThemeConfiguration::container().resolve(DI::Name::mainStore);
}

// The theme's reset, kept to register with every container the theme reads from.
struct CacheReset {
  std::mutex mutex;
  std::function<void()> routine;
};
CacheReset& cacheReset() {
  // Never destroyed, so work still running on the runtime's threads at exit may use it.
  static CacheReset* const instance = std::make_unique<CacheReset>().release();
  return *instance;
}

// Copies the routine under the lock and installs it after the lock is released, so the hook's
// install never runs while the mutex is held. Nothing is installed while no routine has been set.
void registerCacheReset(const DI& di) {
  std::function<void()> routine;
  {
    const std::lock_guard lock(cacheReset().mutex);
    routine = cacheReset().routine;
  }
  if (routine) di.themeColourCacheHook()->install(std::move(routine));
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

void ThemeConfiguration::installCacheReset(std::function<void()> reset) {
  {
    const std::lock_guard lock(cacheReset().mutex);
    cacheReset().routine = std::move(reset);
  }
  registerCacheReset(container());
}

const DI& ThemeConfiguration::container() {
  // The acquire load pairs with the release store in useContainer, so a container stored there is
  // seen fully set up here.
  const DI* chosen = containerSlot().load(std::memory_order_acquire);
  return chosen ? *chosen : DI::shared();
}

void ThemeConfiguration::useContainer(const DI* chosen) {
  containerSlot().store(chosen, std::memory_order_release);
  registerCacheReset(container());
}

}  // namespace halvoran::uikit
