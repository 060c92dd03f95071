#include "core/effects/CountsRequest.h"

#include "model/InAppNotifications.h"

namespace halvoran::core {

void requestUnreadCounts(const net::ApiService& service, const net::RequestEnvironment& environment,
                         std::int64_t patientId,
                         std::function<void(std::optional<UnreadCounts>)> then) {
  auto request = std::make_shared<net::HalvoranApiRequest>(
      net::HTTPMethod::get, net::Endpoint::notificationCount(patientId), nullptr, std::nullopt,
      environment);
  service.request<model::NotificationCounts>(
      std::move(request), true,
      [then = std::move(then)](net::NetworkResponse<model::NotificationCounts> response) {
        auto* counts = std::get_if<model::NotificationCounts>(&response);
        then(counts ? std::optional(std::move(counts->counts)) : std::nullopt);
      });
}

}  // namespace halvoran::core
