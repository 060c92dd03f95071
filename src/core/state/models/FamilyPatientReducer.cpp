/*
 * Rebuilds the family list only for actions that change the family or the cards. It builds the
 * list from the signed-in patient, their dependents and the stored red dots.
 */
#include "core/state/models/FamilyPatientReducer.h"

#include <algorithm>

#include "core/state/app/AppAction.h"
#include "core/state/models/Models.h"
#include "core/state/models/RedDotsReducer.h"
#include "model/Patient.h"

namespace halvoran::core {
namespace {

bool rebuilds(const halvoran::core::Action& action) {
  const auto* app = action.as<App::Action>();
  return app && familyInputChangedBy(*app) == FamilyInput::familyOrCards;
}

// A member missing from the map has no dot.
bool dotOf(const std::map<std::int64_t, bool>& dots, std::int64_t id) {
  const auto found = dots.find(id);
  return found != dots.end() && found->second;
}

}  // namespace

App::State FamilyPatientReducer::handle(const halvoran::core::Action& action,
                                        App::State state) const {
  return rebuilds(action) ? updateFamilyPatients(std::move(state)) : state;
}

App::State FamilyPatientReducer::updateFamilyPatients(App::State state) const {
  const auto activeId = activePatientId(state);
  // With no signed-in patient the list stays as it was. Otherwise `currentUser` is set, so
  // `patient` below is not null.
  if (!activeId) return state;
  const auto& patient = state.currentUser.value();
  const auto& dots = state.models->redDots.value().dependentRedDots;
  std::vector<model::FamilyPatient> rows;
  rows.reserve(patient->dependents.size() + 1);
  // The signed-in patient comes first, then each non-null dependent in order.
  rows.push_back(model::FamilyPatient::from(patient, dotOf(dots, patient->id)));
  for (const auto& dependent : patient->dependents) {
    if (dependent)
      rows.push_back(model::FamilyPatient::from(dependent, dotOf(dots, dependent->id)));
  }
  // The active member is left out; for example, patient 1 with dependents 2 and 3, acting for 2,
  // gives rows 1 and 3.
  std::erase_if(rows, [&](const model::FamilyPatient& row) { return row.id == *activeId; });
  state.models.edit().familyPatients = Version(std::move(rows));
  return state;
}

}  // namespace halvoran::core
