#pragma once

#include <string>

#include "core/state/app/AppState.h"
#include "model/StreamEvent.h"

namespace halvoran::conversation {

// Whether the signed-in patient reads English: only a patient with preferences whose preferred
// language is English does. Everyone else sees the service's translations where a row offers them.
bool isPatientLanguageEnglish(const core::App::State& state);

// The service's text of an event, replaced by its translation for a patient who does not read
// English.
const std::string& displayedBody(const model::StreamEvent& event, bool english);

}  // namespace halvoran::conversation
