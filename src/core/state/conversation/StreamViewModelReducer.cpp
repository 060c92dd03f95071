#include "core/state/conversation/StreamViewModelReducer.h"

#include <functional>

#include "core/state/app/AppAction.h"
#include "core/state/conversation/EventStreamAction.h"
#include "core/state/encounters/EncountersAction.h"
#include "core/state/models/Models.h"
#include "core/store/Cases.h"
#include "core/streams/StreamCards.h"
#include "model/Encounter.h"
#include "model/MembershipStream.h"
#include "model/Patient.h"

namespace halvoran::core {
namespace {

using E = EventStream::Action;
using Enc = Encounters::Action;
using Streams = std::vector<model::MembershipStream>;
using StreamEdit = std::function<void(model::MembershipStream&)>;

void setFlag(StreamViewModel& card, EventStream::StreamViewStateUpdate update) {
  using Case = EventStream::StreamViewStateUpdate::Case;
  switch (update.kind()) {
    case Case::viewedThisSession:
      card.hasBeenViewedThisSession = update.value();
      break;
    case Case::isBeingViewed:
      card.isBeingViewed = update.value();
      break;
    case Case::messageReceived:
      card.messageReceived = update.value();
      break;
    case Case::isScrolledToBottom:
      card.isScrolledToBottom = update.value();
      break;
  }
}

void viewStateUpdated(const E::StreamViewStateUpdated& c, App::State& state) {
  auto cards = state.models->streamViewModels.value();
  for (auto& [person, list] : cards) {
    for (auto& card : list) {
      if (card.id == c.streamId) setFlag(card, c.update);
    }
  }
  state.models.edit().streamViewModels = Version(std::move(cards));
}

Streams edited(Streams streams, const StreamEdit& edit) {
  for (auto& stream : streams) edit(stream);
  return streams;
}

// The patient and the dependents are shared with earlier states and their readers: each is
// replaced by an edited copy, and the patient is written as a new version of the current user.
void patchStreams(App::State& state, const StreamEdit& edit) {
  const auto& user = state.currentUser.value();
  if (!user) return;
  auto patient = std::make_shared<model::Patient>(*user);
  patient->streams = edited(patient->streams, edit);
  for (auto& dependent : patient->dependents) {
    if (!dependent) continue;
    auto copy = std::make_shared<model::Dependent>(*dependent);
    copy->streams = edited(copy->streams, edit);
    dependent = std::move(copy);
  }
  state.currentUser = Version<App::State::UserPtr>(std::move(patient));
}

void encounterCreated(const Enc::EncounterPtr& encounter, App::State& state) {
  if (!encounter) return;
  using S = model::Encounter::State;
  const bool ended = encounter->state == S::dismissed || encounter->state == S::completed;
  patchStreams(state, [&](model::MembershipStream& stream) {
    if (stream.id == encounter->streamId) stream.activeEncounter = ended ? nullptr : encounter;
  });
}

void encounterDeleted(const std::string& uuid, App::State& state) {
  patchStreams(state, [&](model::MembershipStream& stream) {
    if (stream.activeEncounter && stream.activeEncounter->uuid == uuid) {
      stream.activeEncounter = nullptr;
    }
  });
}

}  // namespace

App::State StreamViewModelReducer::handle(const Action& action, App::State state) const {
  if (const auto* stream = action.as<E>()) {
    if (const auto* c = stream->as<E::StreamViewStateUpdated>()) viewStateUpdated(*c, state);
  } else if (const auto* encounters = action.as<Enc>()) {
    std::visit(Overloaded{
                   ignoring<Enc::SyncEncounters>(),
                   [&](const Enc::EncounterCreated& c) { encounterCreated(c.encounter, state); },
                   [&](const Enc::EncounterDeleted& c) { encounterDeleted(c.id, state); },
               },
               encounters->value());
  } else if (const auto* app = action.as<App::Action>();
             app && app->is<App::Action::UpdateStreamViewModels>()) {
    if (const auto& user = state.currentUser.value()) {
      state.models.edit().streamViewModels =
          Version(rebuildStreamCards(*user, state.models->streamViewModels.value(), clock_->now()));
    }
  }
  return state;
}

}  // namespace halvoran::core
