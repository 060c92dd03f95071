/*
 * Holds the installed effect ports in one static slot guarded by a mutex. Reads copy the ports
 * under the lock and then replace their HUD with `installedHud()` outside it; installs swap the
 * whole value under the lock.
 */
#include "uikit/helpers/InstalledEffectPorts.h"

#include <mutex>
#include <utility>

#include "uikit/helpers/InstalledHud.h"

namespace halvoran::uikit {
namespace {

struct PortsSlot {
  std::mutex mutex;
  core::EffectPorts ports;
};

PortsSlot& portsSlot() {
  static PortsSlot s;
  return s;
}

}  // namespace

core::EffectPorts installedEffectPorts() {
  core::EffectPorts ports;
  {
    const std::lock_guard lock(portsSlot().mutex);
    ports = portsSlot().ports;
  }
  // Whatever HUD was stored with the ports is overwritten here by the HUD from its own slot.
  ports.hud = installedHud();
  return ports;
}

core::EffectPorts installEffectPorts(core::EffectPorts ports) {
  const std::lock_guard lock(portsSlot().mutex);
  // `std::exchange` returns the previous ports as they were stored, HUD included.
  return std::exchange(portsSlot().ports, std::move(ports));
}

}  // namespace halvoran::uikit
