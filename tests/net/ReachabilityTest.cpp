#include <gtest/gtest.h>

#include "core/di/LiveServices.h"
#include "core/state/MainStore.h"
#include "core/storage/ArchiverStore.h"
#include "net/ReachabilityHandler.h"
#include "platform/dispatch/Runtime.h"
#include "support/Layers.h"
#include "support/core/CapturedLog.h"

namespace halvoran {
namespace {

TEST(Reachability, EachPathStatusHasItsValueAndLine) {
  const struct {
    PathStatus status;
    std::optional<bool> reachable;
    const char* line;
  } cases[] = {
      {PathStatus::satisfied, true,
       "Network reachability changed to satisfied. Setting reachable to Optional(true)"},
      {PathStatus::unsatisfied, false,
       "Network reachability changed to unsatisfied. Setting reachable to Optional(false)"},
      {PathStatus::requiresConnection, std::nullopt,
       "Network reachability changed to requiresConnection. Setting reachable to nil"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(reachableValue(c.status), c.reachable) << name(c.status);
    EXPECT_EQ(reachabilityLogText(c.status), c.line);
  }
}

class ReachabilityHandlerTest : public ::testing::Test {
 protected:
  std::unique_ptr<ReachabilityHandler> start(PathStatus initial) {
    monitor_ = std::make_shared<HostPathMonitor>(initial);
    return std::make_unique<ReachabilityHandler>(
        monitor_, runtime_->makeSerialQueue("NWPathMonitor Queue"),
        [this](std::optional<bool> reachable) { reports_.push_back(reachable); });
  }

  std::shared_ptr<platform::Runtime> runtime_ = platform::Runtime::makeManual();
  std::shared_ptr<HostPathMonitor> monitor_;
  std::vector<std::optional<bool>> reports_;
};

TEST_F(ReachabilityHandlerTest, EveryReportIsDeliveredInOrderFromTheFirstOn) {
  const test_support::CapturedLog log(HalvoranLogLevel::info);
  auto handler = start(PathStatus::satisfied);
  EXPECT_TRUE(reports_.empty()) << "reports arrive on the monitor's queue, not in the constructor";
  runtime_->runUntilIdle();
  monitor_->report(PathStatus::satisfied);
  monitor_->report(PathStatus::requiresConnection);
  monitor_->report(PathStatus::unsatisfied);
  runtime_->runUntilIdle();
  const std::vector<std::optional<bool>> expected{true, true, std::nullopt, false};
  EXPECT_EQ(reports_, expected);
  ASSERT_EQ(log.records().size(), 4U);
  EXPECT_NE(log.messages()[2].find("requiresConnection. Setting reachable to nil"),
            std::string::npos)
      << log.messages()[2];
}

TEST_F(ReachabilityHandlerTest, BelowInfoNothingIsLoggedButEveryReportGoesOut) {
  const test_support::CapturedLog log(HalvoranLogLevel::error);
  auto handler = start(PathStatus::unsatisfied);
  monitor_->report(PathStatus::unsatisfied);
  runtime_->runUntilIdle();
  EXPECT_EQ(reports_, (std::vector<std::optional<bool>>{false, false}));
  EXPECT_TRUE(log.records().empty());
}

TEST_F(ReachabilityHandlerTest, ReleasingTheHandlerCancelsItsMonitor) {
  auto handler = start(PathStatus::satisfied);
  runtime_->runUntilIdle();
  handler.reset();
  monitor_->report(PathStatus::unsatisfied);
  runtime_->runUntilIdle();
  EXPECT_EQ(reports_, (std::vector<std::optional<bool>>{true}));
}

TEST(Reachability, ReportsReachTheMainStoreWhileItLives) {
  const auto runtime = platform::Runtime::makeManual();
  auto store = makeMainStore(runtime).store;
  auto handle = std::make_shared<MainStoreHandle>();
  handle->set(store);
  const auto report = reachabilityReport(handle);
  for (const auto reachable : {std::optional(false), std::optional<bool>(), std::optional(true)}) {
    report(reachable);
    runtime->runUntilIdle();
    EXPECT_EQ(store->state()->reachable.value(), reachable);
  }
  store.reset();
  report(false);  // the store is gone: nothing to reach, nothing touched
  runtime->runUntilIdle();
}

TEST(Reachability, TheContainerWatchesFromTheStartAndTellsItsStore) {
  const auto runtime = platform::Runtime::makeManual();
  const DI container(DI::registrations(), DI::Context{runtime, std::make_shared<ArchiverStore>()});
  ASSERT_NE(container.resolve(DI::Name::reachability), nullptr);
  runtime->runUntilIdle();
  EXPECT_EQ(container.resolve(DI::Name::mainStore)->state()->reachable.value(),
            reachableValue(currentInterfacePath()));
}

TEST(Reachability, TheInterfacesOfThisMachineGiveAPathAtOnce) {
  const auto status = currentInterfacePath();
  EXPECT_TRUE(status == PathStatus::satisfied || status == PathStatus::unsatisfied);
}

}  // namespace
}  // namespace halvoran
