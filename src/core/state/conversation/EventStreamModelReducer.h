#pragma once

#include "core/state/app/AppState.h"
#include "core/store/Reducer.h"

namespace halvoran::core {

// Keeps `models.streamEvents`, every event received or sent since sign-in, each standing once:
// pages merge in with the service's copy winning, a new event takes over the place (position) of
// the event it stands for, deleted events leave. The set is never changed in place: each write
// stores a changed copy under a new version.
class EventStreamModelReducer : public Reducer<App::State> {
 public:
  App::State handle(const halvoran::core::Action& action, App::State state) const override;
};

}  // namespace halvoran::core
