#pragma once

#include "core/analytics/AnalyticsSender.h"

namespace halvoran::core {

class DI;

// The library's analytics sender: each event is one silent POST "analytics" through the
// container's ApiService, its answer and any failure ignored. The container outlives the sender.
class ServiceAnalyticsSender final : public AnalyticsSender {
 public:
  explicit ServiceAnalyticsSender(const DI& container) : container_(container) {}
  void trackSegmentEvent(const boost::json::object& event) override;

 private:
  const DI& container_;
};

}  // namespace halvoran::core
