/*
 * Keeps the installed HUD in one function-local `platform::InstalledObject`, and the two functions
 * forward to its `get` and `install`.
 */
#include "uikit/helpers/InstalledHud.h"

#include <utility>

#include "core/effects/EffectPorts.h"
#include "platform/foundation/InstalledObject.h"

namespace halvoran::uikit {
namespace {

platform::InstalledObject<core::Hud>& slot() {
  // A function-local static is initialised once, on first use, and that initialisation is
  // thread-safe under C++11 and later.
  static platform::InstalledObject<core::Hud> s;
  return s;
}

}  // namespace

std::shared_ptr<core::Hud> installedHud() {
  return slot().get();
}

std::shared_ptr<core::Hud> installHud(std::shared_ptr<core::Hud> hud) {
  return slot().install(std::move(hud));
}

}  // namespace halvoran::uikit
