/*
 * Assembles the library's own container, facade and threaded runtime against a LocalService, and
 * lets a test run work on that runtime's main queue and wait for it. The constructor needs a fixed
 * order: the service's CA is copied into the certificate directory before anything connects, the
 * runtime is installed and its main thread started before the container and facade are built, and
 * the theme is pointed at the finished container. The destructor undoes these steps in reverse and
 * reinstalls whichever runtime was there before.
 */
#include "support/service/LibraryOnService.h"

#include <chrono>
#include <filesystem>
#include <future>
#include <thread>
#include <utility>

#include "core/di/LiveServices.h"
#include "core/storage/ArchiverStore.h"
#include "realtime/LiveMonitor.h"
#include "support/core/QueueWait.h"
#include "uikit/theme/ThemeConfiguration.h"

namespace halvoran::testing_service {

using namespace std::chrono_literals;

LibraryOnService::LibraryOnService(LocalService::Options options, Socket socket)
    : service_(std::move(options)) {
  // The CA file goes into the resources folder under the name "local-ca.der", and that folder
  // becomes the host certificate directory.
  std::filesystem::copy_file(service_.caDer(), resources_.path() / "local-ca.der");
  core::setHostCertificateDirectory(resources_.path());
  // The runtime that was installed before is kept so the destructor can put it back.
  previousRuntime_ = platform::Runtime::install(runtime_);
  runtime_->runMainOnOwnThread();
  auto registrations = core::DI::registrations();
  if (socket == Socket::live) {
    registrations.push_back(core::DI::service(
        realtime::webSocketMonitorKey, core::kRealtimeConnection,
        [this](const core::DI::Context& context) {
          // The lambda reads `container_` only when it is called, because at this point the
          // container has not been built yet.
          return realtime::makeLiveWebSocketMonitor(
              context, [this]() -> const core::DI& { return *container_; }, [] { return false; });
        }));
  }
  container_ = std::make_unique<core::DI>(
      registrations,
      core::DI::Context{runtime_, std::make_shared<core::ArchiverStore>(archive_.path())});
  // The facade is handed the runtime's main queue, the same queue that onMain runs work on.
  facade_ = std::make_shared<Facade>(*container_, runtime_->mainQueue());
  uikit::ThemeConfiguration::useContainer(container_.get());
}

LibraryOnService::~LibraryOnService() {
  // The theme stops reading the container before the facade ends and the runtime stops, so it
  // never sees a container that is being torn down.
  uikit::ThemeConfiguration::useContainer(nullptr);
  facade_->end();
  runtime_->stop();
  platform::Runtime::install(previousRuntime_);
}

bool LibraryOnService::onMain(const std::function<void()>& work) {
  return test_support::runAndWait(*runtime_->mainQueue(), work, 30s);
}

bool LibraryOnService::eventually(const std::function<bool()>& check) {
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (std::chrono::steady_clock::now() < deadline) {
    bool holds = false;
    // A check that cannot be run on the main thread within onMain's 30 seconds ends the wait at
    // once with false.
    if (!onMain([&] { holds = check(); })) return false;
    if (holds) return true;
    std::this_thread::sleep_for(1ms);
  }
  return false;
}

std::optional<HalvoranResult> LibraryOnService::signIn() {
  std::promise<HalvoranResult> heard;
  facade_->configureWithToken(service_.token(), service_.secret(),
                              [&heard](HalvoranResult r) { heard.set_value(r); });
  auto result = heard.get_future();
  // No answer within 30 seconds gives nullopt instead of a result.
  if (result.wait_for(30s) != std::future_status::ready) return std::nullopt;
  return result.get();
}

}  // namespace halvoran::testing_service
