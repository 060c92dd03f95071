#pragma once

#include <halvoran/HalvoranConfig.h>

#include <memory>

#include "core/di/DI.h"
#include "core/state/MainStore.h"
#include "platform/dispatch/Runtime.h"
#include "support/Layers.h"

namespace halvoran::test_support {

// A service container holding a real main store on the given runtime, made the theme's source of
// host colours while the fixture lives. The colour cache starts and ends empty.
class ThemeStoreFixture {
 public:
  explicit ThemeStoreFixture(std::shared_ptr<platform::Runtime> runtime);
  ~ThemeStoreFixture();
  ThemeStoreFixture(const ThemeStoreFixture&) = delete;
  ThemeStoreFixture& operator=(const ThemeStoreFixture&) = delete;

  const std::shared_ptr<AppStore>& store() const;
  // Dispatches `configUpdated` with `values`; the caller runs the queues.
  void updateConfig(HalvoranConfig::Values values) const;

 private:
  std::shared_ptr<platform::Runtime> runtime_;
  DI container_;
};

}  // namespace halvoran::test_support
