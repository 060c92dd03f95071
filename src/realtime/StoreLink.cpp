/*
 * Reads the open conversation's stream id from the app state, giving an empty string when no
 * stream is set.
 */
#include "realtime/StoreLink.h"

#include "core/state/conversation/EventStreamState.h"
#include "model/MembershipStream.h"

namespace halvoran::realtime {

std::string activeStreamId(const core::App::State& state) {
  const auto& stream = state.activeStream->stream.value();
  return stream ? stream->id : std::string();
}

}  // namespace halvoran::realtime
