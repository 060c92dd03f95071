// The root screen the facade hands the host, in the host's navigation controller, on the whole
// library against the local service: the store reduces on its own thread, and the screen changes
// only on the main thread.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "HomeCardTitles.h"
#include "core/state/app/AppAction.h"
#include "core/state/app/AppState.h"
#include "core/state/conversation/EventStreamAction.h"
#include "core/state/conversation/EventStreamState.h"
#include "core/state/models/Models.h"
#include "platform/ui/app/UiThread.h"
#include "platform/ui/controller/NavigationController.h"
#include "shell/home/PatientStreamPickerViewController.h"
#include "shell/root/SessionViewController.h"
#include "shell/status/GlobalStatusViewController.h"
#include "shell/unauthenticated/UnauthenticatedViewController.h"
#include "support/Layers.h"
#include "support/service/LiveScreenTest.h"
#include "support/ui/ControllerDriver.h"

namespace halvoran::shell {
namespace session_root_integration_test {

using Home = PatientStreamPickerViewController;

class SessionRootIntegrationTest : public testing_service::LiveScreenTest {
 protected:
  SessionRootIntegrationTest()
      : previousHandler_(
            ui::setUiThreadViolationHandler([count = offMainChanges_](const char*) { ++*count; })) {
  }
  ~SessionRootIntegrationTest() override { ui::setUiThreadViolationHandler(previousHandler_); }

  // The root's content: its last child that is not the status strip.
  ui::ViewControllerPtr content() const {
    const auto& children = root_->children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
      if (!std::dynamic_pointer_cast<GlobalStatusViewController>(*it)) return *it;
    }
    return nullptr;
  }
  // The titles of the stream cards the home shows; none before the home.
  std::vector<std::string> cardTitles() const {
    const auto home = std::dynamic_pointer_cast<Home>(content());
    if (!home || !home->isViewLoaded()) return {};
    return home_cards::cardTitles(*home);
  }

  // The root on screen as the host shows it, in its navigation controller in a key window.
  void showRoot() {
    onMain([this] {
      root_ = std::dynamic_pointer_cast<SessionViewController>(facade_->viewController());
      window_ = ui::test_support::makeKeyWindow(ui::NavigationController::make(root_));
    });
  }
  // Signs the patient in while the network is found reachable: the sign-in and the root's own
  // check after reachability ask for the profile together. Returns the sign-in's result.
  HalvoranResult signInWhileTheNetworkTurnsReachable() {
    std::promise<HalvoranResult> heard;
    facade_->configureWithToken(service_->token(), service_->secret(),
                                [&heard](HalvoranResult r) { heard.set_value(r); });
    store().dispatch(core::App::Action::reachabilityChanged(true));
    auto result = heard.get_future();
    if (result.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
      ADD_FAILURE() << "the sign-in never answered";
      return HalvoranResult::invalidToken;
    }
    return result.get();
  }
  // How many requests of `method` to `path` the service took, and with `query` where one is given.
  std::size_t received(const std::string& method, const std::string& path,
                       const std::optional<std::string>& query = std::nullopt) const {
    std::size_t found = 0;
    for (const auto& request : service_->received()) {
      found +=
          request.method == method && request.path == path && (!query || request.query == *query);
    }
    return found;
  }

  const std::shared_ptr<std::atomic<int>> offMainChanges_ = std::make_shared<std::atomic<int>>(0);
  const ui::UiThreadViolationHandler previousHandler_;
  std::shared_ptr<SessionViewController> root_;
};

TEST_F(SessionRootIntegrationTest, TheHostsRootTurnsFromSignedOutToTheHomeOnTheMainThread) {
  start();
  ASSERT_FALSE(HasFatalFailure());
  onMain([this] {
    root_ = std::dynamic_pointer_cast<SessionViewController>(facade_->viewController());
    ASSERT_TRUE(root_);
    EXPECT_EQ(facade_->viewController(), root_) << "one root, kept";
    window_ = ui::test_support::makeKeyWindow(ui::NavigationController::make(root_));
  });
  ASSERT_TRUE(root_);
  EXPECT_TRUE(eventually([this] {
    return std::dynamic_pointer_cast<UnauthenticatedViewController>(content()) != nullptr;
  }));

  signIn();
  ASSERT_FALSE(HasFatalFailure());
  const std::vector<std::string> expected{"Primary Care", "Dermatology", "Urgent Care",
                                          "Virtual Visit", "Walk-In Clinic"};
  std::vector<std::string> last;
  EXPECT_TRUE(eventually([&] {
    last = cardTitles();
    return last == expected;
  })) << testing::PrintToString(last);
  onMain([this] {
    EXPECT_EQ(facade_->hostNavigationController(), root_->navigationController());
    EXPECT_EQ(root_->view()->subviews().back(), root_->statusController()->view())
        << "the strip stays above the content";
    root_.reset();
  });
  EXPECT_EQ(offMainChanges_->load(), 0) << "views changed off the main thread";
}

// The root on screen as the host shows it while the patient signs in, the network found reachable
// meanwhile: the sign-in and the root's own check after reachability ask for the profile
// together, and it is fetched once, so access is granted once.
TEST_F(SessionRootIntegrationTest, SigningInWhileTheNetworkTurnsReachableFetchesTheProfileOnce) {
  start();
  ASSERT_FALSE(HasFatalFailure());
  showRoot();
  EXPECT_EQ(signInWhileTheNetworkTurnsReachable(), HalvoranResult::success);
  ASSERT_TRUE(waiter().waitFor(
      [](const core::App::State& s) { return !s.models->streamViewModels.value().empty(); }));
  // Long enough for a second answer to have come.
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  EXPECT_EQ(received("GET", "/api/sdk/v2/profile"), 1U);
  onMain([this] { root_.reset(); });
}

// The same sign-in with the real-time socket in the library: it opens one socket, which stays
// open while the patient opens a conversation, and only the log-out closes it, with a normal
// closure. The service records each socket's upgrade and, when it ends, the code it was closed
// with.
TEST_F(SessionRootIntegrationTest, ASignInOpensOneSocketThatOnlyTheLogOutClosesNormally) {
  start({}, testing_service::LibraryOnService::Socket::live);
  ASSERT_FALSE(HasFatalFailure());
  showRoot();
  ASSERT_EQ(signInWhileTheNetworkTurnsReachable(), HalvoranResult::success);
  ASSERT_TRUE(waiter().waitFor([](const core::App::State& s) {
    return !s.models->streamViewModels.value().empty() && s.webSocketAuthenticated.value();
  }));
  store().dispatch(core::EventStream::Action::setActiveStream("stream-primary"));
  ASSERT_TRUE(waiter().waitFor([](const core::App::State& s) {
    return !s.activeStream->events->empty() && !s.activeStream->fetchingEvents.value();
  }));
  const std::string socket = "/cable/v2";
  EXPECT_EQ(received("GET", socket), 1U) << "one upgrade";
  EXPECT_EQ(received("CLOSE", socket), 0U) << "no close before the log-out";

  facade_->logOut();
  EXPECT_TRUE(eventually([&] { return received("CLOSE", socket) > 0; }));
  ASSERT_TRUE(waiter().waitFor([](const core::App::State& s) {
    return s.access.value() == core::App::Access::unauthenticated;
  }));
  EXPECT_EQ(received("GET", socket), 1U);
  EXPECT_EQ(received("CLOSE", socket), 1U);
  EXPECT_EQ(received("CLOSE", socket, "code=1000"), 1U) << "a normal closure";
  onMain([this] { root_.reset(); });
}

}  // namespace session_root_integration_test
}  // namespace halvoran::shell
