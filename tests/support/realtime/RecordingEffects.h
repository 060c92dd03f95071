#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/state/app/AppState.h"
#include "realtime/RealtimeEffects.h"
#include "realtime/StoreLink.h"
#include "support/Layers.h"

namespace halvoran::test_support {

// What the real-time pieces did, in order: "dispatch <action>" and "<reload>(<arguments>)".
class RealtimeJournal {
 public:
  void add(std::string entry);
  std::vector<std::string> entries() const;
  void clear();

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> entries_;
};

// Reloads that finish at once and write themselves into the journal.
class RecordingEffects final : public RealtimeEffects {
 public:
  explicit RecordingEffects(std::shared_ptr<RealtimeJournal> journal)
      : journal_(std::move(journal)) {}

  void fetchEvents(Done done) override;
  void fetchActiveStream(Done done) override;
  void fetchStreamEvent(std::int64_t messageId, Done done) override;
  void fetchEncounter(const std::string& encounterId, Done done) override;
  void fetchEncounterForChannel(const std::string& encounterId, const std::string& channel,
                                Done done) override;
  void loadStream(Done done) override;
  void fetchNotificationCount(std::int64_t patientId, Done done) override;
  bool conversationInFront() override { return inFront; }

  bool inFront = false;

 private:
  void note(std::string entry, Done& done);
  std::shared_ptr<RealtimeJournal> journal_;
};

// A store link over a fixed state whose dispatches go into the journal.
StoreLink journalStore(std::shared_ptr<RealtimeJournal> journal,
                       std::shared_ptr<const App::State> state);

}  // namespace halvoran::test_support
