/*
 * Stateless helpers shared by the onboarding cards. One group answers who is signed in and how to
 * greet them; the greeting is neutral for a stream that is not the signed-in patient's own. One
 * group styles and lays out a card: rounded border, a container that fills the card, a stack inset
 * within it, and a button at the trailing edge. One group builds the analytics payloads and sends
 * them, through a given sender or a service made on the spot. The layout helpers add the views
 * they are given to the hierarchy themselves, so callers pass in views that are not yet placed.
 */
#include "conversation/onboarding/OnboardingCard.h"

#include <utility>

#include "conversation/views/SmallBodySize.h"
#include "core/analytics/AnalyticsEvents.h"
#include "core/analytics/ServiceAnalyticsSender.h"
#include "core/di/DI.h"
#include "core/state/MainStore.h"
#include "core/state/app/AppState.h"
#include "platform/texts/ConversationTexts.h"
#include "platform/texts/TextFormat.h"
#include "platform/ui/view/LayoutConstraint.h"
#include "uikit/theme/Styles.h"
#include "uikit/theme/ThemeConfiguration.h"

namespace halvoran::conversation {
namespace onboarding_card_detail {

// With a 5-point corner radius and a 1.5-point border, the card reads as a framed box.
constexpr ui::CGFloat kCornerRadius = 5;
constexpr ui::CGFloat kBorderWidth = 1.5;
// Insets of 20 points top and bottom and 15 points at the sides, applied between the container and
// the stack.
constexpr ui::CGFloat kVerticalInset = 20;
constexpr ui::CGFloat kHorizontalInset = 15;
// If the small body size were 14, the title font would be 14 × 1.1 = 15.4 points.
constexpr ui::CGFloat kTitleFactor = 1.1;

}  // namespace onboarding_card_detail

std::shared_ptr<const model::Patient> signedInPatient() {
  // The store is resolved on every call, so a replaced store or a newly signed-in user is seen at
  // once.
  const auto& store = uikit::ThemeConfiguration::container().resolve(core::DI::Name::mainStore);
  if (!store) return nullptr;
  // The signed-in user's record is always a patient's, whatever type its profile carries.
  return store->state()->currentUser.value();
}

bool isDependentStream(const model::Patient& signedIn,
                       const std::shared_ptr<const model::Patient>& streamPatient) {
  // Only ids are compared. A null stream patient, or another patient's id, counts as a dependent
  // and gets the neutral title.
  return !streamPatient || streamPatient->id != signedIn.id;
}

std::string onboardingTitle(const model::Patient& signedIn, bool isDependent) {
  if (isDependent) {
    return texts::localized(texts::LocationSelectionStrings::dependentLocationTitle,
                            "Ready for a visit?");
  }
  // A chosen display name wins over the first name whenever one is set.
  const auto& name = signedIn.displayFirstName ? *signedIn.displayFirstName : signedIn.firstName;
  // The name goes in as a format argument, filling "%@" in the localized copy.
  return texts::localizedFormat(texts::LocationSelectionStrings::guarantorLocationTitle,
                                "Hi %@! Ready for a visit?", {name},
                                "LocationSelection guarantor title copy");
}

void styleOnboardingCard(ui::View& card) {
  card.layer().cornerRadius = onboarding_card_detail::kCornerRadius;
  // The border colour is read once here; a later theme change does not repaint a card already
  // styled.
  card.layer().borderColor = uikit::Styles::color(uikit::Styles::Color::border).cgColor();
  card.layer().borderWidth = onboarding_card_detail::kBorderWidth;
}

void placeOnboardingStack(ui::View& card, const std::shared_ptr<ui::View>& container,
                          const std::shared_ptr<ui::StackView>& stack) {
  // Both views drop autoresizing, so only the constraints below size and place them.
  container->setTranslatesAutoresizingMaskIntoConstraints(false);
  stack->setTranslatesAutoresizingMaskIntoConstraints(false);
  // Both views are added before the constraints are activated, because each constraint ties
  // together views in one hierarchy.
  card.addSubview(container);
  container->addSubview(stack);
  ui::LayoutConstraint::activate({
      container->topAnchor().constraintEqualTo(card.topAnchor()),
      container->bottomAnchor().constraintEqualTo(card.bottomAnchor()),
      container->leadingAnchor().constraintEqualTo(card.leadingAnchor()),
      container->trailingAnchor().constraintEqualTo(card.trailingAnchor()),
      container->widthAnchor().constraintEqualTo(card.widthAnchor()),
      stack->topAnchor().constraintEqualTo(container->topAnchor(),
                                           onboarding_card_detail::kVerticalInset),
      stack->bottomAnchor().constraintEqualTo(container->bottomAnchor(),
                                              -onboarding_card_detail::kVerticalInset),
      stack->leadingAnchor().constraintEqualTo(container->leadingAnchor(),
                                               onboarding_card_detail::kHorizontalInset),
      stack->trailingAnchor().constraintEqualTo(container->trailingAnchor(),
                                                -onboarding_card_detail::kHorizontalInset),
  });
}

void placeOnboardingButton(ui::View& container, const std::shared_ptr<ui::View>& button) {
  button->setTranslatesAutoresizingMaskIntoConstraints(false);
  container.addSubview(button);
  // Top and bottom are pinned, so the container is exactly as tall as the button. The leading edge
  // is only a lower bound, which lets the button sit at the trailing side at 150 points or more.
  ui::LayoutConstraint::activate({
      button->topAnchor().constraintEqualTo(container.topAnchor()),
      button->bottomAnchor().constraintEqualTo(container.bottomAnchor()),
      button->trailingAnchor().constraintEqualTo(container.trailingAnchor()),
      button->leadingAnchor().constraintGreaterThanOrEqualTo(container.leadingAnchor()),
      button->widthAnchor().constraintGreaterThanOrEqualToConstant(kOnboardingButtonWidth),
  });
}

void styleVerticalStack(ui::StackView& stack, ui::CGFloat spacing) {
  stack.setAxis(ui::LayoutAxis::vertical);
  stack.setAlignment(ui::StackAlignment::fill);
  stack.setDistribution(ui::StackDistribution::fill);
  stack.setSpacing(spacing);
}

void styleOuterStack(ui::StackView& stack, ui::CGFloat spacing) {
  styleVerticalStack(stack, spacing);
  // Required resistance on both axes: the outer stack is never compressed, and other views must
  // give way.
  for (const auto axis : {ui::LayoutAxis::horizontal, ui::LayoutAxis::vertical}) {
    stack.setContentCompressionResistancePriority(ui::LayoutPriority::required(), axis);
  }
}

void styleOnboardingLabel(ui::Label& label) {
  label.setTextAlignment(ui::TextAlignment::left);
  // Zero means unlimited lines, so long localized copy wraps by word instead of being cut off.
  label.setNumberOfLines(0);
  label.setLineBreakMode(ui::LineBreakMode::byWordWrapping);
  label.setTextColor(uikit::Styles::color(uikit::Styles::Color::text));
}

ui::Font onboardingTitleFont() {
  return ui::Font::boldSystemFont(smallBodySize() * onboarding_card_detail::kTitleFactor);
}

core::SegmentPayload onboardingPayload(std::string eventName, bool isDependent,
                                       std::optional<std::int64_t> planId,
                                       std::optional<std::string> streamId) {
  core::SegmentPayload::Metadata metadata;
  // Only these three fields are set. For example, a dependent's stream with plan 7 gives
  // patientType "dependent" and planId 7.
  metadata.patientType = isDependent ? "dependent" : "patient";
  metadata.planId = planId;
  metadata.streamId = std::move(streamId);
  return {std::move(eventName), std::move(metadata)};
}

core::SegmentPayload preEncounterActionMessagePayload(const std::string& name,
                                                      const std::string& activeStreamId) {
  core::SegmentPayload::Metadata metadata;
  // The page name, the activity type and the event name are fixed. Only the stream and the action
  // message's name vary.
  metadata.pageName = "chat_stream";
  metadata.activityType = "pre_encounter_action_message";
  metadata.streamId = activeStreamId;
  metadata.detail = name;
  return {"instream_system_message", std::move(metadata)};
}

void sendOnboardingEvent(const core::SegmentPayload& payload, core::AnalyticsSender* sender) {
  // A given sender is used as it is.
  if (sender) return core::sendSegmentEvent(payload, *sender);
  // Otherwise a service sender over the UI kit's container is built for this one event and lasts
  // only for the call.
  core::ServiceAnalyticsSender service(uikit::ThemeConfiguration::container());
  core::sendSegmentEvent(payload, service);
}

}  // namespace halvoran::conversation
