/*
 * Tests ThrottleTyping, which decides whether an action may go on to update state, using a clock
 * the test sets by hand. It then checks that MainStore publishes nothing for a notice the throttle
 * drops. Each table case builds a fresh throttle with a 1000 ms window and replays its steps,
 * setting the clock before each call to shouldContinueStateUpdate. Across the cases, a window
 * opens only when a notice passes, and names compare as a set, whatever their order, repeats or
 * stream. Stops, empty name lists and other actions pass, and a clock that was set back is judged
 * by its distance from the recorded date.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/state/MainStore.h"
#include "core/state/app/AppAction.h"
#include "core/state/conversation/EventStreamAction.h"
#include "core/state/conversation/ThrottleTyping.h"
#include "platform/dispatch/Runtime.h"
#include "support/Layers.h"

namespace halvoran::test_support {
namespace {

using std::chrono::milliseconds;

// By default this is a start notice for stream "s1".
Action typing(std::vector<std::string> names, bool on = true, std::string stream = "s1") {
  return EventStream::Action::participantsTyping(std::move(stream), std::move(names), on);
}

// A clock that the test sets, backwards too.
class SettableClock final : public platform::DateProvider {
 public:
  platform::Date now() const override { return now_; }
  // Times are milliseconds from a default-constructed Date; negative values fall before it, which
  // the set-back case uses.
  void set(int ms) { now_ = platform::Date{} + milliseconds(ms); }

 private:
  platform::Date now_;
};

// One action handed to the throttle `atMs` milliseconds of virtual time after the first (less
// than an earlier step's when the clock was set back).
struct Step {
  int atMs;
  Action action;
  // The result shouldContinueStateUpdate is expected to return for this step.
  bool passes;
};

struct Case {
  const char* name;
  std::vector<Step> steps;
};

// Window edge: a notice passes at 0, and those at 400 and 1000 are dropped (1000 - 0 is not more
// than the window), so 1001 is the first to pass again. In the set-back case, 1000 passes, 500 and
// 0 lie within 1000 of it and drop, -1 is 1001 away and passes, and 1000 is then 1001 past -1 and
// passes.
std::vector<Case> cases() {
  // Stop case: the start at 0 passes, both stops at 400 pass, and the start at 500 passes because
  // the stop reopened the window, so the start at 600 falls inside the window opened at 500.
  return {
      {"window of one second from the notice let through",
       {{0, typing({"Ann"}), true},
        {400, typing({"Ann"}), false},
        {1000, typing({"Ann"}), false},
        {1001, typing({"Ann"}), true}}},
      {"a dropped notice does not move the window",
       {{0, typing({"Ann"}), true}, {999, typing({"Ann"}), false}, {1001, typing({"Ann"}), true}}},
      {"names as a set: order, repeats and the stream do not matter",
       {{0, typing({"Ann", "Bob"}), true},
        {400, typing({"Bob", "Ann", "Ann"}), false},
        {500, typing({"Ann", "Bob"}, true, "s2"), false}}},
      {"each set of names has its own window",
       {{0, typing({"Ann"}), true},
        {100, typing({"Bob"}), true},
        {200, typing({"Ann", "Bob"}), true},
        {300, typing({"Bob"}), false}}},
      {"a stop passes and opens the window again",
       {{0, typing({"Ann"}), true},
        {400, typing({"Ann"}, false), true},
        {400, typing({"Ann"}, false), true},
        {500, typing({"Ann"}), true},
        {600, typing({"Ann"}), false}}},
      {"a stop for another set leaves the window",
       {{0, typing({"Ann"}), true},
        {100, typing({"Bob"}, false), true},
        {200, typing({"Ann"}), false}}},
      {"no names always pass",
       {{0, typing({}), true}, {0, typing({}), true}, {0, typing({}, false), true}}},
      {"a date recorded ahead of a clock set back is judged by its distance",
       {{1000, typing({"Ann"}), true},
        {500, typing({"Ann"}), false},
        {0, typing({"Ann"}), false},
        {-1, typing({"Ann"}), true},
        {1000, typing({"Ann"}), true}}},
      {"other actions pass",
       {{0, EventStream::Action::setActiveStream("s1"), true},
        {0, EventStream::Action::setActiveStream("s1"), true},
        {0, App::Action::logOut(), true}}},
  };
}

TEST(ThrottleTypingTest, LetsTypingNoticesThroughOncePerWindowOnVirtualTime) {
  for (const auto& c : cases()) {
    SCOPED_TRACE(c.name);
    const auto clock = std::make_shared<SettableClock>();
    // A 1000 ms window, matching the numbers in the table.
    ThrottleTyping throttle(clock, 1000);
    for (const auto& step : c.steps) {
      // The throttle reads the clock on each call, so the time must be set before the step is
      // judged.
      clock->set(step.atMs);
      EXPECT_EQ(throttle.shouldContinueStateUpdate(step.action), step.passes)
          << step.action.description() << " at " << step.atMs << " ms";
    }
  }
}

// The main store drops a throttled notice before any reducer runs: nothing is published for it.
TEST(ThrottleTypingTest, MainStorePublishesNothingForADroppedNotice) {
  // A manual runtime moves virtual time only through advance and runs queued work only through
  // runUntilIdle.
  const auto runtime = platform::Runtime::makeManual();
  auto main = makeMainStore(runtime);
  int published = 0;
  auto counting = main.store->publisher().sink([&](const AppStore::StatePtr&) { ++published; });
  // Any states published during startup are counted here and subtracted later.
  runtime->runUntilIdle();
  const int initial = published;
  // Pairs of (milliseconds, publications expected so far): the notice at 0 publishes, those at 400
  // and 1000 fall inside its window, and 1001 publishes again.
  const std::vector<std::pair<int, int>> expected = {{0, 1}, {400, 1}, {1000, 1}, {1001, 2}};
  int elapsed = 0;
  for (const auto& [atMs, count] : expected) {
    // The runtime's clock accumulates, so only the gap since the last step is advanced.
    runtime->advance(milliseconds(atMs - elapsed));
    elapsed = atMs;
    main.store->dispatch(typing({"Ann"}));
    // Publication happens on queued work, which runs only here.
    runtime->runUntilIdle();
    EXPECT_EQ(published - initial, count) << "after the notice at " << atMs << " ms";
  }
}

}  // namespace
}  // namespace halvoran::test_support
