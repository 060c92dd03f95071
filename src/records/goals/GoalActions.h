#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/analytics/AnalyticsSender.h"
#include "core/analytics/SegmentPayload.h"
#include "uikit/buttons/FancyButton.h"
#include "uikit/theme/Styles.h"

namespace halvoran::records {

// The look of a service-described action button by its action message's name: the text colour
// outlined for "goal_abandon_with_reason", else the primary colour filled.
uikit::Styles::Color actionButtonColor(const std::optional<std::string>& actionMessageName);
uikit::FancyButton::Config actionButtonConfig(const std::optional<std::string>& actionMessageName);
// What a "load_action_message" tap reports: "yes" for "goal_complete_confirmation", "no" for
// "goal_abandon_with_reason", else "".
std::string goalActionValue(const std::optional<std::string>& actionMessageName);

// The "product_patient_care" event of a records screen showing `screenPatientId`, read against
// the main store's current user: nothing unless that user is a patient. Metadata fields not
// given stay absent.
std::optional<core::SegmentPayload> patientCarePayload(std::string pageName,
                                                       std::string activityType,
                                                       std::string buttonType,
                                                       std::optional<std::string> detail,
                                                       std::int64_t screenPatientId);
// Sends it, unawaited, through `sender`; nothing when there is no event.
void trackPatientCare(const std::optional<core::SegmentPayload>& payload,
                      core::AnalyticsSender& sender);
// The same through `sender` when given, else to the service.
void trackPatientCare(const std::optional<core::SegmentPayload>& payload,
                      const std::shared_ptr<core::AnalyticsSender>& sender);

// Makes `streamId` the open conversation and loads its events, on a later main-queue turn (at
// once on the main thread while a test suite runs).
void activateStream(const std::string& streamId);

}  // namespace halvoran::records
