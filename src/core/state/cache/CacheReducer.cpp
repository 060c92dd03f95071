/*
 * Keeps the state's set of stream ids whose events are loaded. An application action goes to
 * forgetLoadedStreams, where only a real-time channel disconnect empties the set and marks the
 * open conversation as not fully loaded. A cache action goes to rememberLoadedStream, which adds
 * its stream id. Any other action returns the state unchanged.
 */
#include "core/state/cache/CacheReducer.h"

#include "core/state/app/AppAction.h"
#include "core/state/cache/CacheAction.h"
#include "core/state/conversation/EventStreamState.h"
#include "core/store/Cases.h"

namespace halvoran::core {

namespace {

using A = App::Action;

// Events may have been missed while the real-time channel was down: no stream counts as loaded.
App::State forgetLoadedStreams(const A& action, App::State state) {
  std::visit(
      Overloaded{
          onCases<A::WebSocketDisconnected>([&] {
            // A new empty set replaces the shared one rather than clearing it, because earlier
            // states still point at the old set.
            state.cachedEventStreams = std::make_shared<const App::State::StreamIds>();
            state.activeStream.edit().allLoaded = false;
          }),
          ignoring<A::AccessGranted, A::AccessDenied, A::DeviceTokenStateChanged, A::Error,
                   A::ReachabilityChanged, A::AppChangedActive, A::MessageNotificationPending,
                   A::VideoNotificationPending, A::LabsNotificationPending,
                   A::InAppNotificationPending, A::ConfigureLaunchOptions, A::ConfigUpdated,
                   A::UpdateCurrentUser, A::UpdateCurrentDependent, A::UpdateDependent,
                   A::UpdateCustomer, A::UpdateNotificationCount, A::NavigateToLabsNext,
                   A::NavigateToNotificationCenterNext, A::LogOut, A::LoggedOut,
                   A::UpdateStreamViewModels, A::UserChangedSystemFont, A::WebSocketAuthenticated,
                   A::WebSocketUpdateLastReceivedTimestamp>()},
      action.value());
  return state;
}

App::State rememberLoadedStream(const Cache::Action& cache, App::State state) {
  // An id already present keeps the same set and pointer, so no copy is made.
  if (!state.cachedEventStreams->contains(cache.value.id)) {
    // Copies the shared set before inserting, leaving earlier states untouched; for example, the
    // set {a} plus id b gives a new {a, b}, while the previous state still holds {a}.
    auto ids = std::make_shared<App::State::StreamIds>(*state.cachedEventStreams);
    ids->insert(cache.value.id);
    state.cachedEventStreams = std::move(ids);
  }
  return state;
}

}  // namespace

App::State CacheReducer::handle(const halvoran::core::Action& action, App::State state) const {
  if (const auto* app = action.as<A>()) return forgetLoadedStreams(*app, std::move(state));
  if (const auto* cache = action.as<Cache::Action>()) {
    return rememberLoadedStream(*cache, std::move(state));
  }
  return state;
}

}  // namespace halvoran::core
