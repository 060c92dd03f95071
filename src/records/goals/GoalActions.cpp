/*
 * Helpers for the service-described action buttons of records screens and their goal actions. The
 * look and value mappers compare an optional action message name with two fixed names, and any
 * other name, or none, gets the defaults. patientCarePayload reads the main store's current user
 * to build an analytics event, which trackPatientCare sends through a given or a service sender.
 * presentActionMessageAssessment shows the HUD, fetches a form model, then on the main queue
 * dismisses the HUD and presents the form. activateStream dispatches the stream switch, then
 * queues the event fetch behind it on the store's state queue.
 */
#include "records/goals/GoalActions.h"

#include "core/analytics/AnalyticsEvents.h"
#include "core/analytics/ServiceAnalyticsSender.h"
#include "core/di/DI.h"
#include "core/effects/EventStreamEffects.h"
#include "core/effects/RecordsEffects.h"
#include "core/state/MainStore.h"
#include "core/state/app/AppState.h"
#include "core/state/conversation/EventStreamAction.h"
#include "forms/assessment/AssessmentsViewController.h"
#include "model/ActionMessages.h"
#include "model/Patient.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/view/LayoutConstraint.h"
#include "uikit/controllers/StyledNavigation.h"
#include "uikit/controllers/ViewControllerUtilities.h"
#include "uikit/helpers/InstalledEffectPorts.h"
#include "uikit/theme/ThemeConfiguration.h"

namespace halvoran::records {
namespace goal_actions_detail {

// Comparing an optional string with these string_views compares the contained value, and an absent
// name equals neither.
constexpr std::string_view kComplete = "goal_complete_confirmation";
constexpr std::string_view kAbandon = "goal_abandon_with_reason";

}  // namespace goal_actions_detail

uikit::Styles::Color actionButtonColor(const std::optional<std::string>& actionMessageName) {
  // Only the abandon name gets the text colour; every other name, including none, gets primary.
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
  // Any other name, or an absent one, reports an empty value.
  return "";
}

std::optional<core::SegmentPayload> patientCarePayload(std::string pageName,
                                                       std::string activityType,
                                                       std::string buttonType,
                                                       std::optional<std::string> detail,
                                                       std::int64_t screenPatientId,
                                                       std::optional<std::int64_t> customerId) {
  const auto& store = uikit::ThemeConfiguration::container().resolve(core::DI::Name::mainStore);
  const auto user = store ? store->state()->currentUser.value() : nullptr;
  // With no store or no current user there is no event, and trackPatientCare then sends nothing.
  if (!user) return std::nullopt;
  core::SegmentPayload::Metadata metadata;
  metadata.pageName = std::move(pageName);
  // The patient type comes from the signed-in user's id set against the screen's patient id.
  metadata.patientType = std::string(core::analyticsPatientType(user->id, screenPatientId));
  metadata.activityType = std::move(activityType);
  metadata.customerId = customerId;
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
  // A given sender is used as is; otherwise a ServiceAnalyticsSender is built from the theme
  // container for this call only.
  if (sender) return trackPatientCare(payload, *sender);
  core::ServiceAnalyticsSender service(uikit::ThemeConfiguration::container());
  trackPatientCare(payload, service);
}

std::optional<std::string> navigateStreamId(const std::string& resource) {
  const auto first = resource.find('/');
  if (first == std::string::npos) return std::nullopt;
  const auto second = resource.find('/', first + 1);
  // For "streams/42/events", first is 7 and second is 10, so substr(8, 2) gives "42". For
  // "streams/42", second is npos and the rest, "42", is taken. For "streams//x", the id is empty,
  // and for "streams" there is no "/" at all; both give nothing.
  auto id = resource.substr(first + 1, second == std::string::npos ? second : second - first - 1);
  if (id.empty()) return std::nullopt;
  return id;
}

ActionButtonView makeActionButton(const std::string& buttonAction, const std::string& buttonText,
                                  const std::optional<std::string>& actionMessageName,
                                  ui::CGFloat minimumHeight) {
  ActionButtonView made{std::make_shared<ui::View>(), uikit::FancyButton::make()};
  auto& button = *made.button;
  made.container->setBackgroundColor(ui::Color::clear());
  button.setBackground(uikit::Styles::color(actionButtonColor(actionMessageName)));
  button.setConfig(actionButtonConfig(actionMessageName));
  button.setTitle(buttonText);
  button.setAccessibilityLabel(buttonText);
  button.setAccessibilityIdentifier(buttonAction);
  // The action message name rides on the button, so a tap handler can read it back.
  button.setStoredValue(actionMessageName);
  // Required hugging and compression resistance hold the button at its content width, and the
  // pinned container follows it.
  button.setContentHuggingPriority(ui::LayoutPriority::required(), ui::LayoutAxis::horizontal);
  button.setContentCompressionResistancePriority(ui::LayoutPriority::required(),
                                                 ui::LayoutAxis::horizontal);
  button.setTranslatesAutoresizingMaskIntoConstraints(false);
  made.container->addSubview(made.button);
  auto& box = *made.container;
  // The four edge pins make the container take the button's size. The height floor keeps a short
  // title at least minimumHeight tall.
  ui::LayoutConstraint::activate({
      button.topAnchor().constraintEqualTo(box.topAnchor()),
      button.bottomAnchor().constraintEqualTo(box.bottomAnchor()),
      button.leadingAnchor().constraintEqualTo(box.leadingAnchor()),
      button.trailingAnchor().constraintEqualTo(box.trailingAnchor()),
      button.heightAnchor().constraintGreaterThanOrEqualToConstant(minimumHeight),
  });
  return made;
}

void presentActionMessageAssessment(const std::shared_ptr<ui::ViewController>& screen,
                                    std::weak_ptr<forms::RefreshViewDelegate> refresh,
                                    const std::string& name, const std::string& modelId) {
  const auto ports = uikit::installedEffectPorts();
  // The HUD is shown before the fetch and dismissed in the main-queue callback on every outcome.
  if (ports.hud) ports.hud->showThemed(true);
  core::fetchActionMessageModel(
      uikit::ThemeConfiguration::container(), ports, name, modelId,
      [weak = std::weak_ptr(screen), refresh = std::move(refresh),
       hud = ports.hud](std::optional<model::ActionMessages> form) {
        uikit::runOnMain([weak, refresh, hud, form = std::move(form)] {
          if (hud) hud->dismissThemed();
          const auto shown = weak.lock();
          const auto navigation = shown ? shown->navigationController() : nullptr;
          // A failed fetch, a released screen, or a screen outside a navigation controller
          // presents nothing, but the HUD is already dismissed.
          if (!form || !navigation) return;
          auto assessment = forms::AssessmentsViewController::make(*form, false);
          assessment->setRefreshDelegate(refresh);
          auto wrapper = uikit::styled(assessment);
          const bool pad =
              shown->traitCollection().userInterfaceIdiom == ui::UserInterfaceIdiom::pad;
          // A pad gets a form sheet; any other idiom gets full screen.
          wrapper->setModalPresentationStyle(pad ? ui::ModalPresentationStyle::formSheet
                                                 : ui::ModalPresentationStyle::fullScreen);
          // The form is presented from the navigation controller, not from the screen itself.
          navigation->present(wrapper, uikit::transitionsAnimate());
        });
      });
}

void activateStream(const std::string& streamId) {
  uikit::runOnMain([streamId] {
    const auto& container = uikit::ThemeConfiguration::container();
    const auto& store = container.resolve(core::DI::Name::mainStore);
    // Without a main store, neither the switch nor the fetch happens.
    if (!store) return;
    store->dispatch(core::EventStream::Action::setActiveStream(streamId));
    // Behind the switch on the store's serial queue, so the load reads the new open stream.
    store->stateQueue()->async([&container, ports = uikit::installedEffectPorts()] {
      // The effect ports are the ones installed when the switch was dispatched, captured by value.
      core::fetchEvents(container, ports);
    });
  });
}

}  // namespace halvoran::records
