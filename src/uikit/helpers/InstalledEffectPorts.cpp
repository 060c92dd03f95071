#include "uikit/helpers/InstalledEffectPorts.h"

#include <mutex>
#include <utility>

#include "uikit/helpers/InstalledHud.h"

namespace halvoran::uikit {
namespace {

struct Slot {
  std::mutex mutex;
  core::EffectPorts ports;
};

Slot& slot() {
  static Slot s;
  return s;
}

}  // namespace

core::EffectPorts installedEffectPorts() {
  core::EffectPorts ports;
  {
    const std::lock_guard lock(slot().mutex);
    ports = slot().ports;
  }
  ports.hud = installedHud();
  return ports;
}

core::EffectPorts installEffectPorts(core::EffectPorts ports) {
  const std::lock_guard lock(slot().mutex);
  return std::exchange(slot().ports, std::move(ports));
}

}  // namespace halvoran::uikit
