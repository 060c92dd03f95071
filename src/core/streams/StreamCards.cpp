/*
 * Builds the home-screen stream cards for the signed-in patient and for each dependent.
 * rebuildStreamCards walks the dependents and then the patient. For each person, cardsOf turns
 * every stream into a card with cardOf. carryFlags then copies the view state from that person's
 * list in the previous map. currentPatientStreamViewModels only reads the dictionary already held
 * in the app state; it does not rebuild anything.
 */
#include "core/streams/StreamCards.h"

#include <algorithm>

#include "core/state/app/AppState.h"
#include "core/state/models/Models.h"
#include "model/MembershipStream.h"
#include "model/Patient.h"
#include "model/helpers/DateHelper.h"
#include "model/helpers/StringHelpers.h"

namespace halvoran::core {
namespace {

// A provider speaks for the stream while its encounter is open and the queue has it assigned;
// any other queue status shows the plan even when a provider is set.
bool hasAssignedProvider(const model::MembershipStream& stream) {
  const auto& encounter = stream.activeEncounter;
  if (!encounter || encounter->completedAt || !encounter->provider) return false;
  // A stream without a queue status counts as assigned, so an open encounter with a provider is
  // enough.
  return !stream.queueStatus || stream.queueStatus->status == model::QueueStatus::Status::assigned;
}

// A provider card names the provider and how long ago the encounter moved; a plan card shows
// the plan's name, its service hours and its logo.
StreamViewModel cardOf(const model::MembershipStream& stream, platform::Date now) {
  StreamViewModel card;
  card.id = stream.id;
  // The card keeps its own copy of the stream, so later changes to the patient do not reach it.
  card.stream = std::make_shared<const model::MembershipStream>(stream);
  if (hasAssignedProvider(stream)) {
    const auto& encounter = *stream.activeEncounter;
    const auto& provider = *encounter.provider;
    card.header = provider.name;
    card.details = model::uppercased(provider.title);
    card.user = encounter.provider;
    // The time shown runs from the encounter's last update to `now`, rendered in the device's time
    // zone.
    card.timeSince =
        model::relativeTimeText(encounter.lastUpdatedAt, now, model::DateHelper::deviceTimeZone());
    card.imageUrl = provider.profileImageUrl;
    card.isAssigned = true;
    return card;
  }
  // A plan card leaves the user, the relative time and isAssigned as a default-built card has
  // them.
  card.header = stream.plan.name;
  card.details = model::uppercased(stream.plan.config.serviceHours);
  card.imageUrl = stream.plan.planLogoURL;
  return card;
}

void carryFlags(StreamViewModel& card, const std::vector<StreamViewModel>* before) {
  // With no earlier list for this person, the card keeps the flags of a new card.
  if (before == nullptr) return;
  // The earlier card is found with StreamViewModel's own equality, and the first match supplies
  // the flags.
  const auto found = std::find(before->begin(), before->end(), card);
  if (found == before->end()) return;
  card.hasBeenViewedThisSession = found->hasBeenViewedThisSession;
  card.isBeingViewed = found->isBeingViewed;
  card.messageReceived = found->messageReceived;
  card.isScrolledToBottom = found->isScrolledToBottom;
  card.typingNotices = found->typingNotices;
}

std::vector<StreamViewModel> cardsOf(const std::vector<model::MembershipStream>& streams,
                                     std::int64_t person, const Models::StreamViewModels& previous,
                                     platform::Date now) {
  const auto entry = previous.find(person);
  // Only this person's earlier list is searched, so flags never move from one person's cards to
  // another's.
  const auto* before = entry == previous.end() ? nullptr : &entry->second;
  std::vector<StreamViewModel> cards;
  cards.reserve(streams.size());
  for (const auto& stream : streams) {
    cards.push_back(cardOf(stream, now));
    carryFlags(cards.back(), before);
  }
  return cards;
}

}  // namespace

Models::StreamViewModels rebuildStreamCards(const model::Patient& patient,
                                            const Models::StreamViewModels& previous,
                                            platform::Date now) {
  Models::StreamViewModels cards;
  for (const auto& dependent : patient.dependents) {
    // Null dependents are skipped. A later dependent with a repeated id replaces the earlier one's
    // list.
    if (dependent) cards[dependent->id] = cardsOf(dependent->streams, dependent->id, previous, now);
  }
  cards[patient.id] = cardsOf(patient.streams, patient.id, previous, now);
  return cards;
}

std::vector<StreamViewModel> currentPatientStreamViewModels(const App::State& state) {
  const auto& cards = state.models->streamViewModels.value();
  // Gives a pointer into the dictionary, or null when the person has no entry, so absence is
  // distinguishable from an empty list.
  const auto cardsOf = [&](std::int64_t person) {
    const auto found = cards.find(person);
    return found == cards.end() ? nullptr : &found->second;
  };
  const auto& dependent = state.currentDependent.value();
  const auto& patient = state.currentUser.value();
  const auto* shown = dependent ? cardsOf(dependent->id) : nullptr;
  // With no dependent chosen, or one without cards, the patient's list is used. With neither, the
  // result is empty.
  if (shown == nullptr && patient) shown = cardsOf(patient->id);
  // The list is returned as a copy, detached from the state snapshot.
  return shown == nullptr ? std::vector<StreamViewModel>{} : *shown;
}

}  // namespace halvoran::core
