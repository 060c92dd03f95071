#pragma once

#include "core/state/models/Models.h"
#include "platform/time/DateProvider.h"

namespace halvoran::model {
struct Patient;
}  // namespace halvoran::model

namespace halvoran::core {

// Every person's home-screen cards rebuilt from the signed-in patient: the patient's streams under
// the patient's id (written last, so it wins over a dependent with the same id) and each
// dependent's under the dependent's id, each list in the person's stream order. The view flags of
// a card that was already shown for the same person and stream are carried over; `now` dates the
// provider cards' relative times.
Models::StreamViewModels rebuildStreamCards(const model::Patient& patient,
                                            const Models::StreamViewModels& previous,
                                            platform::Date now);

}  // namespace halvoran::core
