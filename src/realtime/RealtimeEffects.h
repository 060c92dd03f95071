#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace halvoran::realtime {

// The reloads that real-time events start. Each calls `done` once it has finished, whatever its
// outcome (a failure is reported where the reload itself reports it), so reloads can be chained.
class RealtimeEffects {
 public:
  using Done = std::function<void()>;
  virtual ~RealtimeEffects() = default;

  virtual void fetchEvents(Done done) = 0;
  virtual void fetchActiveStream(Done done) = 0;
  virtual void fetchStreamEvent(std::int64_t messageId, Done done) = 0;
  virtual void fetchEncounter(const std::string& encounterId, Done done) = 0;
  virtual void fetchEncounterForChannel(const std::string& encounterId, const std::string& channel,
                                        Done done) = 0;
  virtual void loadStream(Done done) = 0;
  virtual void fetchNotificationCount(std::int64_t patientId, Done done) = 0;
  // Called on the main queue: true while the conversation screen is the top screen.
  virtual bool conversationInFront() = 0;
};

}  // namespace halvoran::realtime
