#pragma once

#include <memory>

#include "core/state/AppState.h"
#include "core/store/Store.h"
#include "platform/dispatch/Runtime.h"
#include "platform/publisher/Cancellable.h"

namespace halvoran {

using AppStore = Store<App::State>;

// The application's one store, with what must live as long as it does.
struct MainStore {
  std::shared_ptr<AppStore> store;
  // Keeps the logger's level on the configuration's level at every published state.
  platform::Cancellable logLevelFollower;
};

// The nine reducers in their fixed order: root, the conversation's four (events, encounters, open
// stream, cards), then red dots, cache, video and family list.
std::shared_ptr<const CombinedReducer<App::State>> makeMainReducers(
    std::shared_ptr<const platform::DateProvider> clock);

// The main store on queue "halvoran.state.sync", starting from the initial state, with one
// reaction: a new configuration empties the theme's colour cache. No middleware yet: the typing
// throttle joins the list when it is built.
MainStore makeMainStore(const std::shared_ptr<platform::Runtime>& runtime, bool isLogging = false);

}  // namespace halvoran
