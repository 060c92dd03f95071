#include "core/state/conversation/EventStreamAction.h"

#include <algorithm>

#include "core/store/CaseEquality.h"
#include "model/MembershipStream.h"
#include "model/StreamEvent.h"

namespace halvoran::core::EventStream {
namespace {

std::vector<std::int64_t> sortedIds(const Action::EventList& events) {
  std::vector<std::int64_t> ids;
  ids.reserve(events.size());
  for (const auto& e : events) ids.push_back(e->id);
  std::sort(ids.begin(), ids.end());
  return ids;
}

bool sameEvent(const Action::EventPtr& a, const Action::EventPtr& b) {
  if (!a || !b) return a == b;
  return *a == *b;
}

bool samePayload(const Action::ServerLoadedEvents& a, const Action::ServerLoadedEvents& b) {
  return a.allLoaded == b.allLoaded && a.streamId == b.streamId &&
         sortedIds(*a.events) == sortedIds(*b.events);
}
bool samePayload(const Action::EventCreated& a, const Action::EventCreated& b) {
  return sameEvent(a.event, b.event);
}
bool samePayload(const Action::EventDeleted& a, const Action::EventDeleted& b) {
  return sameEvent(a.event, b.event);
}
bool samePayload(const Action::EventDeletedBy& a, const Action::EventDeletedBy& b) {
  return a.id == b.id;
}
bool samePayload(const Action::UpdateStream& a, const Action::UpdateStream& b) {
  if (!a.stream || !b.stream) return a.stream == b.stream;
  return *a.stream == *b.stream;
}
bool samePayload(const Action::SetActiveStream& a, const Action::SetActiveStream& b) {
  return a.streamId == b.streamId;
}
bool samePayload(const Action::StreamViewStateUpdated& a, const Action::StreamViewStateUpdated& b) {
  return a.streamId == b.streamId && a.update == b.update;
}
bool samePayload(const Action::ParticipantsTyping& a, const Action::ParticipantsTyping& b) {
  return a.streamId == b.streamId && a.names == b.names && a.isTyping == b.isTyping;
}
template <class C>
bool samePayload(const C&, const C&) {
  return true;
}

std::string eventText(const Action::EventPtr& event) {
  if (!event) return "nil";
  return "id: " + std::to_string(event->id) + ", localId: " + event->localId;
}

std::string optionalId(const std::optional<std::string>& id) {
  return id ? "\"" + *id + "\"" : std::string("nil");
}

struct Describe {
  std::string operator()(const Action::ServerLoadedEvents& c) const {
    return "serverLoadedEvents(" + std::to_string(c.events->size()) +
           " events, allLoaded: " + (c.allLoaded ? "true" : "false") + ")";
  }
  std::string operator()(const Action::EventCreated& c) const {
    return "eventCreated(" + eventText(c.event) + ")";
  }
  std::string operator()(const Action::EventDeleted& c) const {
    return "eventDeleted(" + eventText(c.event) + ")";
  }
  std::string operator()(const Action::EventDeletedBy& c) const {
    return "eventDeletedBy(id: " + std::to_string(c.id) + ")";
  }
  std::string operator()(const Action::UpdateStream& c) const {
    return "updateStream(" + (c.stream ? "\"" + c.stream->id + "\"" : std::string("nil")) + ")";
  }
  std::string operator()(const Action::SetActiveStream& c) const {
    return "setActiveStream(streamId: " + optionalId(c.streamId) + ")";
  }
  std::string operator()(const Action::StreamViewStateUpdated& c) const {
    return "streamViewStateUpdated(streamId: \"" + c.streamId +
           "\", update: " + c.update.description() + ")";
  }
  std::string operator()(const Action::ParticipantsTyping& c) const {
    return "participantsTyping(streamId: \"" + c.streamId + "\", " +
           std::to_string(c.names.size()) + " names, isTyping: " + (c.isTyping ? "true" : "false") +
           ")";
  }
  std::string operator()(const Action::MakeRequest&) const { return "makeRequest"; }
  std::string operator()(const Action::DidFailLoading&) const { return "didFailLoading"; }
  std::string operator()(const Action::Reset&) const { return "reset"; }
  std::string operator()(const Action::InvalidateCachedResources&) const {
    return "invalidateCachedResources";
  }
};

}  // namespace

bool operator==(const Action& a, const Action& b) {
  return sameCase(a.value_, b.value_,
                  [](const auto& x, const auto& y) { return samePayload(x, y); });
}

std::string Action::description() const {
  return "EventStream.Action." + std::visit(Describe{}, value_);
}

}  // namespace halvoran::core::EventStream
