/*
 * Builds a service container that registers only the main store and points the theme configuration
 * at it for as long as the fixture lives. The styles' colour cache is emptied on both construction
 * and destruction, so no resolved colour carries over between tests. Config updates go out through
 * the store's dispatch, and the caller runs the queues.
 */
#include "uikit/ThemeStoreFixture.h"

#include "core/state/app/AppAction.h"
#include "support/Layers.h"
#include "uikit/theme/Styles.h"
#include "uikit/theme/ThemeConfiguration.h"

namespace halvoran::test_support {
namespace {

std::vector<DI::Registration> mainStoreOnly() {
  return {DI::service(DI::Name::mainStore, [](const DI::Context& c) {
    auto main = std::make_shared<MainStore>(
        makeMainStore(c.runtime, MainStoreLinks{c.themeColourCacheHook, c.sessionTokenProbe}));
    AppStore* store = main->store.get();
    // The aliasing constructor shares ownership of the whole MainStore while pointing at its
    // AppStore, so holding the store keeps its holder alive.
    return std::shared_ptr<AppStore>(std::move(main), store);
  })};
}

}  // namespace

ThemeStoreFixture::ThemeStoreFixture(std::shared_ptr<platform::Runtime> runtime)
    : runtime_(std::move(runtime)), container_(mainStoreOnly(), DI::Context{runtime_, nullptr}) {
  uikit::ThemeConfiguration::useContainer(&container_);
  uikit::Styles::emptyColorCache();
}

ThemeStoreFixture::~ThemeStoreFixture() {
  uikit::ThemeConfiguration::useContainer(nullptr);
  uikit::Styles::emptyColorCache();
}

const std::shared_ptr<AppStore>& ThemeStoreFixture::store() const {
  return container_.resolve(DI::Name::mainStore);
}

void ThemeStoreFixture::updateConfig(HalvoranConfig::Values values) const {
  store()->dispatch(
      App::Action::configUpdated(std::make_shared<const HalvoranConfig>(std::move(values))));
}

}  // namespace halvoran::test_support
