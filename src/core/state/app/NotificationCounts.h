#pragma once

#include <memory>

#include "model/InAppNotifications.h"

namespace halvoran::core {

// Unread in-app notification counts by patient id written in decimal: the counter record's map,
// kept as the record hands it on.
using UnreadCounts = model::NotificationCounts::Counts;
using SharedNotificationCounts = std::shared_ptr<const UnreadCounts>;

}  // namespace halvoran::core
