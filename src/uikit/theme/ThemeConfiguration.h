#pragma once

#include <halvoran/HalvoranConfig.h>

#include <functional>
#include <memory>

namespace halvoran::core {
class DI;
}  // namespace halvoran::core

namespace halvoran::uikit {

// Where the theme reads the host's colours: the configuration of the main store's current state,
// found in the service container at every read.
class ThemeConfiguration {
 public:
  // The configuration now; null when the container holds no main store.
  static std::shared_ptr<const HalvoranConfig> current();

  // Runs `task` on the main store's queue after the work queued there now, so after a state that
  // is being reduced has been published; nothing when the container holds no main store.
  static void afterPendingUpdates(std::function<void()> task);

  // Registers how the theme's colour cache is emptied with the container's colour-cache hook, which
  // the main store runs when a new configuration arrives; a later `useContainer` registers it with
  // that container too.
  static void installCacheReset(std::function<void()> reset);

  // Reads from `container` from now on (it must outlive its use); null goes back to the process's
  // container. For containers built by tests.
  static void useContainer(const core::DI* container);
  // The container read from now: the one `useContainer` chose, else the process's.
  static const core::DI& container();
};

}  // namespace halvoran::uikit
