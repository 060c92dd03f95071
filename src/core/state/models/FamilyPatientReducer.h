#pragma once

#include "core/state/app/AppState.h"
#include "core/store/Reducer.h"

namespace halvoran::core {

// Rebuilds the family picker's list (the members the patient can switch to, each with its red
// dot) after the user, the chosen member, a dependent or the cards change.
class FamilyPatientReducer : public Reducer<App::State> {
 public:
  App::State handle(const halvoran::core::Action& action, App::State state) const override;
  virtual App::State updateFamilyPatients(App::State state) const;
};

}  // namespace halvoran::core
