#include "support/service/LiveScreenTest.h"

#include <chrono>
#include <filesystem>
#include <future>
#include <thread>
#include <utility>

#include "core/di/LiveServices.h"
#include "core/state/models/Models.h"
#include "core/storage/ArchiverStore.h"
#include "support/net/PythonPeer.h"
#include "uikit/helpers/InstalledEffectPorts.h"
#include "uikit/theme/ThemeConfiguration.h"

namespace halvoran::testing_service {

using namespace std::chrono_literals;

void LiveScreenTest::start(LocalService::Options options) {
  ASSERT_TRUE(testing_net::pythonAvailable());
  service_.emplace(std::move(options));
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
  waiter_.emplace(store());
}

void LiveScreenTest::TearDown() {
  if (!container_) return;
  onMain([this] {
    window_.reset();
    hud_.reset();
  });
  waiter_.reset();
  uikit::installEffectPorts(previousPorts_);
  uikit::ThemeConfiguration::useContainer(nullptr);
  if (facade_) facade_->end();
  runtime_->stop();
  platform::Runtime::install(previousRuntime_);
}

void LiveScreenTest::signIn() {
  std::promise<HalvoranResult> heard;
  facade_->configureWithToken(service_->token(), service_->secret(),
                              [&heard](HalvoranResult r) { heard.set_value(r); });
  auto result = heard.get_future();
  ASSERT_EQ(result.wait_for(30s), std::future_status::ready);
  ASSERT_EQ(result.get(), HalvoranResult::success);
  ASSERT_TRUE(waiter_->waitFor(
      [](const App::State& s) { return !s.models->streamViewModels.value().empty(); }));
}

void LiveScreenTest::onMain(const std::function<void()>& work) {
  std::promise<void> ran;
  runtime_->mainQueue()->async([&] {
    work();
    ran.set_value();
  });
  ASSERT_EQ(ran.get_future().wait_for(30s), std::future_status::ready);
}

bool LiveScreenTest::eventually(const std::function<bool()>& check) {
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (std::chrono::steady_clock::now() < deadline) {
    bool holds = false;
    onMain([&] { holds = check(); });
    if (holds) return true;
    std::this_thread::yield();
  }
  return false;
}

}  // namespace halvoran::testing_service
