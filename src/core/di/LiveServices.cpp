/*
 * Builds the live network services the container hands out: the environment each request reads,
 * the certificate-pinning session delegate, the REST client and the reachability watcher. The
 * host's certificate folder is process-wide state behind one mutex. setHostCertificateDirectory
 * writes it, and pinnedBundles reads it. Because pinnedBundles is passed to the delegate as a
 * function rather than as a ready value, a folder set later still reaches the delegate.
 * Reachability reports reach the main store only through a weak handle, so the watcher never keeps
 * the store alive.
 */
#include "core/di/LiveServices.h"

#include <memory>
#include <mutex>

#include "core/state/MainStore.h"
#include "core/state/app/AppAction.h"
#include "core/storage/LibraryDirectory.h"
#include "core/storage/SecStore.h"
#include "net/CertPinningHandler.h"
#include "net/CurlSession.h"
#include "platform/dispatch/Runtime.h"
#include "platform/foundation/ResourceBundle.h"

namespace halvoran::core {
namespace {

// The secure store as the request layer reads it.
class SecStoreCredentials final : public net::CredentialSource {
 public:
  // Each read goes to the store when it is asked for, so a token saved after the environment was
  // built is still seen by the request.
  explicit SecStoreCredentials(std::shared_ptr<SecStore> store) : store_(std::move(store)) {}
  std::shared_ptr<const net::HalvoranJWT> jwt() const override { return store_->jwt(); }
  std::shared_ptr<const net::SDKCredential> credential() const override {
    return store_->credential();
  }

 private:
  std::shared_ptr<SecStore> store_;
};

struct HostFolder {
  std::mutex mutex;
  std::filesystem::path directory;
};

// Never destroyed: the WebSocket and request threads read it while the process exits, after the
// statics made later than the library's threads have gone.
HostFolder& hostFolder() {
  static HostFolder* const folder = std::make_unique<HostFolder>().release();
  return *folder;
}

// The folders pinned now: the library's bundle where it is found, and the host's folder.
net::PinnedBundles pinnedBundles() {
  net::PinnedBundles bundles;
  // Without a resource bundle the sdk directory is left as default-constructed, and only the
  // host's folder is filled in.
  if (const auto sdk = platform::ResourceBundle::sdk()) bundles.sdk.directory = sdk->root();
  // Read through the locked accessor, so a concurrent setHostCertificateDirectory is seen either
  // whole or not at all.
  bundles.host.directory = hostCertificateDirectory();
  return bundles;
}

}  // namespace

void setHostCertificateDirectory(std::filesystem::path directory) {
  auto& folder = hostFolder();
  const std::lock_guard lock(folder.mutex);
  folder.directory = std::move(directory);
}

// Returns a copy taken under the lock, so the caller keeps it after the lock is released.
std::filesystem::path hostCertificateDirectory() {
  auto& folder = hostFolder();
  const std::lock_guard lock(folder.mutex);
  return folder.directory;
}

net::RequestEnvironment liveRequestEnvironment(const DI& container) {
  net::RequestEnvironment environment;
  // A container with no secure store leaves environment.secStore unset.
  if (const auto& store = container.resolve(DI::Name::secStore)) {
    environment.secStore = std::make_shared<SecStoreCredentials>(store);
  }
  environment.dateProvider = container.resolve(DI::Name::dateProvider);
  // With no main store, currentState and userAgentPrefix keep their defaults. With one, the state
  // is the one of this moment, so a request built later sees a later state.
  if (const auto& main = container.resolve(DI::Name::mainStore)) {
    environment.currentState = main->state();
    // The prefix is read from the configuration of that same state.
    environment.userAgentPrefix = environment.currentState->config.value()->userAgentPrefix();
  }
  environment.facts = platform::systemFacts();
  return environment;
}

net::ReachabilityHandler::Report reachabilityReport(std::shared_ptr<const MainStoreHandle> handle) {
  // The lambda owns the handle and locks it only for one dispatch per report. The store can
  // therefore go away between reports, and the reports after that are dropped.
  return [handle = std::move(handle)](std::optional<bool> reachable) {
    if (const auto store = handle->lock()) {
      store->dispatch(App::Action::reachabilityChanged(reachable));
    }
  };
}

std::shared_ptr<net::ReachabilityHandler> makeLiveReachability(const DI::Context& context) {
  return std::make_shared<net::ReachabilityHandler>(
      std::make_shared<net::HostPathMonitor>(),
      context.runtime->makeSerialQueue("NWPathMonitor Queue"),
      reachabilityReport(context.mainStoreHandle));
}

std::shared_ptr<net::SessionDelegate> livePinning() {
  auto& pinning = net::CertPinningHandler::shared();
  // Reads the shared handler's environment, replaces only documentsDirectory and writes it back,
  // so every user of CertPinningHandler::shared() sees the change.
  auto environment = pinning.environment();
  // The directory is looked up each time it is asked for. An empty library directory gives nullopt
  // rather than an empty path.
  environment.documentsDirectory = []() -> std::optional<std::filesystem::path> {
    auto directory = libraryDirectory();
    if (directory.empty()) return std::nullopt;
    return directory;
  };
  pinning.setEnvironment(std::move(environment));
  return std::make_shared<net::SessionDelegate>(&pinnedBundles, pinning);
}

std::shared_ptr<net::ApiService> makeLiveApiService(const DI::Context& context) {
  // Each call builds a new session and calls livePinning again, which writes the shared pinning
  // environment once more.
  auto session = std::make_shared<net::CurlSession>(
      livePinning(), "com.halvoran.apiGateway.URLSessionDelegateQueue", net::httpsJsonLimits());
  return std::make_shared<net::ApiService>(std::make_shared<net::NetworkApiGateway>(
      std::move(session), context.runtime->scheduler(), context.runtime->globalQueue()));
}

}  // namespace halvoran::core
