/*
 * Keeps the shared encounter list in the app state. Encounters arrive all at once from a sync, one
 * at a time from creation actions, or inside newly created events, and they leave by id. A sync
 * replaces the list after dropping null entries and repeated uuids. A created encounter replaces
 * the entry with its uuid in place, or is appended. A deletion removes the first entry with the
 * matching id. Actions of other kinds, events without an encounter, and deletions of unknown ids
 * leave the state untouched.
 */
#include "core/state/encounters/EncounterModelReducer.h"

#include <algorithm>

#include "core/state/conversation/EventStreamAction.h"
#include "core/state/encounters/EncountersAction.h"
#include "core/state/models/Models.h"
#include "core/store/Cases.h"
#include "model/Encounter.h"
#include "model/StreamEvent.h"

namespace halvoran::core {
namespace {

using Enc = Encounters::Action;
using List = Models::EncounterList;

// A null pointer matches nothing, not even another null.
bool sameUuid(const Enc::EncounterPtr& a, const Enc::EncounterPtr& b) {
  return a && b && a->uuid == b->uuid;
}

// One encounter per uuid, the first of several staying.
List distinct(const List& given) {
  // Null entries are dropped as well; for example, [A(u1), null, B(u2), C(u1)] gives [A, B].
  List list;
  for (const auto& encounter : given) {
    const auto same = [&](const auto& held) { return sameUuid(held, encounter); };
    if (encounter && std::none_of(list.begin(), list.end(), same)) list.push_back(encounter);
  }
  return list;
}

App::State merged(const Enc::EncounterPtr& encounter, App::State state) {
  if (!encounter) return state;
  // An absent list starts empty, so the first created encounter makes the list present with one
  // entry.
  auto list = state.models->encounters.value().value_or(List{});
  const auto held =
      std::find_if(list.begin(), list.end(), [&](const auto& e) { return sameUuid(e, encounter); });
  // A known uuid keeps its position and takes the newer object.
  if (held != list.end()) {
    *held = encounter;
  } else {
    list.push_back(encounter);
  }
  state.models.edit().encounters = Version<std::optional<List>>(std::move(list));
  return state;
}

App::State deleted(const std::string& uuid, App::State state) {
  const auto& current = state.models->encounters.value();
  // An absent list stays absent, so a deletion never creates one.
  if (!current) return state;
  auto list = *current;
  const auto held =
      std::find_if(list.begin(), list.end(), [&](const auto& e) { return e && e->uuid == uuid; });
  // For an unknown id the state, and with it the list's version, stays as it was.
  if (held == list.end()) return state;
  list.erase(held);
  state.models.edit().encounters = Version<std::optional<List>>(std::move(list));
  return state;
}

}  // namespace

App::State EncounterModelReducer::handle(const halvoran::core::Action& action,
                                         App::State state) const {
  if (const auto* stream = action.as<EventStream::Action>()) {
    const auto* created = stream->as<EventStream::Action::EventCreated>();
    // Only created events that carry an encounter are handled; every other stream action is
    // ignored here.
    if (created == nullptr || !created->event || !created->event->encounter) return state;
    return merged(created->event->encounter, std::move(state));
  }
  const auto* encounters = action.as<Enc>();
  if (encounters == nullptr) return state;
  std::visit(
      Overloaded{
          [&](const Enc::SyncEncounters& c) {
            // A sync with a null list pointer stores an empty list that is present, not absent.
            state.models.edit().encounters =
                Version<std::optional<List>>(c.encounters ? distinct(*c.encounters) : List{});
          },
          [&](const Enc::EncounterCreated& c) { state = merged(c.encounter, std::move(state)); },
          [&](const Enc::EncounterDeleted& c) { state = deleted(c.id, std::move(state)); },
      },
      encounters->value());
  return state;
}

}  // namespace halvoran::core
