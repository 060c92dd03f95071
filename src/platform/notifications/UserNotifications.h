#pragma once

#include <string>

namespace halvoran::platform {

// The push notifications as a host receives them from the system and hands them on. A payload
// ("userInfo") is the JSON text the push service delivered, exactly as received: the library reads
// it, bounded, and trusts none of it.

struct UNNotificationContent {
  std::string userInfo;  // the payload's JSON text
};

struct UNNotificationRequest {
  std::string identifier;
  UNNotificationContent content;
};

// A notification delivered to the application.
struct UNNotification {
  UNNotificationRequest request;
};

// The user's answer to a notification: the notification and the action chosen.
struct UNNotificationResponse {
  UNNotification notification;
  std::string actionIdentifier;
};

// The action of opening the notification itself, and of dismissing it.
inline constexpr const char* UNNotificationDefaultActionIdentifier =
    "UNNotificationDefaultActionIdentifier";
inline constexpr const char* UNNotificationDismissActionIdentifier =
    "UNNotificationDismissActionIdentifier";

// The centre that delivered a response; hosts pass theirs along, the library does not use it.
class UNUserNotificationCenter {};

// The launch-option key under which the notification that launched the application is given; its
// value is that notification's payload text (a std::string).
inline constexpr const char* UIApplicationLaunchOptionsRemoteNotificationKey =
    "UIApplicationLaunchOptionsRemoteNotificationKey";

}  // namespace halvoran::platform
