#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/effects/EffectPorts.h"
#include "net/ApiRequest.h"
#include "net/HalvoranJWT.h"

namespace halvoran::core {
class DI;
}

namespace halvoran::core {

// The effects of the session as a whole. All but deleteAccount are silent.

// DELETE the session; loggedOut whatever the outcome, exactly once.
void destroySession(const DI& container, const EffectPorts& ports,
                    std::function<void()> done = nullptr);

// DELETE the profile with progress on the HUD, loud. Success: the HUD dismissed, logOut, the
// host's userLoggedOut (from this effect's thread), then the root screen popped to its first
// screen on the main queue. Failure: the HUD dismissed.
void deleteAccount(const DI& container, const EffectPorts& ports,
                   std::function<void()> done = nullptr);

// PUT the push device token; a failure resets the token state to none. `done` hears whether the
// service took the token.
void registerDeviceToken(const DI& container, const EffectPorts& ports, const std::string& token,
                         std::function<void(bool registered)> done = nullptr);

// DELETE the push device token, signed with the given session token and shared secret (the secure
// store may already be empty); the token state becomes none whatever the outcome.
void deregisterDeviceToken(const DI& container, const EffectPorts& ports, const std::string& token,
                           const net::HalvoranJWT& jwt, const std::string& sharedSecret,
                           std::function<void()> done = nullptr);

// POST one analytics event; the answer is ignored.
void trackSegmentEvent(const DI& container, const EffectPorts& ports, net::Parameters params,
                       std::function<void()> done = nullptr);

// GET the unread counters of the patient; updateNotificationCount with them on success.
void fetchNotificationCount(const DI& container, const EffectPorts& ports, std::int64_t patientId,
                            std::function<void()> done = nullptr);

}  // namespace halvoran::core
