#pragma once

#include <memory>
#include <typeinfo>
#include <vector>

#include "core/store/Action.h"

namespace halvoran::core {

// A state of any type, passed by reference so that a reducer of a matching type can replace it.
struct AnyStateRef {
  void* state;
  const std::type_info& type;
};

// The type-erased reducer that a combined reducer keeps, so reducers of different state types can
// share one list. A reducer whose state type does not match leaves the state alone.
class ReducerType {
 public:
  virtual ~ReducerType() = default;
  virtual void _handle(const Action& action, AnyStateRef state) const = 0;
};

using ReducerPtr = std::shared_ptr<const ReducerType>;

// A pure function of action and state. Returns the state unchanged (every version included) for
// actions it does not handle.
template <class S>
class Reducer : public ReducerType {
 public:
  using State = S;
  virtual State handle(const Action& action, State state) const = 0;

  void _handle(const Action& action, AnyStateRef ref) const final {
    if (ref.type != typeid(State)) return;
    auto& state = *static_cast<State*>(ref.state);
    state = handle(action, std::move(state));
  }
};

// Runs its reducers in list order, each on the previous one's result.
template <class S>
class CombinedReducer final : public Reducer<S> {
 public:
  explicit CombinedReducer(std::vector<ReducerPtr> reducers) : reducers_(std::move(reducers)) {}

  S handle(const Action& action, S state) const override {
    for (const auto& reducer : reducers_) reducer->_handle(action, AnyStateRef{&state, typeid(S)});
    return state;
  }

  const std::vector<ReducerPtr>& reducers() const noexcept { return reducers_; }

 private:
  const std::vector<ReducerPtr> reducers_;
};

}  // namespace halvoran::core
