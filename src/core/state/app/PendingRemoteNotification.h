#pragma once

#include <string>

#include "platform/time/DateProvider.h"

namespace halvoran::core {

// A tapped push notification that waits in the state until its stream can be opened.
struct PendingRemoteNotification {
  std::string streamId;  // may be empty
  platform::Date receivedAt;

  friend bool operator==(const PendingRemoteNotification&,
                         const PendingRemoteNotification&) = default;
};

}  // namespace halvoran::core
