#pragma once

#include <optional>

#include "core/state/RoutineSlot.h"
#include "platform/time/DateProvider.h"

namespace halvoran::core {

// Tells the main store's debug texts whether a session token is held, and until when it is valid,
// without a text ever seeing the token. The container holds the library's one probe, and the
// secure store's registration installs what it asks; until then no token is reported. Safe to
// install and read from any thread.
class SessionTokenProbe {
 public:
  // The expiry of the held token, or none when no token is held.
  using Probe = RoutineSlot<std::optional<platform::Date>>::Routine;

  void install(Probe probe) { probe_.install(std::move(probe)); }
  std::optional<platform::Date> heldTokenExpiry() const { return probe_.run(); }

 private:
  RoutineSlot<std::optional<platform::Date>> probe_;
};

}  // namespace halvoran::core
