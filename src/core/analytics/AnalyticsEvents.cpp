/*
 * Builds the analytics events for the conversation's forms and in-stream clicks. Page names are
 * made from screen numbers. An in-stream click's payload is built from a context that
 * inStreamClickContext reads out of the app state. That state is either passed in or taken from
 * the main store's current state through the container. sendSegmentEvent then hands the payload to
 * the sender.
 */
#include "core/analytics/AnalyticsEvents.h"

#include <boost/json.hpp>

#include "core/analytics/AnalyticsSender.h"
#include "core/di/DI.h"
#include "core/state/conversation/EventStreamState.h"
#include "core/store/Store.h"
#include "model/Encounter.h"
#include "model/MembershipStream.h"
#include "model/Patient.h"

namespace halvoran::core {

std::string_view analyticsPatientType(std::optional<std::int64_t> signedInPatientId,
                                      std::optional<std::int64_t> shownPatientId) {
  // Example: no signed-in id gives "patient"; ids 7 and 7 give "patient"; ids 7 and 9, or 7 and
  // none, give "dependent".
  if (!signedInPatientId) return "patient";
  return shownPatientId == signedInPatientId ? "patient" : "dependent";
}

std::string formPageName(int screenNumber) {
  return "action_message_screen_" + std::to_string(screenNumber);
}

std::string pharmacySubscreenPageName(int screenNumber, int subscreen) {
  return formPageName(screenNumber) + "_subscreen_" + std::to_string(subscreen);
}

std::string consentPageName(int screenNumber) {
  // Unlike formPageName, the number is wrapped in literal braces: screen 3 gives
  // "action_message_screen_{3}".
  return "action_message_screen_{" + std::to_string(screenNumber) + "}";
}

SegmentPayload inStreamClickPayload(std::optional<std::string> clickType,
                                    const InStreamClickContext& context) {
  const auto& stream = context.activeStream;
  SegmentPayload::Metadata metadata;
  metadata.clickType = std::move(clickType);
  metadata.patientType = std::string(
      analyticsPatientType(context.signedInPatientId,
                           stream ? std::optional<std::int64_t>(stream->patientId) : std::nullopt));
  // With no open stream, the stream id is sent as an empty string rather than left out, and the
  // encounter id is omitted.
  metadata.streamId = stream ? stream->id : std::string();
  if (stream) metadata.encounterId = stream->activeEncounterUuid;
  // The button type is "start" for every click type.
  metadata.buttonType = "start";
  return SegmentPayload{"product_patient_instream_click", std::move(metadata)};
}

void trackInStreamClick(std::optional<std::string> clickType, const InStreamClickContext& context,
                        AnalyticsSender& sender) {
  sendSegmentEvent(inStreamClickPayload(std::move(clickType), context), sender);
}

InStreamClickContext inStreamClickContext(const App::State& state) {
  InStreamClickContext context;
  if (const auto& user = state.currentUser.value()) context.signedInPatientId = user->id;
  if (const auto& stream = state.activeStream->stream.value()) {
    const auto encounter = currentActiveEncounter(state);
    // A stream without a patient reports patient id 0, which reads as "dependent" against any
    // signed-in id other than 0.
    context.activeStream = InStreamClickContext::ActiveStream{
        stream->id, stream->patient ? stream->patient->id : 0,
        encounter ? std::optional<std::string>(encounter->uuid) : std::nullopt};
  }
  return context;
}

std::shared_ptr<const model::Encounter> currentActiveEncounter(const App::State& state) {
  const auto& stream = state.activeStream->stream.value();
  return stream ? stream->activeEncounter : nullptr;
}

std::shared_ptr<const model::Encounter> currentActiveEncounter(const DI& container) {
  return currentActiveEncounter(*container.resolve(DI::Name::mainStore)->state());
}

void trackInStreamClick(std::optional<std::string> clickType, const DI& container,
                        AnalyticsSender& sender) {
  // The main store must be registered in the container, because its state is dereferenced without
  // a check.
  const auto state = container.resolve(DI::Name::mainStore)->state();
  trackInStreamClick(std::move(clickType), inStreamClickContext(*state), sender);
}

}  // namespace halvoran::core
