#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/state/MainStore.h"
#include "support/Layers.h"
#include "support/state/StateDiff.h"
#include "support/state/StateFixtures.h"

namespace halvoran::test_support {

// `actions` through the main store's whole reducer chain, with the clock standing at `now`.
inline App::State reduceChain(App::State state, const std::vector<Action>& actions,
                              platform::Date now = FixedClock().now()) {
  const auto chain = core::makeMainReducers(std::make_shared<FixedClock>(now));
  for (const auto& action : actions) state = chain->handle(action, std::move(state));
  return state;
}

// Actions run from a start state: the fields the last action changes, and what `view` shows of the
// resulting state.
struct ReducerCase {
  std::string name;
  std::function<App::State()> start;
  std::vector<Action> actions;
  std::set<std::string> changed;
  std::vector<std::string> shown;
  std::function<void(const App::State&)> more = [](const App::State&) {};
};

inline void checkReducerCases(
    const std::vector<ReducerCase>& cases,
    const std::function<std::vector<std::string>(const App::State&)>& view,
    platform::Date now = FixedClock().now()) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto before = reduceChain(c.start(), {c.actions.begin(), c.actions.end() - 1}, now);
    const auto after = reduceChain(before, {c.actions.back()}, now);
    EXPECT_EQ(changedFields(before, after), c.changed);
    EXPECT_EQ(view(after), c.shown);
    c.more(after);
  }
}

}  // namespace halvoran::test_support
