#pragma once

#include <functional>
#include <memory>

namespace halvoran::net {

// Says when the machine's network interfaces or their addresses may have changed: from `start`
// until `stop` returns, `changed` runs after each batch of the system's notices, on a thread of the
// watcher's own. `stop` may be called more than once.
class InterfaceWatcher {
 public:
  virtual ~InterfaceWatcher() = default;
  virtual void start(std::function<void()> changed) = 0;
  virtual void stop() = 0;
};

// The system's routing notices (a netlink socket) for links and for IPv4 and IPv6 addresses. One
// whose socket cannot be opened never calls.
std::shared_ptr<InterfaceWatcher> makeNetlinkWatcher();

}  // namespace halvoran::net
