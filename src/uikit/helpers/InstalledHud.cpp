#include "uikit/helpers/InstalledHud.h"

#include <mutex>
#include <utility>

#include "core/effects/EffectPorts.h"

namespace halvoran::uikit {
namespace {

struct Slot {
  std::mutex mutex;
  std::shared_ptr<core::Hud> hud;
};

Slot& slot() {
  static Slot s;
  return s;
}

}  // namespace

std::shared_ptr<core::Hud> installedHud() {
  const std::lock_guard lock(slot().mutex);
  return slot().hud;
}

std::shared_ptr<core::Hud> installHud(std::shared_ptr<core::Hud> hud) {
  const std::lock_guard lock(slot().mutex);
  return std::exchange(slot().hud, std::move(hud));
}

}  // namespace halvoran::uikit
