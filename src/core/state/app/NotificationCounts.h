#pragma once

#include <map>
#include <memory>
#include <string>

namespace halvoran::core {

// Unread in-app notification counts by patient id written in decimal.
using NotificationCounts = std::map<std::string, int>;
using SharedNotificationCounts = std::shared_ptr<const NotificationCounts>;

}  // namespace halvoran::core
