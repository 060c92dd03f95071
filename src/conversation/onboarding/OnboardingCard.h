#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/analytics/AnalyticsSender.h"
#include "core/analytics/SegmentPayload.h"
#include "model/Patient.h"
#include "platform/ui/view/Label.h"
#include "platform/ui/view/StackView.h"
#include "platform/ui/view/View.h"

namespace halvoran::conversation {

// What the two onboarding cards of the queue status panel share: who is signed in, the greeting,
// the card's frame and layout, and the analytics they send. Main thread only.

// The signed-in user of the main store of the UI kit's container when that user is a patient;
// null otherwise, and without a store.
std::shared_ptr<const model::Patient> signedInPatient();
// Whether the stream of `streamPatient` belongs to someone other than `signedIn`; a stream
// without a patient counts as someone else's.
bool isDependentStream(const model::Patient& signedIn,
                       const std::shared_ptr<const model::Patient>& streamPatient);
// "Ready for a visit?" for a dependent's stream; the patient's own is greeted by the name they
// chose to be called, else their first name. The name is put in as a value, never read as a
// format.
std::string onboardingTitle(const model::Patient& signedIn, bool isDependent);

// The card's rounded border in the theme's border colour.
void styleOnboardingCard(ui::View& card);
// `container` fills the card and has its width; `stack` lies in it inside the card's insets.
void placeOnboardingStack(ui::View& card, const std::shared_ptr<ui::View>& container,
                          const std::shared_ptr<ui::StackView>& stack);
// The button sits at the trailing side of its container, at least `kOnboardingButtonWidth` wide.
void placeOnboardingButton(ui::View& container, const std::shared_ptr<ui::View>& button);
inline constexpr ui::CGFloat kOnboardingButtonWidth = 150;
// A vertical stack that fills its width and height with `spacing` between its views.
void styleVerticalStack(ui::StackView& stack, ui::CGFloat spacing);
// The outer stack of a card: a vertical stack that never gives up room on either axis.
void styleOuterStack(ui::StackView& stack, ui::CGFloat spacing);
// A multi-line, left-aligned label in the theme's text colour that never gives up height.
void styleOnboardingLabel(ui::Label& label);
// The greeting's font: bold, a tenth larger than the conversation's small body size.
ui::Font onboardingTitleFont();

// The onboarding events of the location card: "patient" or "dependent", and the stream's plan
// and id when known; every other field is left out.
core::SegmentPayload onboardingPayload(std::string eventName, bool isDependent,
                                       std::optional<std::int64_t> planId,
                                       std::optional<std::string> streamId);
// The event of the pre-encounter card's button: the action message's name and the open stream
// (an empty id when none is open).
core::SegmentPayload preEncounterActionMessagePayload(const std::string& name,
                                                      const std::string& activeStreamId);
// Sends `payload` unawaited through `sender`, or through the service of the UI kit's container
// when none is given.
void sendOnboardingEvent(const core::SegmentPayload& payload, core::AnalyticsSender* sender);

}  // namespace halvoran::conversation
