#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "net/PathMonitor.h"

namespace halvoran::net {

// Whether the network can be reached for a path: true when satisfied, false when unsatisfied,
// none when the system cannot tell yet.
std::optional<bool> reachableValue(PathStatus status);
// "Network reachability changed to satisfied. Setting reachable to Optional(true)".
std::string reachabilityLogText(PathStatus status);

// Watches the network path from its creation until it goes, and hands every report, also one
// equal to the last, to `report` on the monitor's queue after writing the info line.
class ReachabilityHandler {
 public:
  using Report = std::function<void(std::optional<bool> reachable)>;

  ReachabilityHandler(std::shared_ptr<PathMonitor> monitor, platform::QueuePtr queue,
                      Report report);
  ~ReachabilityHandler();
  ReachabilityHandler(const ReachabilityHandler&) = delete;
  ReachabilityHandler& operator=(const ReachabilityHandler&) = delete;

  const std::shared_ptr<PathMonitor>& monitor() const noexcept { return monitor_; }

 private:
  std::shared_ptr<PathMonitor> monitor_;
};

}  // namespace halvoran::net
