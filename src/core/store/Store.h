#pragma once

#include <atomic>
#include <chrono>
#include <cmath>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/store/Action.h"
#include "core/store/Middleware.h"
#include "core/store/Reaction.h"
#include "core/store/Reducer.h"
#include "core/store/StoreDiagnostics.h"
#include "logging/Logger.h"
#include "platform/dispatch/Runtime.h"
#include "platform/foundation/Describe.h"
#include "platform/foundation/Uuid.h"
#include "platform/publisher/Published.h"

namespace halvoran::core {

// A state that names the actions ending what it stands for (a log-out ends a patient's session):
// the store counts those as they are dispatched, before their turn on its queue.
template <class S>
concept WithEndingActions = requires(const Action& action) {
  { S::endsAtDispatch(action) } -> std::convertible_to<bool>;
};

// The one holder of a state value. Actions are queued on the store's serial queue; there each runs
// through the middleware (any may drop it), then through the reducer chain; the reactions see the
// reduction, and the store stamps a new `stateHash` and publishes the new state to every
// subscriber, on that queue.
//
// `state()` is readable from any thread and always whole: the state is an immutable snapshot that
// is swapped under a short lock.
template <class S>
class Store : public std::enable_shared_from_this<Store<S>> {
 public:
  using State = S;
  using StatePtr = std::shared_ptr<const S>;
  // How the debug lines render a state; the state's own debug text when none is given.
  using StateDescriber = std::function<std::string(const S&)>;

  Store(std::shared_ptr<const CombinedReducer<S>> reducers, S initialState, std::string queueName,
        std::vector<MiddlewarePtr> middleware, bool isLogging,
        const std::shared_ptr<platform::Runtime>& runtime,
        std::vector<ReactionPtr<S>> reactions = {}, StateDescriber describe = {})
      : published_(std::make_shared<const S>(std::move(initialState))),
        isLogging_(isLogging),
        stateHash_(platform::Uuid::random()),
        reducers_(std::move(reducers)),
        stateQueue_(runtime->makeSerialQueue(std::move(queueName))),
        middleware_(std::move(middleware)),
        reactions_(std::move(reactions)),
        describe_(describe ? std::move(describe)
                           : [](const S& state) { return platform::describeValue(state); }) {}

  using Holds = std::function<bool(const S&)>;

  // While one lives on a thread, whatever that thread dispatches to its store is reduced only if
  // `holds` is true of the state at the action's turn on the store's queue, and is dropped
  // otherwise: the answer to a request changes the state only while what it was asked in stands,
  // whichever code on its way dispatches.
  class Condition {
   public:
    Condition(const Store& store, Holds holds)
        : store_(store), holds_(std::move(holds)), outer_(condition_) {
      condition_ = this;
    }
    ~Condition() { condition_ = outer_; }
    Condition(const Condition&) = delete;
    Condition& operator=(const Condition&) = delete;

   private:
    friend class Store;
    const Store& store_;
    const Holds holds_;
    const Condition* const outer_;
  };

  // Returns at once; the action is processed later on the store's queue, in dispatch order.
  void dispatch(Action action) {
    if constexpr (WithEndingActions<S>) {
      if (S::endsAtDispatch(action)) ++endingsDispatched_;
    }
    stateQueue_->async(
        [self = this->shared_from_this(), action = std::move(action), holds = conditionHere()] {
          if (!holds || holds(*self->state())) self->process(action);
        });
  }

  StatePtr state() const { return published_.value(); }

  // How many ending actions have been dispatched, reduced or not: work that must not outlast such
  // an end learns of it here from the moment it is asked for, whatever the queue still holds.
  std::uint64_t endingsDispatched() const noexcept { return endingsDispatched_.load(); }

  platform::Uuid stateHash() const {
    const std::lock_guard lock(hashMutex_);
    return stateHash_;
  }

  // The published state: the current one at once, then every new one, on the store's queue.
  platform::AnyPublisher<StatePtr> publisher() const { return published_.publisher(); }
  // How many subscriptions to the published state are live now.
  std::size_t observerCount() const { return published_.subscriberCount(); }

  // Fires (with a running count) before each new state is stored.
  platform::AnyPublisher<std::uint64_t> objectWillChange() const {
    return willChange_.publisher().dropFirst();
  }

  bool isLogging() const noexcept { return isLogging_; }
  const platform::QueuePtr& stateQueue() const noexcept { return stateQueue_; }

 private:
  // The condition of this thread's innermost Condition over this store; none without one.
  Holds conditionHere() const {
    for (auto* c = condition_; c; c = c->outer_) {
      if (&c->store_ == this) return c->holds_;
    }
    return nullptr;
  }
  void process(const Action& action);
  void logReduction(const Action& action, const S& oldState, const S& newState,
                    std::chrono::steady_clock::time_point start) const;

  platform::Published<StatePtr> published_;
  platform::Published<std::uint64_t> willChange_{0};
  const bool isLogging_;
  mutable std::mutex hashMutex_;
  platform::Uuid stateHash_;
  const std::shared_ptr<const CombinedReducer<S>> reducers_;
  const platform::QueuePtr stateQueue_;
  const std::vector<MiddlewarePtr> middleware_;
  const std::vector<ReactionPtr<S>> reactions_;
  const StateDescriber describe_;
  std::uint64_t changes_ = 0;
  std::atomic<std::uint64_t> endingsDispatched_{0};
  static inline thread_local const Condition* condition_ = nullptr;
};

template <class S>
void Store<S>::process(const Action& action) {
  const auto start = std::chrono::steady_clock::now();
  for (const auto& m : middleware_) {
    if (!m->shouldContinueStateUpdate(action)) return;
  }
  const StatePtr oldState = published_.value();
  auto newState = std::make_shared<const S>(reducers_->handle(action, *oldState));
  if (isLogging_) logReduction(action, *oldState, *newState, start);
  for (const auto& reaction : reactions_) reaction->react(action, *oldState, *newState);
  {
    const std::lock_guard lock(hashMutex_);
    stateHash_ = platform::Uuid::random();
  }
  willChange_.send(++changes_);
  published_.send(std::move(newState));
}

template <class S>
void Store<S>::logReduction(const Action& action, const S& oldState, const S& newState,
                            std::chrono::steady_clock::time_point start) const {
  // The store's own lines: verbose diagnostics, named by the store's three call sites.
  const auto write = [](logging::LogCategory category, std::string_view function, unsigned line,
                        auto&& message) {
    logging::Logger::log(message, logging::LogType::store, category,
                         logging::LogPosition{"Store.h", function, line});
  };
  write(logging::LogCategory::storeDiff, "stateDiffLogger(oldState:newState:)", 73, [&] {
    return "[VXL: STATE DIFF]: " + stateDifferenceText(describe_(oldState), describe_(newState));
  });
  write(logging::LogCategory::storeAction, "debugLogger(oldState:newState:thisAction:startTime:)",
        65, [&] { return action.description(); });
  write(logging::LogCategory::storeTime, "debugLogger(oldState:newState:thisAction:startTime:)", 69,
        [&] {
          const std::chrono::duration<double, std::milli> elapsed =
              std::chrono::steady_clock::now() - start;
          return "Time to reduce state: " + reduceTimeText(std::abs(elapsed.count())) + " ms";
        });
}

}  // namespace halvoran::core
