#pragma once

#include <filesystem>
#include <memory>

#include "core/di/DI.h"
#include "net/ApiService.h"
#include "net/ReachabilityHandler.h"
#include "net/RequestEnvironment.h"

namespace halvoran::net {
class SessionDelegate;
}  // namespace halvoran::net

namespace halvoran::core {

// What every request reads when it is made, taken from the container: the secure store, the
// clock, the main store's state and the User-Agent prefix of its configuration, and the device
// facts. A request
// made before a token is held fails with the request error when it is built.
net::RequestEnvironment liveRequestEnvironment(const DI& container);

// The pinning of every connection the library makes to the service: the pinned certificates of
// the library's resource folder, recovery certificates kept in the Library directory.
std::shared_ptr<net::SessionDelegate> livePinning();

// The REST client of the container: the pinned HTTPS session (its pinned certificates from the
// library's resource folder, recovery certificates kept in the Library directory), the gateway on
// the runtime's scheduler and shared queue, and no failure callback yet.
std::shared_ptr<net::ApiService> makeLiveApiService(const DI::Context& context);

// Dispatches each reachability report into the main store the handle holds; nothing once the store
// is gone.
net::ReachabilityHandler::Report reachabilityReport(std::shared_ptr<const MainStoreHandle> handle);

// The watcher of the network path: reports arrive on the "NWPathMonitor Queue" serial queue and go
// to the container's main store.
std::shared_ptr<net::ReachabilityHandler> makeLiveReachability(const DI::Context& context);

// The folder of the library's resources (pinned certificates among them); set by the host before
// the container is first used.
void setResourceDirectory(std::filesystem::path directory);

}  // namespace halvoran::core
