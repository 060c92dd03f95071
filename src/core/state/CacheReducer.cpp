/*
 * Tracks which streams' events are cached: a dropped real-time socket empties the set, and a cache
 * action adds its stream's id.
 */
#include "core/state/CacheReducer.h"

#include "core/state/AppAction.h"
#include "core/state/CacheAction.h"

namespace halvoran {

App::State CacheReducer::handle(const halvoran::Action& action, App::State state) const {
  if (const auto* app = action.as<App::Action>();
      app && app->is<App::Action::WebSocketDisconnected>()) {
    state.cachedEventStreams = std::make_shared<const App::State::StreamIds>();
    state.activeStream.allLoaded = false;
  } else if (const auto* cache = action.as<Cache::Action>()) {
    // The set is shared and const, so an addition goes into a new copy; an id already present
    // leaves the same set in place.
    if (!state.cachedEventStreams->contains(cache->value.id)) {
      auto ids = std::make_shared<App::State::StreamIds>(*state.cachedEventStreams);
      ids->insert(cache->value.id);
      state.cachedEventStreams = std::move(ids);
    }
  }
  return state;
}

}  // namespace halvoran
