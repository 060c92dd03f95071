/*
 * Builds small model objects and app states for reducer tests. Cards wrap streams, streams wrap
 * patients, and `look` decides what the stream's active encounter holds.
 */
#include "support/state/StateFixtures.h"

#include "support/Layers.h"

namespace halvoran::test_support {

std::shared_ptr<const Dependent> makeDependent(std::int64_t id, std::string name) {
  auto d = std::make_shared<Dependent>();
  d->id = id;
  d->name = std::move(name);
  return d;
}

std::shared_ptr<const Patient> makePatient(
    std::int64_t id, std::vector<std::shared_ptr<const Dependent>> dependents) {
  auto p = std::make_shared<Patient>();
  p->id = id;
  // The name comes from the id, so patient 7 is named "Patient 7".
  p->name = "Patient " + std::to_string(id);
  p->dependents = std::move(dependents);
  return p;
}

std::shared_ptr<const MembershipStream> makeStream(const std::string& streamId,
                                                   std::int64_t patientId, EncounterLook look) {
  auto stream = std::make_shared<MembershipStream>();
  stream->id = streamId;
  stream->patient = makePatient(patientId);
  // none leaves the stream with no active encounter. withProvider sets only a provider, waiting
  // sets a provider and a default Date as the waiting time, and withoutProvider sets neither.
  if (look != EncounterLook::none) {
    auto encounter = std::make_shared<Encounter>();
    // The encounter uuid comes from the stream id, so stream "s1" gets "enc-s1".
    encounter->uuid = "enc-" + streamId;
    if (look != EncounterLook::withoutProvider) encounter->provider = std::make_shared<Provider>();
    if (look == EncounterLook::waiting) encounter->patientWaitingSince = platform::Date{};
    stream->activeEncounter = std::move(encounter);
  }
  return stream;
}

StreamViewModel makeCard(const std::string& streamId, std::int64_t patientId, EncounterLook look,
                         CardFlags flags) {
  StreamViewModel card;
  card.id = streamId;
  // The card's stream gets a fresh patient built from `patientId`, with no dependents.
  card.stream = makeStream(streamId, patientId, look);
  card.hasBeenViewedThisSession = flags.viewed;
  card.isBeingViewed = flags.beingViewed;
  card.messageReceived = flags.messageReceived;
  card.isScrolledToBottom = flags.scrolledToBottom;
  return card;
}

App::State signedIn(std::shared_ptr<const Patient> patient,
                    std::shared_ptr<const Dependent> dependent) {
  // The state is stamped with the default moment of a new FixedClock.
  App::State state(FixedClock().now());
  state.currentUser = Version(std::move(patient));
  // A null dependent is still wrapped in a Version, so the field holds a versioned null pointer.
  state.currentDependent = Version(std::move(dependent));
  state.access = Version(App::Access::authenticated);
  return state;
}

}  // namespace halvoran::test_support
