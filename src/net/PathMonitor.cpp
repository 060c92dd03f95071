/*
 * Tells whether the machine has a usable network path and reports changes in it.
 * `currentInterfacePath` scans the interface list for one usable entry. `HostPathMonitor` keeps
 * its queue, handler and last report under one mutex. `start` stores the queue and handler,
 * reports the first path, then lets the watcher call `recheck`. `recheck` probes again and reports
 * only a changed path. `report` copies the queue and handler under the lock and posts to the queue
 * outside it.
 */
#include "net/PathMonitor.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

namespace halvoran::net {
namespace {

bool usable(const ifaddrs& entry) {
  const auto flags = entry.ifa_flags;
  if ((flags & IFF_UP) == 0 || (flags & IFF_RUNNING) == 0 || (flags & IFF_LOOPBACK) != 0) {
    return false;
  }
  if (entry.ifa_addr == nullptr) return false;
  const auto family = entry.ifa_addr->sa_family;
  return family == AF_INET || family == AF_INET6;
}

}  // namespace

PathStatus currentInterfacePath() {
  ifaddrs* list = nullptr;
  // If the list cannot be read, the path counts as unsatisfied.
  if (getifaddrs(&list) != 0) return PathStatus::unsatisfied;
  bool found = false;
  // The scan stops at the first usable entry; the whole list is still freed below.
  for (const ifaddrs* entry = list; entry != nullptr && !found; entry = entry->ifa_next) {
    found = usable(*entry);
  }
  freeifaddrs(list);
  return found ? PathStatus::satisfied : PathStatus::unsatisfied;
}

// By default the interfaces are probed directly, and a routing-notice watcher decides when to look
// again.
HostPathMonitor::HostPathMonitor() : HostPathMonitor(currentInterfacePath, makeNetlinkWatcher()) {}

// No probe and no watcher: only the fixed first path and any `report` calls are ever delivered.
HostPathMonitor::HostPathMonitor(PathStatus initial) : initial_(initial) {}

HostPathMonitor::HostPathMonitor(Probe probe, std::shared_ptr<InterfaceWatcher> watcher)
    : probe_(std::move(probe)), watcher_(std::move(watcher)) {}

HostPathMonitor::~HostPathMonitor() {
  if (watcher_) watcher_->stop();
}

void HostPathMonitor::start(platform::QueuePtr queue, Handler handler) {
  {
    const std::lock_guard lock(mutex_);
    queue_ = std::move(queue);
    // The handler is held by a shared pointer, so a report already posted keeps its own copy even
    // after `cancel` resets the member.
    handler_ = std::make_shared<const Handler>(std::move(handler));
  }
  // A fixed initial path wins over the probe, and the probe wins over a direct scan.
  report(initial_ ? *initial_ : probe_ ? probe_() : currentInterfacePath());
  // The watcher stops before the monitor goes (in `cancel` or at the latest in the destructor).
  if (watcher_) watcher_->start([this] { recheck(); });
}

void HostPathMonitor::cancel() {
  {
    const std::lock_guard lock(mutex_);
    queue_.reset();
    handler_.reset();
  }
  if (watcher_) watcher_->stop();
}

void HostPathMonitor::recheck() {
  const auto status = probe_();
  {
    const std::lock_guard lock(mutex_);
    // A path equal to the last one reported is dropped here.
    if (last_ == status) return;
  }
  report(status);
}

void HostPathMonitor::report(PathStatus status) {
  platform::QueuePtr queue;
  std::shared_ptr<const Handler> handler;
  {
    const std::lock_guard lock(mutex_);
    queue = queue_;
    handler = handler_;
    // `last_` only changes while started, so a report made while stopped does not suppress a later
    // equal one.
    if (queue && handler) last_ = status;
  }
  if (!queue || !handler) return;
  queue->async([handler = std::move(handler), status] { (*handler)(status); });
}

}  // namespace halvoran::net
