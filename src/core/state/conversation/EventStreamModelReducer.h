#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/state/app/AppState.h"
#include "core/store/Reducer.h"

namespace halvoran::core {

// Keeps `models.streamEvents`. Holds its place in the main store's chain; until the conversation's
// rules are built it passes every action through unchanged.
class EventStreamModelReducer : public Reducer<App::State> {
 public:
  App::State handle(const halvoran::core::Action&, App::State state) const override {
    return state;
  }
};

}  // namespace halvoran::core
