#pragma once

#include <functional>

#include "core/state/RoutineSlot.h"

namespace halvoran::core {

// The theme keeps a cache of colours computed from the configuration. The state lives below the
// theme, so the theme registers here how its cache is emptied, and the main store runs that on the
// main queue whenever a new configuration arrives. The container holds the library's one hook.
// Safe to register and run from any thread.
class ThemeColourCacheHook {
 public:
  void install(std::function<void()> emptyCache) { routine_.install(std::move(emptyCache)); }
  // Runs the registered routine; nothing when none is registered.
  void emptyCache() const { routine_.run(); }

 private:
  RoutineSlot<void> routine_;
};

}  // namespace halvoran::core
