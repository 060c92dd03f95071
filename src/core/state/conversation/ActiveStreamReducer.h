#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/state/app/AppState.h"
#include "core/state/conversation/EventStreamState.h"
#include "core/state/models/Models.h"
#include "core/store/Reducer.h"

namespace halvoran::core {

// Keeps `activeStream`, the one open conversation: its stream, its events (rebuilt from
// `models.streamEvents`, which the model reducers have already updated, newest first), its paging
// flags and who is typing in it. Also names the conversation in `navItem` and keeps the stream
// copies and typing flags of the home cards.
class ActiveStreamReducer : public Reducer<App::State> {
 public:
  App::State handle(const halvoran::core::Action& action, App::State state) const override;

  // The stream with this id among the cards of every family member (members in key order, each
  // member's cards in order); none without an id or when no card carries it.
  static std::shared_ptr<const model::MembershipStream> stream(
      const std::optional<std::string>& withId, const Models& in);

  // The events of stream `streamId` in `events`, largest position first (equal positions in the
  // lookup's fixed order: larger server id, then larger localId).
  static EventStream::State::EventList activeEvents(const std::string& streamId,
                                                    const model::StreamEventLookup& events);

  // Who the conversation's title names: the active encounter's provider, else the care team;
  // "Unknown User" without a signed-in user.
  static std::string navigationTitle(const App::State::UserPtr& currentUser,
                                     const model::MembershipStream& stream);
};

}  // namespace halvoran::core
