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
  if (getifaddrs(&list) != 0) return PathStatus::unsatisfied;
  bool found = false;
  for (const ifaddrs* entry = list; entry != nullptr && !found; entry = entry->ifa_next) {
    found = usable(*entry);
  }
  freeifaddrs(list);
  return found ? PathStatus::satisfied : PathStatus::unsatisfied;
}

HostPathMonitor::HostPathMonitor(PathStatus initial) : initial_(initial) {}

void HostPathMonitor::start(platform::QueuePtr queue, Handler handler) {
  {
    const std::lock_guard lock(mutex_);
    queue_ = std::move(queue);
    handler_ = std::make_shared<const Handler>(std::move(handler));
  }
  report(initial_.value_or(currentInterfacePath()));
}

void HostPathMonitor::cancel() {
  const std::lock_guard lock(mutex_);
  queue_.reset();
  handler_.reset();
}

void HostPathMonitor::report(PathStatus status) {
  platform::QueuePtr queue;
  std::shared_ptr<const Handler> handler;
  {
    const std::lock_guard lock(mutex_);
    queue = queue_;
    handler = handler_;
  }
  if (!queue || !handler) return;
  queue->async([handler = std::move(handler), status] { (*handler)(status); });
}

}  // namespace halvoran::net
