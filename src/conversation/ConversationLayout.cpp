/*
 * Derives the conversation screen's layout from the app state in one pass: conversationLayout
 * reads the open stream once, and small helpers each decide one part. statusBlocks, cardDue and
 * locationDue feed both inputHidden and panel, so whether the input is hidden and which panel
 * shows rest on the same tests.
 */
#include "conversation/ConversationLayout.h"

#include "core/state/app/AppState.h"
#include "core/state/conversation/EventStreamState.h"
#include "model/Encounter.h"
#include "model/MembershipStream.h"
#include "model/Provider.h"

namespace halvoran::conversation {
namespace conversation_layout_detail {

using Stream = model::MembershipStream;
using Status = model::QueueStatus::Status;

// A clinician's name wins only when the open visit has a provider of provider type; another user
// type, no provider or no visit falls back to the plan's name.
std::string title(const Stream& stream) {
  const auto& encounter = stream.activeEncounter;
  const auto& provider = encounter ? encounter->provider : nullptr;
  if (provider && provider->type == model::UserType::provider) return provider->name;
  return stream.plan.name;
}

// Off hours and the subscriber check keep the input closed and the status on the panel.
bool statusBlocks(const Stream& stream) {
  const auto& queue = stream.queueStatus;
  return queue && (queue->status == Status::offHours || queue->status == Status::subscriberVerify);
}

// The plan's pre-encounter questions come before a visit.
bool cardDue(const Stream& stream) {
  return stream.plan.preEncounterActionMessageName && !stream.activeEncounter;
}

// The location comes before a visit in plans without such questions.
bool locationDue(const Stream& stream, bool currentLocationSet) {
  // cardDue takes precedence: with pre-encounter questions set and no visit, the location is not
  // due even when it is unset.
  return !currentLocationSet && stream.plan.patientLocationSelectionEnabled &&
         !stream.activeEncounter && !cardDue(stream);
}

bool inputHidden(const Stream& stream, bool currentLocationSet) {
  return stream.state == Stream::State::inactive || statusBlocks(stream) || cardDue(stream) ||
         locationDue(stream, currentLocationSet);
}

ConversationLayout::Panel panel(const Stream& stream, bool currentLocationSet) {
  using Panel = ConversationLayout::Panel;
  if (stream.state == Stream::State::inactive) return Panel::inactive;
  // An off-hours or subscriber-check status suppresses the card, so that case falls through to the
  // queue status panel; statusBlocks only holds with a queue status, so that panel always has one
  // to show.
  if (!statusBlocks(stream) && (cardDue(stream) || locationDue(stream, currentLocationSet))) {
    return Panel::queueOnboarding;
  }
  return stream.queueStatus ? Panel::queueStatus : Panel::none;
}

}  // namespace conversation_layout_detail

ConversationLayout conversationLayout(const core::App::State& state, bool currentLocationSet) {
  namespace detail = conversation_layout_detail;
  // An empty stream value gives the default layout: no title, hidden input and no panel.
  const auto& stream = state.activeStream->stream.value();
  if (!stream) return {};
  return {detail::title(*stream), detail::inputHidden(*stream, currentLocationSet),
          detail::panel(*stream, currentLocationSet)};
}

}  // namespace halvoran::conversation
