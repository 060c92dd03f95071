#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "model/json/Decoded.h"
#include "model/json/JsonValue.h"

namespace halvoran::model {

// One page of the notification centre.
struct InAppNotifications {
  struct Links {
    std::optional<std::int64_t> next;
    static json::Decoded<Links> fromJson(const json::JsonValue& value);
  };

  struct Data {
    struct ActionButton {
      std::string buttonAction;
      std::string buttonText;
      std::optional<std::string> actionMessageName;
      std::optional<std::string> resource;
      static json::Decoded<ActionButton> fromJson(const json::JsonValue& value);
    };

    std::vector<ActionButton> actionButtons;
    std::optional<std::string> actionButtonsBody;
    std::string sentAt;  // the UTC short day ("3/8/2024"), empty when unreadable
    std::int64_t id = 0;
    std::string message;

    static json::Decoded<Data> fromJson(const json::JsonValue& value);
    friend bool operator==(const Data& a, const Data& b) { return a.id == b.id; }
  };

  std::vector<Data> data;
  std::optional<Links> links;

  static json::Decoded<InAppNotifications> fromJson(const json::JsonValue& value);
};

// The unread counters behind the bell, keyed by the person's id in decimal.
struct NotificationCounts {
  using Counts = std::map<std::string, std::int64_t>;

  std::string ownerType;
  Counts counts;

  static json::Decoded<NotificationCounts> fromJson(const json::JsonValue& value);
};

}  // namespace halvoran::model
