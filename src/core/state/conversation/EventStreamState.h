#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/state/Fields.h"
#include "core/versions/Version.h"
#include "model/Encounter.h"

namespace halvoran::model {
struct StreamEvent;
struct MembershipStream;
}  // namespace halvoran::model

namespace halvoran::core {

namespace EventStream {

// The open conversation: its stream, its events (newest first), who is typing and how a transfer
// of its encounter goes.
struct State {
  using StreamPtr = std::shared_ptr<const model::MembershipStream>;
  using EventList = std::vector<std::shared_ptr<const model::StreamEvent>>;

  // The page size of requests for older events.
  static constexpr int limit = 50;

  explicit State(StreamPtr stream = nullptr);

  Version<StreamPtr> stream;
  Version<bool> fetchingEvents{false};
  bool allLoaded = false;
  Version<EventList> events{EventList{}};
  Version<std::set<std::string>> activeParticipants{std::set<std::string>{}};
  Version<model::Encounter::Transferred> encounterTransfer{model::Encounter::Transferred{}};

  // Every field, in declaration order.
  static constexpr auto fields() {
    return std::tuple{field("stream", &State::stream),
                      field("fetchingEvents", &State::fetchingEvents),
                      field("allLoaded", &State::allLoaded),
                      field("events", &State::events),
                      field("activeParticipants", &State::activeParticipants),
                      field("encounterTransfer", &State::encounterTransfer)};
  }

  // A line break and tab before each of: fetchingEvents, streamId, maxEventId (the oldest event's
  // id), events count, limit, allLoaded, activeParticipants.
  std::string debugDescription() const;
};

}  // namespace EventStream
}  // namespace halvoran::core
