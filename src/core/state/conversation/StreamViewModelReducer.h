#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/state/app/AppAction.h"
#include "core/state/app/AppState.h"
#include "core/store/Reducer.h"
#include "core/streams/StreamCards.h"

namespace halvoran::core {

// Keeps `models.streamViewModels`: rebuilt from the signed-in patient on updateStreamViewModels;
// every other action passes through until the conversation's rules are built.
class StreamViewModelReducer : public Reducer<App::State> {
 public:
  App::State handle(const Action& action, App::State state) const override {
    const auto* app = action.as<App::Action>();
    if (app == nullptr || !app->is<App::Action::UpdateStreamViewModels>()) return state;
    const auto& user = state.currentUser.value();
    if (!user) return state;
    state.models.streamViewModels =
        Version(rebuildStreamCards(*user, state.models.streamViewModels.value()));
    return state;
  }
};

}  // namespace halvoran::core
