#include "records/goals/GoalActions.h"

#include "core/analytics/AnalyticsEvents.h"
#include "core/analytics/ServiceAnalyticsSender.h"
#include "core/di/DI.h"
#include "core/effects/EventStreamEffects.h"
#include "core/state/MainStore.h"
#include "core/state/app/AppState.h"
#include "core/state/conversation/EventStreamAction.h"
#include "model/Patient.h"
#include "uikit/controllers/ViewControllerUtilities.h"
#include "uikit/helpers/InstalledEffectPorts.h"
#include "uikit/theme/ThemeConfiguration.h"

namespace halvoran::records {
namespace goal_actions_detail {

constexpr std::string_view kComplete = "goal_complete_confirmation";
constexpr std::string_view kAbandon = "goal_abandon_with_reason";

}  // namespace goal_actions_detail

uikit::Styles::Color actionButtonColor(const std::optional<std::string>& actionMessageName) {
  return actionMessageName == goal_actions_detail::kAbandon ? uikit::Styles::Color::text
                                                            : uikit::Styles::Color::primary;
}

uikit::FancyButton::Config actionButtonConfig(const std::optional<std::string>& actionMessageName) {
  return actionMessageName == goal_actions_detail::kAbandon ? uikit::FancyButton::Config::outline
                                                            : uikit::FancyButton::Config::normal;
}

std::string goalActionValue(const std::optional<std::string>& actionMessageName) {
  if (actionMessageName == goal_actions_detail::kComplete) return "yes";
  if (actionMessageName == goal_actions_detail::kAbandon) return "no";
  return "";
}

std::optional<core::SegmentPayload> patientCarePayload(std::string pageName,
                                                       std::string activityType,
                                                       std::string buttonType,
                                                       std::optional<std::string> detail,
                                                       std::int64_t screenPatientId) {
  const auto& store = uikit::ThemeConfiguration::container().resolve(core::DI::Name::mainStore);
  const auto user = store ? store->state()->currentUser.value() : nullptr;
  if (!user || user->type != model::UserType::patient) return std::nullopt;
  core::SegmentPayload::Metadata metadata;
  metadata.pageName = std::move(pageName);
  metadata.patientType = std::string(core::analyticsPatientType(user->id, screenPatientId));
  metadata.activityType = std::move(activityType);
  metadata.buttonType = std::move(buttonType);
  metadata.detail = std::move(detail);
  return core::SegmentPayload{"product_patient_care", std::move(metadata)};
}

void trackPatientCare(const std::optional<core::SegmentPayload>& payload,
                      core::AnalyticsSender& sender) {
  if (payload) core::sendSegmentEvent(*payload, sender);
}

void trackPatientCare(const std::optional<core::SegmentPayload>& payload,
                      const std::shared_ptr<core::AnalyticsSender>& sender) {
  if (sender) return trackPatientCare(payload, *sender);
  core::ServiceAnalyticsSender service(uikit::ThemeConfiguration::container());
  trackPatientCare(payload, service);
}

void activateStream(const std::string& streamId) {
  uikit::runOnMain([streamId] {
    const auto& container = uikit::ThemeConfiguration::container();
    const auto& store = container.resolve(core::DI::Name::mainStore);
    if (!store) return;
    store->dispatch(core::EventStream::Action::setActiveStream(streamId));
    // Behind the switch on the store's serial queue, so the load reads the new open stream.
    store->stateQueue()->async([&container, ports = uikit::installedEffectPorts()] {
      core::fetchEvents(container, ports);
    });
  });
}

}  // namespace halvoran::records
