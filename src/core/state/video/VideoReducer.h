#pragma once

#include "core/state/app/AppState.h"
#include "core/store/Reducer.h"

namespace halvoran::core {

// Keeps the video-now invitation, the joined video session and the background check flag.
class VideoReducer : public Reducer<App::State> {
 public:
  App::State handle(const halvoran::core::Action& action, App::State state) const override;
};

}  // namespace halvoran::core
