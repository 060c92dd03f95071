#include "core/state/conversation/ActiveStreamReducer.h"

#include "model/MembershipStream.h"

namespace halvoran::core {

std::shared_ptr<const model::MembershipStream> ActiveStreamReducer::stream(
    const std::optional<std::string>& withId, const Models& in) {
  if (!withId) return nullptr;
  for (const auto& entry : in.streamViewModels.value()) {
    for (const auto& card : entry.second) {
      if (card.stream && card.stream->id == *withId) return card.stream;
    }
  }
  return nullptr;
}

}  // namespace halvoran::core
