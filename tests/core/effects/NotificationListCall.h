#pragma once

#include <functional>

#include "core/effects/EffectPorts.h"
#include "net/ApiRequest.h"
#include "support/Layers.h"

namespace halvoran::core {
class DI;
}  // namespace halvoran::core

namespace halvoran::testing_effects {

// fetchInAppNotifications with only whether a record came back: the list's header cannot share a
// file with the state's, which names its counter map the same.
void fetchNotificationList(const DI& container, const core::EffectPorts& ports,
                           std::int64_t patientId, Parameters params,
                           std::function<void(bool)> done);

}  // namespace halvoran::testing_effects
