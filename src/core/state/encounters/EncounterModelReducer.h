#pragma once

#include "core/state/app/AppState.h"
#include "core/store/Reducer.h"

namespace halvoran::core {

// Keeps `models.encounters`, one encounter per uuid, from the encounter actions and from the
// encounters that new events carry. Absent until the first encounter arrives.
class EncounterModelReducer : public Reducer<App::State> {
 public:
  App::State handle(const halvoran::core::Action& action, App::State state) const override;
};

}  // namespace halvoran::core
