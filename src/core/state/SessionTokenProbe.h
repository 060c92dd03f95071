#pragma once

#include <functional>
#include <optional>

#include "platform/time/DateProvider.h"

namespace halvoran {

// Tells the state's debug text whether a session token is held, and until when it is valid,
// without the text ever seeing the token. Whoever owns the secure store installs the probe; until
// then no token is reported. Safe to install and read from any thread.
class SessionTokenProbe {
 public:
  // The expiry of the held token, or none when no token is held.
  using Probe = std::function<std::optional<platform::Date>()>;

  static void install(Probe probe);
  static std::optional<platform::Date> heldTokenExpiry();
};

}  // namespace halvoran
