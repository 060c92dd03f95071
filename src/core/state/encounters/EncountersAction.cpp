/*
 * Gives encounter actions equality and descriptions. Two actions are equal only in the same case;
 * encounters are then compared by uuid and deletions by id. A description names the case together
 * with its count, uuid or id.
 */
#include "core/state/encounters/EncountersAction.h"

#include "core/store/CaseEquality.h"
#include "model/Encounter.h"

namespace halvoran::core::Encounters {
namespace {

bool sameUuid(const Action::EncounterPtr& a, const Action::EncounterPtr& b) {
  // Here two nulls are equal, and a null never equals a non-null.
  if (!a || !b) return !a && !b;
  return a->uuid == b->uuid;
}

bool same(const Action::SyncEncounters& a, const Action::SyncEncounters& b) {
  const auto& x = *a.encounters;
  const auto& y = *b.encounters;
  if (x.size() != y.size()) return false;
  // Order matters: the same uuids in a different order are unequal.
  for (std::size_t i = 0; i < x.size(); ++i) {
    if (!sameUuid(x[i], y[i])) return false;
  }
  return true;
}
bool same(const Action::EncounterCreated& a, const Action::EncounterCreated& b) {
  return sameUuid(a.encounter, b.encounter);
}
bool same(const Action::EncounterDeleted& a, const Action::EncounterDeleted& b) {
  return a.id == b.id;
}

struct Describe {
  std::string operator()(const Action::SyncEncounters& c) const {
    // For example, a sync of three encounters reads "syncEncounters(3 encounters)".
    return "syncEncounters(" + std::to_string(c.encounters->size()) + " encounters)";
  }
  std::string operator()(const Action::EncounterCreated& c) const {
    return "encounterCreated(" +
           (c.encounter ? "\"" + c.encounter->uuid + "\"" : std::string("nil")) + ")";
  }
  std::string operator()(const Action::EncounterDeleted& c) const {
    return "encounterDeleted(\"" + c.id + "\")";
  }
};

}  // namespace

bool operator==(const Action& a, const Action& b) {
  return sameCase(a.value_, b.value_, [](const auto& x, const auto& y) { return same(x, y); });
}

std::string Action::description() const {
  return "Encounters.Action." + std::visit(Describe{}, value_);
}

}  // namespace halvoran::core::Encounters
