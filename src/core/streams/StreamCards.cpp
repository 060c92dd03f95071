#include "core/streams/StreamCards.h"

#include <algorithm>
#include <cctype>

#include "model/MembershipStream.h"
#include "model/Patient.h"

namespace halvoran::core {
namespace {

// A plan card: the plan's name, its service hours in upper case and its logo. Provider cards
// join with the conversation's card rules.
StreamViewModel planCard(const model::MembershipStream& stream) {
  StreamViewModel card;
  card.id = stream.id;
  card.stream = std::make_shared<const model::MembershipStream>(stream);
  card.header = stream.plan.name;
  card.details = stream.plan.config.serviceHours;
  std::transform(card.details.begin(), card.details.end(), card.details.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  card.imageUrl = stream.plan.planLogoURL;
  return card;
}

void carryFlags(StreamViewModel& card, const std::vector<StreamViewModel>* before) {
  if (before == nullptr) return;
  const auto found = std::find(before->begin(), before->end(), card);
  if (found == before->end()) return;
  card.hasBeenViewedThisSession = found->hasBeenViewedThisSession;
  card.isBeingViewed = found->isBeingViewed;
  card.messageReceived = found->messageReceived;
  card.isScrolledToBottom = found->isScrolledToBottom;
}

std::vector<StreamViewModel> cardsOf(const std::vector<model::MembershipStream>& streams,
                                     std::int64_t person,
                                     const Models::StreamViewModels& previous) {
  const auto entry = previous.find(person);
  const auto* before = entry == previous.end() ? nullptr : &entry->second;
  std::vector<StreamViewModel> cards;
  cards.reserve(streams.size());
  for (const auto& stream : streams) {
    cards.push_back(planCard(stream));
    carryFlags(cards.back(), before);
  }
  return cards;
}

}  // namespace

Models::StreamViewModels rebuildStreamCards(const model::Patient& patient,
                                            const Models::StreamViewModels& previous) {
  Models::StreamViewModels cards;
  for (const auto& dependent : patient.dependents) {
    if (dependent) cards[dependent->id] = cardsOf(dependent->streams, dependent->id, previous);
  }
  cards[patient.id] = cardsOf(patient.streams, patient.id, previous);
  return cards;
}

}  // namespace halvoran::core
