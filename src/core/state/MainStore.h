#pragma once

#include <memory>

#include "core/state/app/AppState.h"
#include "core/state/app/SessionTokenProbe.h"
#include "core/state/app/ThemeColourCacheHook.h"
#include "core/store/Store.h"
#include "platform/dispatch/Runtime.h"
#include "platform/publisher/Cancellable.h"

namespace halvoran::core {

using AppStore = Store<App::State>;

// The application's one store, with what must live as long as it does.
struct MainStore {
  std::shared_ptr<AppStore> store;
  // Keeps the logger's level on the configuration's level at every published state.
  platform::Cancellable logLevelFollower;
};

// What the main store reaches outside the state: the hook that empties the theme's colour cache,
// and the probe that tells its debug texts whether a session token is held. The container hands
// over its own; a store made without them has hooks of its own, with nothing installed.
struct MainStoreLinks {
  std::shared_ptr<const ThemeColourCacheHook> themeColourCacheHook =
      std::make_shared<ThemeColourCacheHook>();
  std::shared_ptr<const SessionTokenProbe> sessionTokenProbe =
      std::make_shared<SessionTokenProbe>();
};

// The nine reducers in their fixed order: root, the conversation's four (events, encounters, open
// stream, cards), then red dots, cache, video and family list.
std::shared_ptr<const CombinedReducer<App::State>> makeMainReducers(
    std::shared_ptr<const platform::DateProvider> clock);

// The main store on queue "halvoran.state.sync", starting from the initial state, with one
// reaction: a new configuration empties the theme's colour cache. Its debug texts report the
// session token as the probe sees it. Its one middleware is the typing throttle, with a window of
// one second on the runtime's clock.
MainStore makeMainStore(const std::shared_ptr<platform::Runtime>& runtime,
                        MainStoreLinks links = {}, bool isLogging = false);

}  // namespace halvoran::core
