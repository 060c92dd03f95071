#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/analytics/SegmentPayload.h"
#include "core/state/app/AppState.h"

namespace halvoran::model {
struct Encounter;
}  // namespace halvoran::model

namespace halvoran::core {

class AnalyticsSender;
class DI;

// "patient" when the screen shows the signed-in patient, "dependent" when it shows someone else
// or nobody; always "patient" when the signed-in user is not a patient (no `signedInPatientId`).
std::string_view analyticsPatientType(std::optional<std::int64_t> signedInPatientId,
                                      std::optional<std::int64_t> shownPatientId);

// The form screens' page names: "action_message_screen_<n>", the pharmacy sub-screens with
// "_subscreen_1" or "_subscreen_2", and the consent form's "action_message_screen_{<n>}".
std::string formPageName(int screenNumber);
std::string pharmacySubscreenPageName(int screenNumber, int subscreen);
std::string consentPageName(int screenNumber);

// What an in-stream click reports about the conversation that is open.
struct InStreamClickContext {
  struct ActiveStream {
    std::string id;
    std::int64_t patientId = 0;
    std::optional<std::string> activeEncounterUuid;
  };
  std::optional<std::int64_t> signedInPatientId;  // absent when the user is not a patient
  std::optional<ActiveStream> activeStream;
};

// The event of a tapped assessment button in the conversation.
SegmentPayload inStreamClickPayload(std::optional<std::string> clickType,
                                    const InStreamClickContext& context);
void trackInStreamClick(std::optional<std::string> clickType, const InStreamClickContext& context,
                        AnalyticsSender& sender);

// The open conversation as `state` holds it: the signed-in patient and the active stream.
InStreamClickContext inStreamClickContext(const App::State& state);
// The active encounter of the open conversation's stream; null when no stream is open or it has
// none.
std::shared_ptr<const model::Encounter> currentActiveEncounter(const App::State& state);
// The same, read from the main store's current state.
std::shared_ptr<const model::Encounter> currentActiveEncounter(const DI& container);
// The in-stream click event for the conversation open in the main store's current state.
void trackInStreamClick(std::optional<std::string> clickType, const DI& container,
                        AnalyticsSender& sender);

}  // namespace halvoran::core
