#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "model/StreamEvent.h"

namespace halvoran::model {

// The events of a conversation, each standing exactly once. Event equality mixes two identities
// (server id, local id) and is not transitive, so events are never keys of a hash container;
// this lookup keys them by server id, and by localId while the service has not answered. When
// the service's copy of a local event arrives (same localId, real id), it replaces the local
// one. Order is not kept here: the conversation sorts by position.
class StreamEventLookup {
 public:
  using EventPtr = std::shared_ptr<const StreamEvent>;

  // Adds or replaces `event`; returns true when it was new.
  bool upsert(EventPtr event);
  // Removes the event with this identity (server id when non-zero, else localId).
  bool remove(const StreamEvent& event);

  EventPtr findById(std::int64_t id) const;
  EventPtr findByLocalId(const std::string& localId) const;
  // The stored event that `event` stands for, if any.
  EventPtr find(const StreamEvent& event) const;

  std::size_t size() const { return byId_.size() + localOnly_.size(); }
  std::vector<EventPtr> events() const;

 private:
  std::unordered_map<std::int64_t, EventPtr> byId_;
  std::unordered_map<std::string, EventPtr> localOnly_;      // events with id 0
  std::unordered_map<std::string, std::int64_t> localToId_;  // localIds of known events
  // The localId of the local event that a server event replaced: kept for as long as the server
  // event stands, so a late copy of the local event never comes back beside it. At most two
  // localIds per event are remembered: this one and the latest copy's.
  std::unordered_map<std::int64_t, std::string> origin_;
};

}  // namespace halvoran::model
