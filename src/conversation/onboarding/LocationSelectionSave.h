#pragma once

#include <functional>
#include <memory>
#include <string>

#include "conversation/onboarding/StreamInfoViewDelegate.h"

namespace halvoran::conversation {

// How long the notice of a failed save stays.
inline constexpr double kLocationSaveFailureSeconds = 2.0;

// Saves `stateCode` as where the signed-in patient is now, for the queue status panel. When the
// profile already holds it nothing is sent: the location step is marked done on the conversation
// screen and the open stream is fetched again. Otherwise the profile is PUT under the progress
// HUD; on success the HUD goes, the step is marked done, the answered profile becomes the current
// user and the stream is fetched again; on failure the failure notice is shown and announced, and
// nothing else changes, so the patient can press again. Steps that need the screen are skipped
// once it is gone. Without a signed-in patient nothing happens. `done` (possibly empty) is called
// on the main queue when the save has ended, in every case. Main thread only.
void saveLocationSelection(const std::string& stateCode,
                           std::weak_ptr<StreamInfoViewDelegate> delegate,
                           std::function<void()> done = nullptr);

}  // namespace halvoran::conversation
