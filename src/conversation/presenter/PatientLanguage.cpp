/*
 * Decides from the app state whether the patient reads English, and chooses which text of an event
 * to show.
 */
#include "conversation/presenter/PatientLanguage.h"

#include "model/Patient.h"

namespace halvoran::conversation {

bool isPatientLanguageEnglish(const core::App::State& state) {
  const auto& patient = state.currentUser.value();
  return patient && patient->preferences &&
         patient->preferences->preferredLanguageType == model::LanguageType::english;
}

const std::string& displayedBody(const model::StreamEvent& event, bool english) {
  // Without a translation, the original body is shown even to a patient who does not read English.
  return event.translatedMessage && !english ? event.translatedMessage->body : event.body;
}

}  // namespace halvoran::conversation
