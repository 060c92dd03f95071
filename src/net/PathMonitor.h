#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>

#include "net/RawValueTable.h"
#include "platform/dispatch/Queue.h"

namespace halvoran::net {

// The state of the device's network path.
enum class PathStatus { satisfied, unsatisfied, requiresConnection };

inline constexpr RawValueTable<PathStatus, 3> kPathStatusNames{{{
    {PathStatus::satisfied, "satisfied"},
    {PathStatus::unsatisfied, "unsatisfied"},
    {PathStatus::requiresConnection, "requiresConnection"},
}}};

constexpr std::string_view name(PathStatus status) noexcept {
  return kPathStatusNames.text(status);
}

// Watches the network path: once started it reports the current path on its queue, then every
// path it is told of, one at a time and in order, until it is cancelled.
class PathMonitor {
 public:
  using Handler = std::function<void(PathStatus)>;
  virtual ~PathMonitor() = default;
  virtual void start(platform::QueuePtr queue, Handler handler) = 0;
  virtual void cancel() = 0;
};

// The path monitor of this system: its first report is what the machine's interfaces show at the
// start (an interface up and running, other than loopback, with an address: satisfied; else
// unsatisfied), and later paths come from whoever watches the network for the host (a network
// manager hook, or a test) through `report`.
class HostPathMonitor final : public PathMonitor {
 public:
  HostPathMonitor() = default;
  // For a test: the first report says `initial` instead of what the interfaces show.
  explicit HostPathMonitor(PathStatus initial);

  void start(platform::QueuePtr queue, Handler handler) override;
  void cancel() override;
  // Delivers `status` on the monitor's queue; nothing while it is not started.
  void report(PathStatus status);

 private:
  std::mutex mutex_;
  platform::QueuePtr queue_;
  std::shared_ptr<const Handler> handler_;
  std::optional<PathStatus> initial_;
};

// What the machine's interfaces show now, as described for HostPathMonitor.
PathStatus currentInterfacePath();

}  // namespace halvoran::net
