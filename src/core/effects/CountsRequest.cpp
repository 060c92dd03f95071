/*
 * Fetches a patient's unread notification counters through an effect run. It hands the caller only
 * the counts map, or nullopt when the call failed.
 */
#include "core/effects/CountsRequest.h"

#include "core/effects/EffectSupport.h"
#include "model/InAppNotifications.h"

namespace halvoran::core {

void requestUnreadCounts(const EffectRun& run, std::int64_t patientId,
                         std::function<void(std::optional<UnreadCounts>)> then) {
  // true makes the call silent, so a failure is not reported to the service's failure callback.
  // `then` is called only while the run's session lasts.
  run.send<model::NotificationCounts>(
      net::HTTPMethod::get, net::Endpoint::notificationCount(patientId), nullptr, true,
      [then = std::move(then)](net::NetworkResponse<model::NotificationCounts> response) {
        auto* counts = std::get_if<model::NotificationCounts>(&response);
        then(counts ? std::optional(std::move(counts->counts)) : std::nullopt);
      });
}

}  // namespace halvoran::core
