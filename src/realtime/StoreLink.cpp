#include "realtime/StoreLink.h"

namespace halvoran::realtime {

std::string activeStreamId(const core::App::State& state) {
  const auto& stream = state.activeStream.stream.value();
  return stream ? stream->id : std::string();
}

}  // namespace halvoran::realtime
