/*
 * Builds the location card: a greeting, an explanation whose question is set in bold, and the
 * state picker beneath them. configure picks the guarantor or dependent wording, seeds the picker
 * with the saved location and reports the page once; a submit from the picker is reported and then
 * forwarded with its completion to the weakly held panel. The texts of the last configure are kept
 * so that a trait change, which rebuilds the set-up defaults, can restore them in the new fonts.
 */
#include "conversation/onboarding/StateSelectionView.h"

#include "conversation/onboarding/OnboardingCard.h"
#include "conversation/views/SmallBodySize.h"
#include "platform/foundation/ResourceBundle.h"
#include "platform/texts/ConversationTexts.h"
#include "uikit/theme/Styles.h"

namespace halvoran::conversation {
namespace state_selection_detail {

std::string dependentMessage() {
  return texts::localized(texts::LocationSelectionStrings::dependentLocationMessage,
                          "Which state are you currently in? You and your minor dependent must "
                          "be in the same location.");
}

std::string guarantorMessage() {
  return texts::localized(texts::LocationSelectionStrings::guarantorLocationMessage,
                          "Which state are you currently in? Your current location helps us "
                          "connect you to the right providers and resources.");
}

std::string boldQuestion() {
  return texts::localized(texts::LocationSelectionStrings::stateLocationRange,
                          "Which state are you currently in?");
}

// The message with the first occurrence of `boldPart` in bold, both at `size`; all regular when
// the message does not hold it (a translation may word it differently).
ui::AttributedString locationMessage(const std::string& message, const std::string& boldPart,
                                     ui::CGFloat size) {
  ui::TextAttributes regular;
  regular.font = ui::Font::systemFont(size);
  ui::AttributedString text(message, regular);
  // An empty bold part is treated as not found, so nothing turns bold.
  const auto range =
      boldPart.empty() ? ui::Range16{ui::Range16::notFound, 0} : text.rangeOf(boldPart);
  // With the guarantor message and the bold part "Which state are you currently in?", the range is
  // location 0, length 33, so the opening question is bold and the rest stays regular.
  if (range.location != ui::Range16::notFound) {
    ui::TextAttributes bold;
    bold.font = ui::Font::boldSystemFont(size);
    text.addAttributes(bold, range);
  }
  return text;
}

}  // namespace state_selection_detail

StateSelectionView::StateSelectionView(Tag, std::shared_ptr<core::AnalyticsSender> analytics)
    : View(ui::Rect{}), analytics_(std::move(analytics)) {}

std::shared_ptr<StateSelectionView> StateSelectionView::make(
    std::shared_ptr<core::AnalyticsSender> analytics) {
  auto card = std::make_shared<StateSelectionView>(Tag{}, std::move(analytics));
  // Set-up gives the picker a weak pointer to this card, so it runs only after make_shared owns
  // it.
  card->setupView();
  return card;
}

void StateSelectionView::setupView() {
  styleOnboardingCard(*this);
  styleVerticalStack(*titleStackView_, kStackSpacing);
  for (const auto& label : {titleLabel_, descriptionLabel_}) {
    styleOnboardingLabel(*label);
    label->setContentCompressionResistancePriority(ui::LayoutPriority::required(),
                                                   ui::LayoutAxis::vertical);
  }
  titleLabel_->setFont(onboardingTitleFont());
  titleLabel_->setText(texts::localized(texts::LocationSelectionStrings::dependentLocationTitle,
                                        "Ready for a visit?"));
  // A plain default that configure and trait changes replace.
  descriptionLabel_->setAttributedText(
      ui::AttributedString(state_selection_detail::guarantorMessage()));

  styleOuterStack(*stackView_, kStackSpacing);
  statePicker_->setDelegate(std::weak_ptr<StatePickerStackViewDelegate>(
      std::static_pointer_cast<StateSelectionView>(sharedView())));
  // Placing the container and arranging the stacks must happen once; later calls from trait
  // changes stop here.
  if (placed_) return;
  placed_ = true;
  placeOnboardingStack(*this, containerView_, stackView_);
  titleStackView_->addArrangedSubview(titleLabel_);
  titleStackView_->addArrangedSubview(descriptionLabel_);
  stackView_->addArrangedSubview(titleStackView_);
  stackView_->setCustomSpacing(kSpacingAfterTitles, *titleStackView_);
  stackView_->addArrangedSubview(statePicker_);
}

// The title as given; the message in the small body size with its question in bold.
void StateSelectionView::showTexts(const std::string& title, const std::string& message) {
  titleLabel_->setText(title);
  // Both weights share one size: a small body size of 15 gives 15 × 0.87 = 13.05 points.
  descriptionLabel_->setAttributedText(state_selection_detail::locationMessage(
      message, state_selection_detail::boldQuestion(), smallBodySize() * kMessageFactor));
}

void StateSelectionView::configure(const std::shared_ptr<const model::Patient>& patient,
                                   std::optional<std::int64_t> planId,
                                   std::optional<std::string> streamId) {
  const auto user = signedInPatient();
  // Without either, the call returns before touching any state, so an earlier configuration stays
  // on screen.
  if (!user || !platform::ResourceBundle::sdk()) return;
  planId_ = planId;
  streamId_ = std::move(streamId);
  isDependent_ = isDependentStream(*user, patient);
  configuredTexts_.emplace(onboardingTitle(*user, isDependent_),
                           isDependent_ ? state_selection_detail::dependentMessage()
                                        : state_selection_detail::guarantorMessage());
  showTexts(configuredTexts_->first, configuredTexts_->second);
  // The picker ignores this once a state is chosen, so a later configure does not override the
  // patient's pick.
  statePicker_->preselect(user->currentLocation);
  if (!shouldSendOnLoadSegmentEvent_) return;
  auto payload =
      onboardingPayload("product_patient_onboarding_page", isDependent_, planId_, streamId_);
  payload.metadata->pageName = "confirm_location";
  send(std::move(payload));
  // Cleared only after sending, so the page view is reported for the first configure that gets
  // past the early return and never again.
  shouldSendOnLoadSegmentEvent_ = false;
}

// Reported even when no panel listens any more.
void StateSelectionView::statePickerDidSubmit(const std::string& stateCode,
                                              std::function<void()> done) {
  auto payload = onboardingPayload("product_patient_onboarding_next_screen_click", isDependent_,
                                   planId_, streamId_);
  payload.metadata->clickType = "submit_location";
  send(std::move(payload));
  if (const auto d = delegate()) return d->stateSelectionDidSubmit(stateCode, std::move(done));
  // With no panel listening, `done` is called here so the picker's caller is not left waiting.
  if (done) done();
}

void StateSelectionView::send(core::SegmentPayload payload) const {
  // Passed as a raw pointer, possibly null; the card keeps ownership.
  sendOnboardingEvent(payload, analytics_.get());
}

// The set-up puts its own texts back; the configured ones return in the new fonts.
void StateSelectionView::traitCollectionDidChange(
    const std::optional<ui::TraitCollection>& previous) {
  View::traitCollectionDidChange(previous);
  setupView();
  // Before any configure this stays on the set-up's guarantor wording.
  if (configuredTexts_) showTexts(configuredTexts_->first, configuredTexts_->second);
}

}  // namespace halvoran::conversation
