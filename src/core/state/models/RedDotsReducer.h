#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/state/app/AppAction.h"
#include "core/state/app/AppState.h"
#include "core/store/Reducer.h"

namespace halvoran::core {

// Recomputes the unread-activity markers after the actions that can change them: the user, the
// chosen family member, a dependent, the notification counts, the cards or a card's view state.
class RedDotsReducer : public Reducer<App::State> {
 public:
  App::State handle(const halvoran::core::Action& action, App::State state) const override;
  virtual App::State updateRedDots(App::State state) const;
};

// What an application action changes of what the red dots and the family list are derived from:
// the user, the chosen member, a dependent or the cards (both follow), the notification counts
// (only the red dots follow), or nothing.
enum class FamilyInput { none, notificationCounts, familyOrCards };
FamilyInput familyInputChangedBy(const App::Action& action);

// The patient id a notification-count key stands for: decimal digits with an optional leading
// sign; any other text stands for id 0.
std::int64_t patientIdOfCountKey(std::string_view key);

// The patient the app acts for: the chosen dependent, else the signed-in patient; none when no
// patient is signed in.
std::optional<std::int64_t> activePatientId(const App::State& state);

}  // namespace halvoran::core
