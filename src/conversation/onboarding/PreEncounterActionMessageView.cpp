/*
 * A card that greets the patient and offers a button to answer the pre-encounter questions. `make`
 * constructs the card and then lays it out through `setupView`, using the shared onboarding
 * helpers. `configure` stores the action message's name, the plan, the stream and whether the
 * stream is a dependent's, and fills in the texts. `openActionMessage` finds the open stream's id
 * through the panel and screen delegates, then starts the assessment load. The load shows the HUD,
 * fetches the form, hops to the main queue and presents the form only if the screen is still
 * there. The analytics event is sent right after the load starts.
 */
#include "conversation/onboarding/PreEncounterActionMessageView.h"

#include <boost/json.hpp>
#include <utility>

#include "conversation/onboarding/OnboardingCard.h"
#include "conversation/views/SmallBodySize.h"
#include "core/effects/EffectSupport.h"
#include "core/effects/RecordsEffects.h"
#include "core/state/MainStore.h"
#include "forms/assessment/AssessmentsViewController.h"
#include "model/ActionMessages.h"
#include "platform/foundation/ResourceBundle.h"
#include "platform/texts/ConversationTexts.h"
#include "uikit/controllers/StyledNavigation.h"
#include "uikit/controllers/ViewControllerUtilities.h"
#include "uikit/helpers/InstalledEffectPorts.h"
#include "uikit/theme/ThemeConfiguration.h"

namespace halvoran::conversation {
namespace pre_encounter_detail {

void presentAssessment(model::ActionMessages form, ui::ViewController& presenter) {
  auto wrapper = uikit::styled(forms::AssessmentsViewController::make(std::move(form), false));
  // On iPad the assessment opens as a form sheet; everywhere else it covers the full screen.
  const bool pad = presenter.traitCollection().userInterfaceIdiom == ui::UserInterfaceIdiom::pad;
  wrapper->setModalPresentationStyle(pad ? ui::ModalPresentationStyle::formSheet
                                         : ui::ModalPresentationStyle::fullScreen);
  presenter.present(wrapper, uikit::transitionsAnimate());
}

}  // namespace pre_encounter_detail

void presentPreEncounterAssessment(const std::string& name, net::Parameters params,
                                   std::weak_ptr<ui::ViewController> presenter) {
  const auto ports = uikit::installedEffectPorts();
  // The HUD is shown before the fetch and dismissed in the callback whatever the outcome, as long
  // as the HUD port exists.
  if (ports.hud) ports.hud->showThemed(true);
  core::fetchActionMessage(uikit::ThemeConfiguration::container(), ports, name, std::move(params),
                           [hud = ports.hud, presenter = std::move(presenter)](
                               std::optional<model::ActionMessages> form) {
                             // The fetch may answer on any thread, and both the HUD and the
                             // presentation need the main queue.
                             uikit::runOnMain([hud, presenter, form = std::move(form)] {
                               if (hud) hud->dismissThemed();
                               const auto screen = presenter.lock();
                               // A failed fetch (no form) or a screen closed during the load just
                               // ends with the HUD dismissed.
                               if (form && screen)
                                 pre_encounter_detail::presentAssessment(*form, *screen);
                             });
                           });
}

PreEncounterActionMessageView::PreEncounterActionMessageView(
    Tag, std::shared_ptr<core::AnalyticsSender> analytics)
    : View(ui::Rect{}), analytics_(std::move(analytics)) {}

std::shared_ptr<PreEncounterActionMessageView> PreEncounterActionMessageView::make(
    std::shared_ptr<core::AnalyticsSender> analytics) {
  auto card = std::make_shared<PreEncounterActionMessageView>(Tag{}, std::move(analytics));
  // `setupView` runs only once the card is held by a shared pointer, because it hands the button a
  // weak pointer to the card obtained through `sharedView()`.
  card->setupView();
  return card;
}

void PreEncounterActionMessageView::setupView() {
  styleOnboardingCard(*this);
  styleOuterStack(*stackView_, kStackSpacing);
  placeOnboardingStack(*this, containerView_, stackView_);

  styleOnboardingLabel(*titleLabel_);
  // When height is short, the description gives way before the title: it has high resistance to
  // squeezing, while the title's is required.
  titleLabel_->setContentCompressionResistancePriority(ui::LayoutPriority::required(),
                                                       ui::LayoutAxis::vertical);
  styleOnboardingLabel(*descriptionLabel_);
  descriptionLabel_->setContentCompressionResistancePriority(ui::LayoutPriority::defaultHigh(),
                                                             ui::LayoutAxis::vertical);
  setFonts();
  stackView_->addArrangedSubview(titleLabel_);
  stackView_->addArrangedSubview(descriptionLabel_);
  // Custom gaps after the description and after the button row replace the stack's uniform spacing
  // at those two places.
  stackView_->setCustomSpacing(kSpacingAfterDescription, *descriptionLabel_);

  button_->setTitle(texts::localized(texts::LocationSelectionStrings::preEncounterActionButtonTitle,
                                     "ANSWER QUESTIONS"));
  button_->updateTitle();
  button_->addTarget(
      std::weak_ptr(std::static_pointer_cast<PreEncounterActionMessageView>(sharedView())),
      &PreEncounterActionMessageView::buttonTapped, ui::ControlEvent::touchUpInside);
  placeOnboardingButton(*buttonContainer_, button_);
  buttonContainer_->setContentCompressionResistancePriority(ui::LayoutPriority::required(),
                                                            ui::LayoutAxis::vertical);
  stackView_->addArrangedSubview(buttonContainer_);
  stackView_->setCustomSpacing(kSpacingAfterButton, *buttonContainer_);
}

void PreEncounterActionMessageView::setFonts() {
  titleLabel_->setFont(onboardingTitleFont());
  descriptionLabel_->setFont(ui::Font::systemFont(smallBodySize()));
}

void PreEncounterActionMessageView::configure(const std::shared_ptr<const model::Patient>& patient,
                                              std::optional<std::int64_t> planId,
                                              std::optional<std::string> streamId,
                                              std::string actionMessageName) {
  const auto user = signedInPatient();
  // With no signed-in patient or no SDK resource bundle, nothing changes: the card keeps its
  // earlier values and texts.
  if (!user || !platform::ResourceBundle::sdk()) return;
  actionMessageName_ = std::move(actionMessageName);
  planId_ = planId;
  streamId_ = std::move(streamId);
  // Worked out once here and kept, so the title and any later use agree on whether the stream is a
  // dependent's.
  isDependent_ = isDependentStream(*user, patient);
  titleLabel_->setText(onboardingTitle(*user, isDependent_));
  descriptionLabel_->setText(texts::localized(
      texts::LocationSelectionStrings::preEncounterActionMessageDescription,
      "We can help you with a multitude of health needs. So we can help you best, please tell us "
      "how we can help you and where you are currently located."));
}

void PreEncounterActionMessageView::openActionMessage() {
  // Each link can be missing: the panel, the conversation screen, or its stream id. If any is
  // missing, nothing is presented and nothing is reported.
  const auto panel = delegate();
  const auto screen = panel ? panel->streamInfoDelegate() : nullptr;
  const auto modelId = screen ? screen->streamId() : std::nullopt;
  if (!modelId) return;
  // The open stream's id goes to the server as "model_id".
  auto params =
      std::make_shared<const boost::json::object>(boost::json::object{{"model_id", *modelId}});
  presentPreEncounterAssessment(actionMessageName_, std::move(params),
                                screen->presentingController());
  // Reported whatever the load brings.
  const auto& store = uikit::ThemeConfiguration::container().resolve(core::DI::Name::mainStore);
  // Without a store, the event carries an empty stream id.
  const auto activeStream = store ? core::activeStreamId(*store) : std::string();
  sendOnboardingEvent(preEncounterActionMessagePayload(actionMessageName_, activeStream),
                      analytics_.get());
}

void PreEncounterActionMessageView::traitCollectionDidChange(
    const std::optional<ui::TraitCollection>& previous) {
  // The base class is called first, then the fonts are rebuilt, so a change in text size takes
  // effect without configuring the card again.
  View::traitCollectionDidChange(previous);
  setFonts();
}

}  // namespace halvoran::conversation
