#pragma once

namespace boost::json {
class object;
}

namespace halvoran::core {

struct SegmentPayload;

// Posts analytics events to the service: fire and forget, silent, nothing queued or retried.
class AnalyticsSender {
 public:
  virtual ~AnalyticsSender() = default;
  virtual void trackSegmentEvent(const boost::json::object& event) = 0;
};

// Sends `payload` when it converts to a JSON object; drops it silently otherwise.
void sendSegmentEvent(const SegmentPayload& payload, AnalyticsSender& sender);

}  // namespace halvoran::core
