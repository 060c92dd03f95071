#pragma once

#include <vector>

#include "core/state/models/Models.h"
#include "platform/time/DateProvider.h"

namespace halvoran::model {
struct Patient;
}  // namespace halvoran::model

namespace halvoran::core {
namespace App {
struct State;
}  // namespace App

// Every person's home-screen cards rebuilt from the signed-in patient: the patient's streams under
// the patient's id (written last, so it wins over a dependent with the same id) and each
// dependent's under the dependent's id, each list in the person's stream order. The view flags of
// a card that was already shown for the same person and stream are carried over; `now` dates the
// provider cards' relative times.
Models::StreamViewModels rebuildStreamCards(const model::Patient& patient,
                                            const Models::StreamViewModels& previous,
                                            platform::Date now);

// The cards of the person shown: the chosen dependent's when the dictionary has them, else the
// signed-in patient's, else none (a dependent without cards shows the patient's).
std::vector<StreamViewModel> currentPatientStreamViewModels(const App::State& state);

}  // namespace halvoran::core
