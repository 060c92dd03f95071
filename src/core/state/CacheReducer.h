#pragma once

#include "core/state/AppState.h"
#include "core/store/Reducer.h"

namespace halvoran {

// Forgets which streams' events are loaded when the real-time channel drops (events may have been
// missed), and remembers each stream whose events have just been loaded.
class CacheReducer : public Reducer<App::State> {
 public:
  App::State handle(const halvoran::Action& action, App::State state) const override;
};

}  // namespace halvoran
