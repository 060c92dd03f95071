/*
 * Adapts fetchInAppNotifications for tests by reducing its optional list to a bool, which is true
 * exactly when a list came back.
 */
#include "NotificationListCall.h"

#include "core/effects/RecordsEffects.h"
#include "model/InAppNotifications.h"
#include "support/Layers.h"

namespace halvoran::testing_effects {

void fetchNotificationList(const DI& container, const core::EffectPorts& ports,
                           std::int64_t patientId, Parameters params,
                           std::function<void(bool)> done) {
  core::fetchInAppNotifications(
      container, ports, patientId, std::move(params),
      [done = std::move(done)](const std::optional<InAppNotifications>& list) {
        done(list.has_value());
      });
}

}  // namespace halvoran::testing_effects
