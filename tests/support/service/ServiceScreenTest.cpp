#include "support/service/ServiceScreenTest.h"

#include <chrono>
#include <filesystem>
#include <future>
#include <thread>

#include "core/di/LiveServices.h"
#include "core/state/app/AppState.h"
#include "core/state/conversation/EventStreamAction.h"
#include "core/state/conversation/EventStreamState.h"
#include "core/state/models/Models.h"
#include "core/storage/ArchiverStore.h"
#include "platform/foundation/ResourceBundle.h"
#include "support/net/PythonPeer.h"
#include "uikit/helpers/InstalledEffectPorts.h"
#include "uikit/theme/ThemeConfiguration.h"

namespace halvoran::testing_service {

using namespace std::chrono_literals;

void ServiceScreenTest::SetUp() {
  ASSERT_TRUE(testing_net::pythonAvailable());
  platform::ResourceBundle::setPath(std::filesystem::path(HALVORAN_TEST_SUPPORT_DIR) / ".." / ".." /
                                    "resources");
  service_.emplace(serviceOptions());
  std::filesystem::copy_file(service_->caDer(), resources_.path() / "local-ca.der");
  core::setHostCertificateDirectory(resources_.path());
  previousRuntime_ = platform::Runtime::install(runtime_);
  runtime_->runMainOnOwnThread();
  container_ = std::make_unique<DI>(
      DI::registrations(), DI::Context{runtime_, std::make_shared<ArchiverStore>(archive_.path())});
  facade_ = std::make_shared<Facade>(*container_, runtime_->mainQueue());
  uikit::ThemeConfiguration::useContainer(container_.get());
  previousPorts_ = uikit::installEffectPorts(facade_->effectPorts());
  hud_.emplace();
}

void ServiceScreenTest::TearDown() {
  onMain([this] {
    window_.reset();
    hud_.reset();
  });
  uikit::installEffectPorts(previousPorts_);
  uikit::ThemeConfiguration::useContainer(nullptr);
  if (facade_) facade_->end();
  runtime_->stop();
  platform::Runtime::install(previousRuntime_);
  platform::ResourceBundle::setPath(std::nullopt);
}

void ServiceScreenTest::onMain(const std::function<void()>& work) {
  std::promise<void> ran;
  runtime_->mainQueue()->async([&] {
    work();
    ran.set_value();
  });
  ASSERT_EQ(ran.get_future().wait_for(30s), std::future_status::ready);
}

bool ServiceScreenTest::eventually(const std::function<bool()>& check) {
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (std::chrono::steady_clock::now() < deadline) {
    bool holds = false;
    onMain([&] { holds = check(); });
    if (holds) return true;
    std::this_thread::yield();
  }
  return false;
}

void ServiceScreenTest::signInAndOpen(test_support::StateWaiter& waiter,
                                      const std::string& streamId) {
  std::promise<HalvoranResult> heard;
  facade_->configureWithToken(service_->token(), service_->secret(),
                              [&heard](HalvoranResult r) { heard.set_value(r); });
  auto result = heard.get_future();
  ASSERT_EQ(result.wait_for(30s), std::future_status::ready);
  ASSERT_EQ(result.get(), HalvoranResult::success);
  ASSERT_TRUE(waiter.waitFor(
      [](const App::State& s) { return !s.models->streamViewModels.value().empty(); }));
  store().dispatch(EventStream::Action::setActiveStream(streamId));
  ASSERT_TRUE(waiter.waitFor([&streamId](const App::State& s) {
    const auto& open = s.activeStream->stream.value();
    return open && open->id == streamId;
  }));
}

}  // namespace halvoran::testing_service
