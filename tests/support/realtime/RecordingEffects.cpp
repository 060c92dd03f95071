/*
 * Test doubles for the real-time layer. RecordingEffects writes one journal entry per reload asked
 * for and completes at once. journalStore gives a store link that serves a fixed state and
 * journals each dispatch, so both kinds land in one ordered RealtimeJournal.
 */
#include "support/realtime/RecordingEffects.h"

namespace halvoran::test_support {

// Every access takes the mutex, so entries from different threads never tear the list; entries
// returns a copy.
void RealtimeJournal::add(std::string entry) {
  const std::lock_guard lock(mutex_);
  entries_.push_back(std::move(entry));
}

std::vector<std::string> RealtimeJournal::entries() const {
  const std::lock_guard lock(mutex_);
  return entries_;
}

void RealtimeJournal::clear() {
  const std::lock_guard lock(mutex_);
  entries_.clear();
}

void RecordingEffects::note(std::string entry, Done& done) {
  journal_->add(std::move(entry));
  // done runs synchronously, after the entry is journaled and before the effect call returns; an
  // empty done is skipped.
  if (done) done();
}

void RecordingEffects::fetchEvents(Done done) {
  note("fetchEvents()", done);
}
void RecordingEffects::fetchActiveStream(Done done) {
  note("fetchActiveStream()", done);
}
void RecordingEffects::fetchStreamEvent(std::int64_t messageId, Done done) {
  // Example: messageId 42 is journaled as "fetchStreamEvent(42)".
  note("fetchStreamEvent(" + std::to_string(messageId) + ")", done);
}
void RecordingEffects::fetchEncounter(const std::string& encounterId, Done done) {
  note("fetchEncounter(" + encounterId + ")", done);
}
void RecordingEffects::fetchEncounterForChannel(const std::string& encounterId,
                                                const std::string& channel, Done done) {
  note("fetchEncounterForChannel(" + encounterId + ", " + channel + ")", done);
}
void RecordingEffects::loadStream(Done done) {
  note("loadStream()", done);
}
void RecordingEffects::fetchNotificationCount(std::int64_t patientId, Done done) {
  note("fetchNotificationCount(" + std::to_string(patientId) + ")", done);
}

StoreLink journalStore(std::shared_ptr<RealtimeJournal> journal,
                       std::shared_ptr<const App::State> state) {
  // The lambdas hold the shared pointers, keeping journal and state alive as long as the link.
  return StoreLink{[state] { return state; },
                   [journal](Action action) { journal->add("dispatch " + action.description()); }};
}

}  // namespace halvoran::test_support
