#pragma once

#include <functional>
#include <memory>

#include "core/state/app/AppState.h"
#include "core/store/Action.h"

namespace halvoran::realtime {

// How the real-time pieces reach the main store: its current state and its dispatch. Both may be
// called from any thread.
struct StoreLink {
  std::function<std::shared_ptr<const core::App::State>()> state;
  std::function<void(core::Action)> dispatch;
};

// The id of the open conversation's stream, or the empty text when none is open.
std::string activeStreamId(const core::App::State& state);

}  // namespace halvoran::realtime
