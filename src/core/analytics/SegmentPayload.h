#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace boost::json {
class object;
}

namespace halvoran::core {

// One analytics event: its name and an optional metadata record.
struct SegmentPayload {
  struct Metadata {
    std::optional<std::string> pageName;
    std::optional<std::string> clickType;
    std::optional<std::string> patientType;  // "patient" or "dependent"
    std::optional<std::int64_t> planId;
    std::optional<std::string> activityType;
    std::optional<std::string> activationType;
    std::optional<std::int64_t> customerId;
    std::optional<std::string> streamId;
    std::optional<std::string> encounterId;
    std::optional<std::string> buttonType;
    std::optional<std::string> detail;

    friend bool operator==(const Metadata&, const Metadata&) = default;
  };

  std::string eventName;
  std::optional<Metadata> metadata;

  // The event as the JSON object the service takes: "event_name", then "metadata" (null when
  // absent); metadata fields without a value are left out, and the two ids are numbers.
  std::optional<boost::json::object> asDictionary() const;

  friend bool operator==(const SegmentPayload&, const SegmentPayload&) = default;
};

}  // namespace halvoran::core
