#pragma once

#include <memory>

#include "core/store/Action.h"

namespace halvoran::core {

// What a store does about a reduction outside its state: called on the store's queue after each
// reduction and before the new state is published, with the action and both states. A reaction
// decides there and hands any work to the queue that must run it (the main queue, usually): work
// posted now runs there before any observer on that queue sees the new state.
template <class S>
class Reaction {
 public:
  virtual ~Reaction() = default;
  virtual void react(const Action& action, const S& oldState, const S& newState) = 0;
};

template <class S>
using ReactionPtr = std::shared_ptr<Reaction<S>>;

}  // namespace halvoran::core
