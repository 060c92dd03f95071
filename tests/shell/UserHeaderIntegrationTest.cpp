/*
 * Checks the user header end to end against a locally run service. The library signs in and
 * fetches the organisation, then the header is built on the runtime's main thread and must show
 * the signed-in patient's name. A bell tap must then produce exactly one analytics POST, whose
 * body the test parses from the requests the service received. Every touch of the header goes
 * through onMain, and the header is released there before the library is torn down.
 */
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/di/DI.h"
#include "core/effects/ProfileEffects.h"
#include "core/state/MainStore.h"
#include "model/Customer.h"
#include "shell/header/UserHeaderViewController.h"
#include "support/Layers.h"
#include "support/core/StateWaiter.h"
#include "support/net/PythonPeer.h"
#include "support/service/LibraryOnService.h"

namespace halvoran::shell {
namespace user_header_integration_test {

using namespace std::chrono_literals;
using test_support::StateWaiter;

// The library signed in through the facade against the local service on a threaded runtime; the
// header runs on the runtime's main thread and sends through the library's own analytics sender.
class UserHeaderIntegrationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Without Python the test stops here; TearDown's early return covers a library_ that was never
    // emplaced.
    ASSERT_TRUE(testing_net::pythonAvailable());
    library_.emplace();
  }
  void TearDown() override {
    if (!library_) return;
    // The header is dropped on the main thread that made it, while the runtime still exists.
    library_->onMain([this] { header_.reset(); });
    library_.reset();
  }

  // Signs in and fetches the organisation, as the home screen does.
  void signIn(StateWaiter& waiter) {
    ASSERT_EQ(library_->signIn(), HalvoranResult::success);
    ASSERT_TRUE(
        waiter.waitFor([](const App::State& s) { return s.currentUser.value() != nullptr; }));
    // The fetch is only started here, so the next wait blocks until the customer is in the state.
    core::fetchCustomer(library_->container(), library_->facade()->effectPorts());
    ASSERT_TRUE(waiter.waitFor([](const App::State& s) { return s.customer.value() != nullptr; }));
  }

  // The bodies of the analytics posts the service took, once `count` have come (or ten seconds
  // passed).
  std::vector<boost::json::object> analyticsBodies(std::size_t count) {
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    std::vector<boost::json::object> bodies;
    // Each pass rescans the whole received list from scratch, so no body is counted twice. On
    // timeout the shorter list is returned and the caller's size check fails.
    while (std::chrono::steady_clock::now() < deadline) {
      bodies.clear();
      for (const auto& request : library_->service().received()) {
        if (request.method == "POST" && request.path == "/api/sdk/v2/analytics") {
          bodies.push_back(boost::json::parse(request.bodyText()).as_object());
        }
      }
      if (bodies.size() >= count) break;
      std::this_thread::yield();
    }
    return bodies;
  }

  std::optional<testing_service::LibraryOnService> library_;
  std::shared_ptr<UserHeaderViewController> header_;
};

TEST_F(UserHeaderIntegrationTest, HeaderFollowsTheSignedInPatientAndItsBellTapReachesTheService) {
  StateWaiter waiter(*library_->container().resolve(DI::Name::mainStore));
  signIn(waiter);
  // A failed ASSERT inside signIn only returns from the helper, so the fatal failure is checked
  // again here.
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(library_->onMain([this] {
    header_ = UserHeaderViewController::make();
    header_->loadViewIfNeeded();
  }));
  EXPECT_TRUE(
      library_->eventually([this] { return header_->nameLabel()->text() == "Ada Lovelace"; }));
  ASSERT_TRUE(library_->onMain([this] {
    EXPECT_EQ(header_->currentPatientId(), 101);
    header_->inAppNotificationBadgeButtonTapped();
  }));
  const auto bodies = analyticsBodies(1);
  ASSERT_EQ(bodies.size(), 1U);
  const auto expected = boost::json::parse(R"({
      "event_name": "product_patient_care",
      "metadata": {"page_name": "patient_stream_selector", "patient_type": "patient",
                   "activity_type": "notification_center", "customer_id": 1,
                   "button_type": "notification_center", "detail": "open:0"}})");
  // The whole JSON value is compared, so key order does not matter but any extra or missing field
  // fails; the received body is printed on mismatch.
  EXPECT_EQ(boost::json::value(bodies[0]), expected) << boost::json::serialize(bodies[0]);
}

}  // namespace user_header_integration_test
}  // namespace halvoran::shell
