/*
 * Keeps the open conversation in the state in step with the models. handle sends event-stream
 * actions to handleEventStream and encounter actions to handleEncounters, and it clears the load
 * flags on a real-time channel disconnect; other actions pass through. Opening a stream looks up
 * its record among the cards in models->streamViewModels. The shown event list is always rebuilt
 * from models->streamEvents for the open stream id, as the models stand in the state given. Typing
 * notices and stream updates also edit every card that shows the stream.
 */
#include "core/state/conversation/ActiveStreamReducer.h"

#include <algorithm>

#include "core/state/app/AppAction.h"
#include "core/state/conversation/EventStreamAction.h"
#include "core/state/conversation/EventStreamState.h"
#include "core/state/encounters/EncountersAction.h"
#include "core/state/models/Models.h"
#include "core/store/Cases.h"
#include "model/MembershipStream.h"
#include "model/StreamEvent.h"

namespace halvoran::core {
namespace {

using E = EventStream::Action;
using Enc = Encounters::Action;

// Returns the open stream's id, or an empty string when no stream is open.
std::string openStreamId(const App::State& state) {
  const auto& stream = state.activeStream->stream.value();
  return stream ? stream->id : std::string();
}

// Installs a new Version of the shown events, built from the lookup for the open stream, even when
// the list is unchanged.
void rebuild(App::State& state) {
  state.activeStream.edit().events = Version(
      ActiveStreamReducer::activeEvents(openStreamId(state), state.models->streamEvents.value()));
}

// Every card of stream `id`, in every person's list, changed by `edit`; a new version always.
template <class Edit>
void editCards(App::State& state, const std::string& id, const Edit& edit) {
  // Works on a copy of the card map and then installs it through models.edit(), so earlier states
  // keep their cards.
  auto cards = state.models->streamViewModels.value();
  for (auto& [person, list] : cards) {
    for (auto& card : list) {
      if (card.id == id) edit(card);
    }
  }
  state.models.edit().streamViewModels = Version(std::move(cards));
}

void refreshNavigationItem(const std::string& streamId, App::State& state) {
  // With no card for the id, the navigation bar keeps what it showed.
  const auto stream = ActiveStreamReducer::stream(streamId, *state.models);
  if (!stream) return;
  state.navItem = Version(
      App::NavItem{ActiveStreamReducer::navigationTitle(state.currentUser.value(), *stream)});
}

void open(const std::optional<std::string>& streamId, App::State& state) {
  auto stream = ActiveStreamReducer::stream(streamId, *state.models);
  // The whole conversation is replaced, even when the id is missing or unknown; in that case it is
  // built from a null stream, and neither the title nor the events are set.
  state.activeStream = EventStream::State(stream);
  if (!stream) return;
  refreshNavigationItem(stream->id, state);
  rebuild(state);
}

void loaded(const E::ServerLoadedEvents& page, App::State& state) {
  // A page of a stream that is no longer open says nothing about the open one.
  if (page.streamId && *page.streamId != openStreamId(state)) return;
  // A page with no stream id is taken as belonging to the open stream.
  state.activeStream.edit().allLoaded = page.allLoaded;
  state.activeStream.edit().fetchingEvents = Version(false);
  rebuild(state);
}

void typing(const E::ParticipantsTyping& notice, App::State& state) {
  // Only the others' names count; at most one entry of the patient's own name goes.
  auto names = notice.names;
  const auto& user = state.currentUser.value();
  // With no signed-in user, this searches for an empty name.
  const auto self = std::find(names.begin(), names.end(), user ? user->name : std::string());
  if (self != names.end()) names.erase(self);
  if (notice.streamId == openStreamId(state)) {
    auto participants = state.activeStream->activeParticipants.value();
    // Typing adds names and stopping removes them; for example, participants {Bo} with a typing
    // notice for [Ann] gives Ann and Bo.
    for (const auto& name : names) {
      if (notice.isTyping) {
        participants.insert(name);
      } else {
        participants.erase(name);
      }
    }
    state.activeStream.edit().activeParticipants = Version(std::move(participants));
  }
  // Cards are edited whether or not the stream is open. Each typing notice raises typingNotices by
  // one, and a stop notice leaves the count as it is.
  editCards(state, notice.streamId, [&](StreamViewModel& card) {
    card.typing = notice.isTyping;
    if (notice.isTyping) ++card.typingNotices;
  });
}

void updated(const E::StreamPtr& stream, App::State& state) {
  // A null stream changes nothing.
  if (!stream) return;
  if (stream->id == openStreamId(state)) state.activeStream.edit().stream = Version(stream);
  editCards(state, stream->id, [&](StreamViewModel& card) { card.stream = stream; });
}

void rebuildFor(const E::EventPtr& event, App::State& state) {
  // Only an event of the open stream rebuilds the list; events of other streams leave it and its
  // version as they are.
  if (event && event->streamId == openStreamId(state)) rebuild(state);
}

// The model reducer drops decoded pictures by replacing the events that hold them, so the list
// follows when it shows one of them; otherwise it keeps its version and the table is not redrawn.
void picturesDropped(App::State& state) {
  const auto& shown = state.activeStream->events.value();
  // An event is stale when the lookup no longer returns that same pointer for it; the check
  // compares identity, not content.
  const auto stale = [&](const E::EventPtr& event) {
    return state.models->streamEvents->find(*event) != event;
  };
  if (std::any_of(shown.begin(), shown.end(), stale)) rebuild(state);
}

void handleEventStream(const E& action, App::State& state) {
  std::visit(Overloaded{
                 [&](const E::ServerLoadedEvents& c) { loaded(c, state); },
                 [&](const E::EventCreated& c) { rebuildFor(c.event, state); },
                 [&](const E::EventDeleted& c) { rebuildFor(c.event, state); },
                 onCases<E::EventDeletedBy>([&] { rebuild(state); }),
                 [&](const E::UpdateStream& c) { updated(c.stream, state); },
                 [&](const E::SetActiveStream& c) { open(c.streamId, state); },
                 [&](const E::ParticipantsTyping& c) { typing(c, state); },
                 onCases<E::MakeRequest>(
                     [&] { state.activeStream.edit().fetchingEvents = Version(true); }),
                 onCases<E::DidFailLoading>(
                     [&] { state.activeStream.edit().fetchingEvents = Version(false); }),
                 onCases<E::InvalidateCachedResources>([&] { picturesDropped(state); }),
                 // The signed-in user is always a patient, whose conversation a reset keeps.
                 ignoring<E::StreamViewStateUpdated, E::Reset>(),
             },
             action.value());
}

void handleEncounters(const Enc& action, App::State& state) {
  // The open id is read once before the visit, and every encounter case compares against it.
  const auto open = openStreamId(state);
  std::visit(Overloaded{
                 onCases<Enc::SyncEncounters>([&] { refreshNavigationItem(open, state); }),
                 [&](const Enc::EncounterCreated& c) {
                   // A null encounter, or an encounter on another stream, leaves the title.
                   if (c.encounter && c.encounter->streamId == open) {
                     refreshNavigationItem(open, state);
                   }
                 },
                 [&](const Enc::EncounterDeleted& c) {
                   if (c.streamId && *c.streamId == open) refreshNavigationItem(open, state);
                 },
             },
             action.value());
}

}  // namespace

App::State ActiveStreamReducer::handle(const halvoran::core::Action& action,
                                       App::State state) const {
  if (const auto* stream = action.as<E>()) {
    handleEventStream(*stream, state);
  } else if (const auto* encounters = action.as<Enc>()) {
    handleEncounters(*encounters, state);
  } else if (const auto* app = action.as<App::Action>();
             app && app->is<App::Action::WebSocketDisconnected>()) {
    // A disconnect may have missed events, so the conversation is marked as neither fully loaded
    // nor fetching.
    state.activeStream.edit().allLoaded = false;
    state.activeStream.edit().fetchingEvents = Version(false);
  }
  return state;
}

std::shared_ptr<const model::MembershipStream> ActiveStreamReducer::stream(
    const std::optional<std::string>& withId, const Models& in) {
  // No id means no stream. Otherwise the first card in map order whose stream has that id wins,
  // searching every person's list.
  if (!withId) return nullptr;
  for (const auto& entry : in.streamViewModels.value()) {
    for (const auto& card : entry.second) {
      if (card.stream && card.stream->id == *withId) return card.stream;
    }
  }
  return nullptr;
}

EventStream::State::EventList ActiveStreamReducer::activeEvents(
    const std::string& streamId, const model::StreamEventLookup& events) {
  // The lookup keeps each stream's events in this order as they come and go.
  return events.inListOrder(streamId);
}

std::string ActiveStreamReducer::navigationTitle(const App::State::UserPtr& currentUser,
                                                 const model::MembershipStream& stream) {
  // Without a signed-in user, the title is the placeholder author's name.
  if (!currentUser) return model::StreamEventAuthor::placeholder().name;
  const auto& encounter = stream.activeEncounter;
  // The title is the active encounter's provider if there is one, then the provider group, and
  // otherwise empty.
  if (encounter && encounter->provider) return encounter->provider->name;
  return stream.providerGroup ? stream.providerGroup->name : std::string();
}

}  // namespace halvoran::core
