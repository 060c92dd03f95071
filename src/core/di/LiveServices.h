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

// The pinning of every connection the library makes to the service: the certificate files of the
// library's resource bundle and of the host's certificate folder, as they are at each connection,
// and recovery certificates kept in the Library directory.
std::shared_ptr<net::SessionDelegate> livePinning();

// The REST client of the container: the pinned HTTPS session (https only, answers up to the JSON
// bound), the gateway on the runtime's scheduler and shared queue, and no failure callback yet.
std::shared_ptr<net::ApiService> makeLiveApiService(const DI::Context& context);

// Dispatches each reachability report into the main store the handle holds; nothing once the store
// is gone.
net::ReachabilityHandler::Report reachabilityReport(std::shared_ptr<const MainStoreHandle> handle);

// The watcher of the network path: reports arrive on the "NWPathMonitor Queue" serial queue and go
// to the container's main store.
std::shared_ptr<net::ReachabilityHandler> makeLiveReachability(const DI::Context& context);

// The host application's own folder of pinned certificates (empty: none); read at every new
// connection.
void setHostCertificateDirectory(std::filesystem::path directory);
std::filesystem::path hostCertificateDirectory();

}  // namespace halvoran::core
