#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>

#include "net/InterfaceWatcher.h"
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
// unsatisfied); after each notice of the system that interfaces or addresses changed it looks
// again and reports the path once when it differs from the one reported last. A host or a test
// may also hand it a path through `report`.
class HostPathMonitor final : public PathMonitor {
 public:
  using Probe = std::function<PathStatus()>;

  // The machine's interfaces, watched through the system's routing notices.
  HostPathMonitor();
  // For a test: the first report says `initial`, and nothing of the system is watched.
  explicit HostPathMonitor(PathStatus initial);
  // What the interfaces show comes from `probe`; when to look again, from `watcher`.
  HostPathMonitor(Probe probe, std::shared_ptr<InterfaceWatcher> watcher);
  ~HostPathMonitor() override;
  HostPathMonitor(const HostPathMonitor&) = delete;
  HostPathMonitor& operator=(const HostPathMonitor&) = delete;

  void start(platform::QueuePtr queue, Handler handler) override;
  void cancel() override;
  // Delivers `status` on the monitor's queue; nothing while it is not started.
  void report(PathStatus status);

 private:
  void recheck();

  const Probe probe_;
  const std::shared_ptr<InterfaceWatcher> watcher_;
  std::mutex mutex_;
  platform::QueuePtr queue_;
  std::shared_ptr<const Handler> handler_;
  std::optional<PathStatus> initial_;
  std::optional<PathStatus> last_;  // the path reported last
};

// What the machine's interfaces show now, as described for HostPathMonitor.
PathStatus currentInterfacePath();

}  // namespace halvoran::net
