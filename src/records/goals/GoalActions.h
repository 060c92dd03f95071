#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/analytics/AnalyticsSender.h"
#include "core/analytics/SegmentPayload.h"
#include "forms/assessment/RefreshViewDelegate.h"
#include "platform/ui/controller/ViewController.h"
#include "platform/ui/view/View.h"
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
std::optional<core::SegmentPayload> patientCarePayload(
    std::string pageName, std::string activityType, std::string buttonType,
    std::optional<std::string> detail, std::int64_t screenPatientId,
    std::optional<std::int64_t> customerId = std::nullopt);
// Sends it, unawaited, through `sender`; nothing when there is no event.
void trackPatientCare(const std::optional<core::SegmentPayload>& payload,
                      core::AnalyticsSender& sender);
// The same through `sender` when given, else to the service.
void trackPatientCare(const std::optional<core::SegmentPayload>& payload,
                      const std::shared_ptr<core::AnalyticsSender>& sender);

// The stream id of a "navigate" button's resource ("streams/42"): its second "/"-separated part;
// nothing when there is none or it is empty.
std::optional<std::string> navigateStreamId(const std::string& resource);

// A service-described action button in the look of its action message's name, titled and
// labelled `buttonText`, identified by `buttonAction` and carrying the name as its stored value,
// holding its width; it fills a clear container and is at least `minimumHeight` high. The caller
// adds the button's action and arranges the container.
struct ActionButtonView {
  std::shared_ptr<ui::View> container;
  std::shared_ptr<uikit::FancyButton> button;
};
ActionButtonView makeActionButton(const std::string& buttonAction, const std::string& buttonText,
                                  const std::optional<std::string>& actionMessageName,
                                  ui::CGFloat minimumHeight);

// Fetches the model `modelId` of the action message `name` under the HUD and presents its
// assessment, styled after the host's navigation, from `screen`'s navigation controller: full
// screen on a phone, a form sheet on a pad, with `refresh` told of a submission. Nothing is
// presented when the model cannot be fetched or the screen or its navigation controller is gone.
void presentActionMessageAssessment(const std::shared_ptr<ui::ViewController>& screen,
                                    std::weak_ptr<forms::RefreshViewDelegate> refresh,
                                    const std::string& name, const std::string& modelId);

// Makes `streamId` the open conversation and loads its events, on a later main-queue turn (at
// once on the main thread while a test suite runs).
void activateStream(const std::string& streamId);

}  // namespace halvoran::records
