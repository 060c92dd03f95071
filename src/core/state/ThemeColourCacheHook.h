#pragma once

#include <functional>

namespace halvoran {

// The theme keeps a process-wide cache of colours computed from the configuration. The state lives
// below the theme, so the theme registers here how its cache is emptied, and the main store runs
// that on the main queue whenever a new configuration arrives. Safe to register and run from any
// thread.
class ThemeColourCacheHook {
 public:
  static void install(std::function<void()> emptyCache);
  // Runs the registered routine; nothing when none is registered.
  static void emptyCache();
};

}  // namespace halvoran
