#include "core/state/conversation/EventStreamState.h"

#include "core/state/OptionalText.h"
#include "model/MembershipStream.h"
#include "model/StreamEvent.h"

namespace halvoran::core::EventStream {
namespace {

std::string setText(const std::set<std::string>& names) {
  std::string text = "[";
  for (const auto& name : names) {
    if (text.size() > 1) text += ", ";
    text += "\"" + name + "\"";
  }
  return text + "]";
}

}  // namespace

// g++ 12 reports moving the empty transfer variant into its first version as a read of
// uninitialised memory (a known false positive of its middle end).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
State::State(StreamPtr stream) : stream(std::move(stream)) {}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

std::string State::debugDescription() const {
  const auto& list = events.value();
  const auto maxEventId =
      list.empty() ? std::nullopt : std::optional<std::int64_t>(list.back()->id);
  const auto& open = stream.value();
  // Fields under their names in the field table; the stream's id, the oldest event's id and the
  // page size under names of their own.
  const auto line = [](std::string_view name, const std::string& text) {
    return "\n\t" + std::string(name) + ": " + text;
  };
  return line(fieldName<&State::fetchingEvents>(), fetchingEvents.debugDescription()) +
         line("streamId", open ? open->id : std::string()) +
         line("maxEventId", state_text::optionalText(maxEventId)) +
         line(fieldName<&State::events>(), std::to_string(list.size()) + " total") +
         line("limit", std::to_string(limit)) +
         line(fieldName<&State::allLoaded>(), allLoaded ? "true" : "false") +
         line(fieldName<&State::activeParticipants>(), setText(activeParticipants.value()));
}

}  // namespace halvoran::core::EventStream
