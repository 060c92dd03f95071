#include "core/analytics/AnalyticsEvents.h"

#include <boost/json.hpp>

#include "core/analytics/AnalyticsSender.h"

namespace halvoran::core {

std::string_view analyticsPatientType(std::optional<std::int64_t> signedInPatientId,
                                      std::optional<std::int64_t> shownPatientId) {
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
  metadata.streamId = stream ? stream->id : std::string();
  if (stream) metadata.encounterId = stream->activeEncounterUuid;
  metadata.buttonType = "start";
  return SegmentPayload{"product_patient_instream_click", std::move(metadata)};
}

void trackInStreamClick(std::optional<std::string> clickType, const InStreamClickContext& context,
                        AnalyticsSender& sender) {
  sendSegmentEvent(inStreamClickPayload(std::move(clickType), context), sender);
}

}  // namespace halvoran::core
