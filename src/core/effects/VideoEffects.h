#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/effects/EffectPorts.h"

namespace halvoran::model {
struct VideoSession;
}  // namespace halvoran::model

namespace halvoran::core {
class DI;
}  // namespace halvoran::core

namespace halvoran::core {

// The video-visit effects.

// GET the open stream (nothing without one) and announce its visit with videoNowInitiated: the
// active encounter's provider name ("Your provider" without one) and patient name.
void loadStream(const DI& container, const EffectPorts& ports,
                std::function<void()> done = nullptr);

// POST a video session of the stream with progress on the HUD, silent. Success: createSession.
// Failure (also without a stream id, which sends nothing): endSession, then the fixed error that
// the visit is no longer available.
void startVideoSession(const DI& container, const EffectPorts& ports, const std::string& streamId,
                       std::function<void()> done = nullptr);

// PUT live transcription on for the session, silent; the session, or nothing.
void updateVideoSession(const DI& container, const EffectPorts& ports, const std::string& id,
                        std::function<void(std::optional<model::VideoSession>)> done = nullptr);

}  // namespace halvoran::core
