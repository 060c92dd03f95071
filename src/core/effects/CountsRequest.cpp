#include "core/effects/CountsRequest.h"

#include "model/InAppNotifications.h"

namespace halvoran::core {

void requestUnreadCounts(const net::ApiService& service, const RequestEnvironment& environment,
                         std::int64_t patientId,
                         std::function<void(std::optional<UnreadCounts>)> then) {
  auto request = std::make_shared<HalvoranApiRequest>(
      HTTPMethod::get, Endpoint::notificationCount(patientId), nullptr, std::nullopt, environment);
  service.request<NotificationCounts>(
      std::move(request), true,
      [then = std::move(then)](net::NetworkResponse<NotificationCounts> response) {
        auto* counts = std::get_if<NotificationCounts>(&response);
        then(counts ? std::optional(std::move(counts->counts)) : std::nullopt);
      });
}

}  // namespace halvoran::core
