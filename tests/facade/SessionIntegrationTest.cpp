#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>

#include "core/di/DI.h"
#include "core/di/LiveServices.h"
#include "core/state/MainStore.h"
#include "core/storage/ArchiverStore.h"
#include "core/storage/SecStore.h"
#include "facade/Facade.h"
#include "platform/dispatch/Runtime.h"
#include "support/Layers.h"
#include "support/core/TemporaryDirectory.h"
#include "support/net/PythonPeer.h"
#include "support/service/LocalService.h"

namespace halvoran::testing_facade {
namespace {

using namespace std::chrono_literals;

// Waits until the main store's latest state `holds`: woken by every published state, and checking
// again now and then for what follows a state (the secure store emptied after the reset).
class StateWaiter {
 public:
  explicit StateWaiter(const AppStore& store)
      : handle_(store.publisher().sink([this](const AppStore::StatePtr& state) {
          const std::lock_guard lock(mutex_);
          latest_ = state;
          changed_.notify_all();
        })) {}
  ~StateWaiter() { handle_.cancel(); }

  bool waitFor(const std::function<bool(const App::State&)>& holds) {
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    std::unique_lock lock(mutex_);
    while (!(latest_ && holds(*latest_))) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      changed_.wait_for(lock, 20ms);
    }
    return true;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  AppStore::StatePtr latest_;
  platform::Cancellable handle_;
};

// The library's own services on a threaded runtime, pinned to the local service's test CA.
class SessionIntegrationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(testing_net::pythonAvailable());
    service_.emplace();
    std::filesystem::copy_file(service_->caDer(), resources_.path() / "local-ca.der");
    setResourceDirectory(resources_.path());
    runtime_->runMainOnOwnThread();
    container_ = std::make_unique<DI>(
        DI::registrations(),
        DI::Context{runtime_, std::make_shared<ArchiverStore>(archive_.path())});
    facade_ = std::make_shared<Facade>(*container_, runtime_->mainQueue());
  }
  void TearDown() override {
    if (facade_) facade_->end();
    runtime_->stop();
  }

  std::optional<testing_service::LocalService> service_;
  test_support::TemporaryDirectory resources_;
  test_support::TemporaryDirectory archive_;
  std::shared_ptr<platform::Runtime> runtime_ = platform::Runtime::makeThreaded(2);
  std::unique_ptr<DI> container_;
  std::shared_ptr<Facade> facade_;
};

TEST_F(SessionIntegrationTest, SignsInListsThePatientsChannelsAndLogsOut) {
  const auto& store = *container_->resolve(DI::Name::mainStore);
  StateWaiter waiter(store);
  std::mutex mutex;
  std::condition_variable heard;
  std::vector<HalvoranResult> results;
  facade_->configureWithToken(service_->token(), service_->secret(), [&](HalvoranResult r) {
    const std::lock_guard lock(mutex);
    results.push_back(r);
    heard.notify_all();
  });
  {
    std::unique_lock lock(mutex);
    ASSERT_TRUE(heard.wait_for(lock, 30s, [&] { return !results.empty(); }));
    EXPECT_EQ(results, std::vector{HalvoranResult::success});
  }
  EXPECT_EQ(facade_->tokenState(), HalvoranTokenState::valid);

  ASSERT_TRUE(waiter.waitFor(
      [](const App::State& s) { return !s.models.streamViewModels.value().empty(); }));
  auto channels = facade_->channels();
  std::vector<std::string> listed;
  for (const auto& channel : channels) listed.push_back(channel.name + "/" + channel.id);
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(listed, (std::vector<std::string>{"Dermatology/dermatology", "Pediatrics/pediatrics",
                                              "Primary Care/primary-care"}));

  facade_->logOut();
  const auto& secStore = container_->resolve(DI::Name::secStore);
  ASSERT_TRUE(waiter.waitFor([&](const App::State& s) {
    return !s.currentUser.value() && s.access.value() == App::Access::unauthenticated &&
           !secStore->credential() && !secStore->jwt();
  }));
  EXPECT_TRUE(facade_->channels().empty());
  EXPECT_EQ(facade_->tokenState(), HalvoranTokenState::valid);
}

}  // namespace
}  // namespace halvoran::testing_facade
