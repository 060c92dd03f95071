#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/state/conversation/StreamViewStateUpdate.h"

namespace halvoran::model {
struct StreamEvent;
struct MembershipStream;
}  // namespace halvoran::model

namespace halvoran::core {

namespace EventStream {

// The conversation's actions.
class Action {
 public:
  using EventPtr = std::shared_ptr<const model::StreamEvent>;
  using EventList = std::vector<EventPtr>;
  using StreamPtr = std::shared_ptr<const model::MembershipStream>;

  struct ServerLoadedEvents {
    std::shared_ptr<const EventList> events;
    bool allLoaded = false;
    // The stream the page was asked for; a page that arrives after another stream was opened
    // leaves the open conversation's loading flags alone.
    std::optional<std::string> streamId;
  };
  struct EventCreated {
    EventPtr event;
  };
  struct EventDeleted {
    EventPtr event;
  };
  struct EventDeletedBy {
    std::int64_t id = 0;
  };
  struct UpdateStream {
    StreamPtr stream;
  };
  struct SetActiveStream {
    std::optional<std::string> streamId;
  };
  struct StreamViewStateUpdated {
    std::string streamId;
    StreamViewStateUpdate update;
  };
  struct ParticipantsTyping {
    std::string streamId;
    std::vector<std::string> names;
    bool isTyping = false;
  };
  struct MakeRequest {};
  struct DidFailLoading {};
  struct Reset {};
  struct InvalidateCachedResources {};

  using Case =
      std::variant<ServerLoadedEvents, EventCreated, EventDeleted, EventDeletedBy, UpdateStream,
                   SetActiveStream, StreamViewStateUpdated, ParticipantsTyping, MakeRequest,
                   DidFailLoading, Reset, InvalidateCachedResources>;

  static Action serverLoadedEvents(EventList events, bool allLoaded,
                                   std::optional<std::string> streamId = std::nullopt) {
    return Action(ServerLoadedEvents{std::make_shared<const EventList>(std::move(events)),
                                     allLoaded, std::move(streamId)});
  }
  static Action eventCreated(EventPtr event) { return Action(EventCreated{std::move(event)}); }
  static Action eventDeleted(EventPtr event) { return Action(EventDeleted{std::move(event)}); }
  static Action eventDeletedBy(std::int64_t id) { return Action(EventDeletedBy{id}); }
  static Action updateStream(StreamPtr stream) { return Action(UpdateStream{std::move(stream)}); }
  static Action setActiveStream(std::optional<std::string> streamId) {
    return Action(SetActiveStream{std::move(streamId)});
  }
  static Action streamViewStateUpdated(std::string streamId, StreamViewStateUpdate update) {
    return Action(StreamViewStateUpdated{std::move(streamId), update});
  }
  static Action participantsTyping(std::string streamId, std::vector<std::string> names,
                                   bool isTyping) {
    return Action(ParticipantsTyping{std::move(streamId), std::move(names), isTyping});
  }
  static Action makeRequest() { return Action(MakeRequest{}); }
  static Action didFailLoading() { return Action(DidFailLoading{}); }
  static Action reset() { return Action(Reset{}); }
  static Action invalidateCachedResources() { return Action(InvalidateCachedResources{}); }

  const Case& value() const noexcept { return value_; }
  template <class C>
  const C* as() const noexcept {
    return std::get_if<C>(&value_);
  }
  template <class C>
  bool is() const noexcept {
    return std::holds_alternative<C>(value_);
  }

  // Same case, and payloads that agree on what identifies them: a page by its set of event ids, its
  // last-page flag and its stream, an event by the event equality, a stream by its id.
  friend bool operator==(const Action& a, const Action& b);
  std::string description() const;

 private:
  explicit Action(Case value) : value_(std::move(value)) {}
  Case value_;
};

}  // namespace EventStream
}  // namespace halvoran::core
