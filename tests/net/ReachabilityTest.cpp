/*
 * Tests network reachability. It covers how each path status maps to an optional reachable flag
 * and a log line, and how ReachabilityHandler passes a monitor's reports to a callback on a serial
 * queue, logging at info. It also covers cancelling the monitor when the handler is released.
 * HostPathMonitor, driven by an interface watcher, looks at the path again on each notice and
 * reports only changes. Further checks cover the real netlink watcher, delivery into a main store
 * through a handle, and the DI container wiring reachability to its store on startup.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "core/di/LiveServices.h"
#include "core/state/MainStore.h"
#include "core/storage/ArchiverStore.h"
#include "net/InterfaceWatcher.h"
#include "net/ReachabilityHandler.h"
#include "platform/dispatch/Runtime.h"
#include "support/Layers.h"
#include "support/core/CapturedLog.h"

namespace halvoran {
namespace {

TEST(Reachability, EachPathStatusHasItsValueAndLine) {
  const struct {
    // requiresConnection maps to no value (nil) rather than false; only satisfied and unsatisfied
    // give a definite flag.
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
  // Makes a monitor that starts from the given status and a handler that appends each reported
  // value to reports_. The returned handler must stay alive for reports to keep coming.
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
  // The monitor's first report is queued, so nothing arrives until the runtime runs.
  EXPECT_TRUE(reports_.empty()) << "reports arrive on the monitor's queue, not in the constructor";
  runtime_->runUntilIdle();
  monitor_->report(PathStatus::satisfied);
  monitor_->report(PathStatus::requiresConnection);
  monitor_->report(PathStatus::unsatisfied);
  runtime_->runUntilIdle();
  // The first true is the initial satisfied status. Reporting satisfied again is still passed on,
  // so the handler itself does not drop repeats.
  const std::vector<std::optional<bool>> expected{true, true, std::nullopt, false};
  EXPECT_EQ(reports_, expected);
  // One info line per report, including the initial one.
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
  // The initial unsatisfied report and the explicit one both arrive, even with logging off.
  EXPECT_EQ(reports_, (std::vector<std::optional<bool>>{false, false}));
  EXPECT_TRUE(log.records().empty());
}

TEST_F(ReachabilityHandlerTest, ReleasingTheHandlerCancelsItsMonitor) {
  auto handler = start(PathStatus::satisfied);
  runtime_->runUntilIdle();
  handler.reset();
  monitor_->report(PathStatus::unsatisfied);
  runtime_->runUntilIdle();
  // Only the initial report arrives; the report sent after release reaches nobody.
  EXPECT_EQ(reports_, (std::vector<std::optional<bool>>{true}));
}

// A watcher whose notices the test sends.
struct FakeWatcher final : InterfaceWatcher {
  // Keeps the callback so the test can fire notices by calling changed directly.
  void start(std::function<void()> changed) override { this->changed = std::move(changed); }
  // Clearing the callback and counting calls lets the test check that releasing the handler stops
  // the watcher exactly once.
  void stop() override {
    changed = nullptr;
    ++stops;
  }
  std::function<void()> changed;
  int stops = 0;
};

// After each notice that interfaces or addresses changed, the path is looked at again and reported
// once when it differs from the one reported last: many notices for one change give one report.
TEST_F(ReachabilityHandlerTest, EachChangeTheSystemNotifiesIsReportedOnce) {
  const struct {
    const char* name;
    // The first entry is read when monitoring starts; each later entry is read at one notice, and
    // the reader stays on the last entry once it runs out.
    std::vector<PathStatus> paths;  // what the interfaces show at the start, then at each notice
    std::vector<std::optional<bool>> reports;
  } cases[] = {
      {"nothing changes", {PathStatus::satisfied, PathStatus::satisfied}, {true}},
      {"down, then up",
       {PathStatus::satisfied, PathStatus::unsatisfied, PathStatus::unsatisfied,
        PathStatus::satisfied},
       {true, false, true}},
      {"up from the start's down",
       {PathStatus::unsatisfied, PathStatus::unsatisfied, PathStatus::satisfied,
        PathStatus::satisfied, PathStatus::satisfied},
       {false, true}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    reports_.clear();
    auto paths = c.paths;
    std::size_t next = 0;
    const auto watcher = std::make_shared<FakeWatcher>();
    const auto monitor = std::make_shared<HostPathMonitor>(
        [&paths, &next] { return paths[std::min(next++, paths.size() - 1)]; }, watcher);
    auto handler = std::make_unique<ReachabilityHandler>(
        monitor, runtime_->makeSerialQueue("NWPathMonitor Queue"),
        [this](std::optional<bool> reachable) { reports_.push_back(reachable); });
    // The handler's construction already starts the watcher, before any runtime step.
    ASSERT_TRUE(watcher->changed) << "watching from the start";
    // One notice per entry after the first, all fired before the queue runs.
    for (std::size_t i = 1; i < c.paths.size(); ++i) watcher->changed();
    runtime_->runUntilIdle();
    EXPECT_EQ(reports_, c.reports);
    handler.reset();
    EXPECT_EQ(watcher->stops, 1) << "released, it stops watching";
  }
}

// The system's own notices: the watcher opens its routing socket and stops at once when asked.
TEST(Reachability, TheSystemsNoticesAreWatchedUntilStopped) {
  const auto watcher = makeNetlinkWatcher();
  watcher->start([] {});
  watcher->stop();
  // A second stop after the first is part of what this test exercises.
  watcher->stop();
  // A default monitor looks at this machine's real interfaces.
  const auto monitor = std::make_shared<HostPathMonitor>();
  const auto runtime = platform::Runtime::makeManual();
  std::vector<PathStatus> heard;
  monitor->start(runtime->mainQueue(), [&heard](PathStatus status) { heard.push_back(status); });
  runtime->runUntilIdle();
  monitor->cancel();
  // Exactly one report, the current path, since no interface changes while the runtime runs.
  EXPECT_EQ(heard, std::vector{currentInterfacePath()});
}

TEST(Reachability, ReportsReachTheMainStoreWhileItLives) {
  const auto runtime = platform::Runtime::makeManual();
  auto store = makeMainStore(runtime).store;
  auto handle = std::make_shared<MainStoreHandle>();
  handle->set(store);
  // The returned function writes each value into the store held by the handle.
  const auto report = reachabilityReport(handle);
  for (const auto reachable : {std::optional(false), std::optional<bool>(), std::optional(true)}) {
    report(reachable);
    // The store's state changes only after the runtime runs, so each value is checked after the
    // queue is drained.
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
  // Resolving the container starts watching, and the store then holds the value for this machine's
  // current path.
  EXPECT_EQ(container.resolve(DI::Name::mainStore)->state()->reachable.value(),
            reachableValue(currentInterfacePath()));
}

TEST(Reachability, TheInterfacesOfThisMachineGiveAPathAtOnce) {
  const auto status = currentInterfacePath();
  // Read straight from the interfaces, the path is only ever satisfied or unsatisfied, never
  // requiresConnection.
  EXPECT_TRUE(status == PathStatus::satisfied || status == PathStatus::unsatisfied);
}

}  // namespace
}  // namespace halvoran
