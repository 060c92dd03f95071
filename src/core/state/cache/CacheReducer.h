#pragma once

#include "core/state/app/AppState.h"
#include "core/store/Reducer.h"

namespace halvoran::core {

// Forgets which streams' events are loaded when the real-time channel drops (events may have been
// missed), and remembers each stream whose events have just been loaded.
class CacheReducer : public Reducer<App::State> {
 public:
  App::State handle(const halvoran::core::Action& action, App::State state) const override;
};

}  // namespace halvoran::core
