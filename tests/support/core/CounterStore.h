/*
 * CounterState holds two versioned fields, a count starting at 0 and a name starting at "start".
 * CounterReducer changes the count on Increment and the name on Rename; no reducer here acts on
 * Ignored. AppendingReducer appends its mark on each Rename, and ForeignReducer works on an int.
 * makeCounterStore combines CounterReducer alone and builds a store with the given middleware,
 * logging flag and runtime.
 */
#pragma once

// A small state, its actions and reducers for exercising the generic store.

#include <memory>
#include <string>
#include <vector>

#include "core/store/Store.h"
#include "core/versions/Version.h"
#include "support/Layers.h"

namespace halvoran::test_support {

struct CounterState {
  Version<int> count{0};
  Version<std::string> name{std::string("start")};

  std::string debugDescription() const {
    return "count: " + std::to_string(count.value()) + "\nname: " + name.value();
  }
};

struct Increment {
  int by = 1;
  std::string description() const { return "increment(by: " + std::to_string(by) + ")"; }
};
struct Rename {
  std::string to;
  std::string description() const { return "rename(to: \"" + to + "\")"; }
};
struct Ignored {
  std::string description() const { return "ignored"; }
};

class CounterReducer final : public Reducer<CounterState> {
 public:
  CounterState handle(const Action& action, CounterState state) const override {
    // Both checks run in turn, so an action that matches neither returns the state unchanged.
    if (const auto* inc = action.as<Increment>())
      state.count = Version(state.count.value() + inc->by);
    if (const auto* rename = action.as<Rename>()) state.name = Version(rename->to);
    return state;
  }
};

// Records the order in which it sees actions; marks the state's name.
class AppendingReducer final : public Reducer<CounterState> {
 public:
  explicit AppendingReducer(std::string mark) : mark_(std::move(mark)) {}
  CounterState handle(const Action& action, CounterState state) const override {
    // Each Rename appends the mark to the current name, so reducers marked "a" then "b" turn "x"
    // into "xab", recording their order.
    if (action.is<Rename>()) state.name = Version(state.name.value() + mark_);
    return state;
  }

 private:
  std::string mark_;
};

// A reducer over another state type: it must leave a CounterState alone.
class ForeignReducer final : public Reducer<int> {
 public:
  // Adding 1000 makes any run of this reducer on a count plain in the result.
  int handle(const Action&, int state) const override { return state + 1000; }
};

using CounterStore = Store<CounterState>;

inline std::shared_ptr<CounterStore> makeCounterStore(
    const std::shared_ptr<platform::Runtime>& runtime, std::vector<MiddlewarePtr> middleware = {},
    bool isLogging = false) {
  auto reducers = std::make_shared<const CombinedReducer<CounterState>>(
      std::vector<ReducerPtr>{std::make_shared<CounterReducer>()});
  // The store starts from CounterState{}, with count 0 and name "start".
  return std::make_shared<CounterStore>(reducers, CounterState{}, "halvoran.state.sync",
                                        std::move(middleware), isLogging, runtime);
}

}  // namespace halvoran::test_support
