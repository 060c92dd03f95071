/*
 * Drives the panel that replaces the message input before and during a wait. configure(stream)
 * shows one onboarding card, while configure(stream, queueStatus) hides both cards and shows the
 * headline, the body and a button styled by lookOf. The button runs no action of its own: the bind
 * functions store one in buttonClosure_, and buttonAction runs it. The exit flow goes through
 * confirmExitQueue and the helpers below, which hold the panel only weakly. A panel removed while
 * an alert or a cancel is pending skips its own updates, while the visit is still cancelled.
 */
#include "conversation/panels/StreamQueueStatusView.h"

#include <utility>

#include "conversation/onboarding/LocationSelectionSave.h"
#include "conversation/onboarding/OnboardingCard.h"
#include "conversation/panels/PanelText.h"
#include "conversation/subscriber/SubscriberIDCaptureViewController.h"
#include "conversation/views/SmallBodySize.h"
#include "core/effects/EncounterEffects.h"
#include "core/effects/EventStreamEffects.h"
#include "model/Patient.h"
#include "platform/texts/ConversationTexts.h"
#include "platform/texts/SharedTexts.h"
#include "platform/ui/app/Accessibility.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/controller/ViewController.h"
#include "platform/ui/view/Responder.h"
#include "platform/ui/view/Window.h"
#include "uikit/alerts/AlertBuilder.h"
#include "uikit/controllers/StyledNavigation.h"
#include "uikit/controllers/ViewControllerUtilities.h"
#include "uikit/helpers/InstalledEffectPorts.h"
#include "uikit/theme/Styles.h"
#include "uikit/theme/ThemeConfiguration.h"

namespace halvoran::conversation {
namespace queue_status_detail {

using Status = model::QueueStatus::Status;
using uikit::Styles;

// How the panel looks for one status.
struct StatusLook {
  Styles::Color background;
  bool bodyShown;
  bool buttonShown;
};

StatusLook lookOf(Status status) {
  switch (status) {
    case Status::assigned:
      return {Styles::Color::assigned, true, false};
    case Status::offHours:
      return {Styles::Color::offHours, true, false};
    case Status::preAssigned:
      return {Styles::Color::preAssigned, true, false};
    case Status::unassigned:
      return {Styles::Color::unassigned, true, true};
    case Status::subscriberVerify:
      return {Styles::Color::error, false, true};
  }
  // Reached only for a status value that no case names; it shows the body on the plain background
  // with no button.
  return {Styles::Color::background, true, false};
}

std::string exitQueueTitle() {
  // Used by setup and by both branches of bindExitQueue, so the exit title is the same in each.
  return texts::localized(texts::EventStreamStrings::exitQueueTitle, "EXIT QUEUE");
}

// Builds the click event sent when the verify button is pressed. patientType is "dependent" or
// "patient" by isDependent, and streamId passes through even when it holds none.
core::SegmentPayload verifyInsurancePayload(bool isDependent, std::optional<std::string> streamId) {
  core::SegmentPayload::Metadata metadata;
  metadata.clickType = "verify_insurance";
  metadata.patientType = isDependent ? "dependent" : "patient";
  metadata.streamId = std::move(streamId);
  return {"product_patient_instream_click", std::move(metadata)};
}

// Cancels the visit and then, whatever came back, fetches the open stream again, starting on the
// main queue; it does not need the panel.
void cancelAndRefresh(const std::string& encounterUuid) {
  uikit::runOnMain([encounterUuid] {
    // Kept as a pointer and copied into each callback, so the cancel and the later fetch use the
    // same container.
    const auto* container = &uikit::ThemeConfiguration::container();
    core::cancelEncounterEffect(*container, encounterUuid, [container] {
      uikit::runOnMain(
          [container] { core::fetchActiveStream(*container, uikit::installedEffectPorts()); });
    });
  });
}

void endSession(const std::weak_ptr<StreamQueueStatusView>& panel,
                const std::string& encounterUuid) {
  // The spinner and the location reset happen only while the panel is alive; the cancel runs
  // either way, since it needs just the uuid.
  if (const auto view = panel.lock()) {
    view->button()->setLoading(true);
    if (const auto screen = view->delegate()) screen->setCurrentLocationSet(false);
  }
  cancelAndRefresh(encounterUuid);
}

void closeKeyboard(const std::weak_ptr<StreamQueueStatusView>& panel) {
  const auto view = panel.lock();
  const auto screen = view ? view->delegate() : nullptr;
  const auto controller = screen ? screen->presentingController() : nullptr;
  // Forces editing to end on the presenting controller's whole view, which confirmExitQueue does
  // before building the alert; nothing happens if the panel, its delegate or the controller is
  // gone.
  if (controller) ui::endEditing(*controller->view(), true);
}

}  // namespace queue_status_detail

// The cards are built from analytics_, which works because it is declared before both card members
// and members initialise in declaration order.
StreamQueueStatusView::StreamQueueStatusView(Tag, std::shared_ptr<core::AnalyticsSender> analytics)
    : View(ui::Rect{}),
      analytics_(std::move(analytics)),
      preEncounterCard_(PreEncounterActionMessageView::make(analytics_)),
      stateSelectionCard_(StateSelectionView::make(analytics_)) {}

std::shared_ptr<StreamQueueStatusView> StreamQueueStatusView::make(
    std::shared_ptr<core::AnalyticsSender> analytics) {
  auto panel = std::make_shared<StreamQueueStatusView>(Tag{}, std::move(analytics));
  // Setup runs after the shared_ptr exists because it hands weakSelf() to the cards and to the
  // button.
  panel->setupView();
  return panel;
}

std::weak_ptr<StreamQueueStatusView> StreamQueueStatusView::weakSelf() {
  // Used for the card delegates, the button target and every bound action, so none of them keeps
  // the panel alive.
  return std::static_pointer_cast<StreamQueueStatusView>(sharedView());
}

void StreamQueueStatusView::setupView() {
  setBackgroundColor(uikit::Styles::color(uikit::Styles::Color::background));
  setContentHuggingPriority(ui::LayoutPriority::required(), ui::LayoutAxis::vertical);
  scrollView_->setScrollEnabled(true);
  scrollView_->setUserInteractionEnabled(true);
  for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{
           scrollView_, stackViewContainer_, stackView_}) {
    view->setTranslatesAutoresizingMaskIntoConstraints(false);
  }
  addSubview(scrollView_);
  scrollView_->addSubview(stackViewContainer_);
  stackViewContainer_->addSubview(stackView_);
  // The container's top follows the scroll view, but its bottom is tied 10 above the panel's own
  // bottom, and the stack sits 14 inside the container on every side.
  ui::LayoutConstraint::activate({
      scrollView_->topAnchor().constraintEqualTo(topAnchor()),
      scrollView_->bottomAnchor().constraintEqualTo(bottomAnchor()),
      scrollView_->leadingAnchor().constraintEqualTo(leadingAnchor()),
      scrollView_->trailingAnchor().constraintEqualTo(trailingAnchor()),
      stackViewContainer_->topAnchor().constraintEqualTo(scrollView_->topAnchor()),
      stackViewContainer_->leftAnchor().constraintEqualTo(scrollView_->leftAnchor()),
      stackViewContainer_->rightAnchor().constraintEqualTo(scrollView_->rightAnchor()),
      stackViewContainer_->widthAnchor().constraintEqualTo(scrollView_->widthAnchor()),
      stackViewContainer_->bottomAnchor().constraintEqualTo(bottomAnchor(), -kContainerBottomGap),
      stackView_->topAnchor().constraintEqualTo(stackViewContainer_->topAnchor(), kInset),
      stackView_->bottomAnchor().constraintEqualTo(stackViewContainer_->bottomAnchor(), -kInset),
      stackView_->leadingAnchor().constraintEqualTo(stackViewContainer_->leadingAnchor(), kInset),
      stackView_->trailingAnchor().constraintEqualTo(stackViewContainer_->trailingAnchor(),
                                                     -kInset),
  });
  stackView_->setAxis(ui::LayoutAxis::vertical);
  stackView_->setSpacing(kSpacing);
  stackView_->setDistribution(ui::StackDistribution::fill);
  // On a pad the stack's views are centred; elsewhere they fill the width inside the 14 inset.
  stackView_->setAlignment(traitCollection().userInterfaceIdiom == ui::UserInterfaceIdiom::pad
                               ? ui::StackAlignment::center
                               : ui::StackAlignment::fill);
  stackView_->setContentCompressionResistancePriority(ui::LayoutPriority::required(),
                                                      ui::LayoutAxis::vertical);
  // This order fixes the stack: the two cards, then the headline and the body, then the button
  // container. Later code only hides and shows these views.
  setupCards();
  setupTexts();
  setupButton();
}

void StreamQueueStatusView::setupCards() {
  // Both cards start hidden, and each configure decides which one shows.
  preEncounterCard_->setHidden(true);
  // Each card gets the panel as its delegate, through a weak pointer to the matching interface.
  preEncounterCard_->setDelegate(
      std::weak_ptr<PreEncounterActionMessageViewDelegate>(weakSelf().lock()));
  preEncounterCard_->setContentCompressionResistancePriority(ui::LayoutPriority::required(),
                                                             ui::LayoutAxis::horizontal);
  preEncounterCard_->setContentHuggingPriority(ui::LayoutPriority::required(),
                                               ui::LayoutAxis::vertical);
  stateSelectionCard_->setHidden(true);
  stateSelectionCard_->setDelegate(std::weak_ptr<StateSelectionViewDelegate>(weakSelf().lock()));
  for (const auto axis : {ui::LayoutAxis::horizontal, ui::LayoutAxis::vertical}) {
    stateSelectionCard_->setContentCompressionResistancePriority(ui::LayoutPriority::required(),
                                                                 axis);
  }
  stackView_->addArrangedSubview(preEncounterCard_);
  stackView_->addArrangedSubview(stateSelectionCard_);
}

void StreamQueueStatusView::setupTexts() {
  headline_->setText(std::string());
  headline_->setTextColor(ui::Color::white());
  headline_->setTextAlignment(ui::TextAlignment::center);
  headline_->setNumberOfLines(0);
  headline_->setContentHuggingPriority(ui::LayoutPriority::required(), ui::LayoutAxis::vertical);

  stylePanelText(*body_);
  body_->setContentHuggingPriority(ui::LayoutPriority::required(), ui::LayoutAxis::vertical);
  setFonts();
  stackView_->addArrangedSubview(headline_);
  stackView_->addArrangedSubview(body_);
}

void StreamQueueStatusView::setupButton() {
  button_->setConfig(uikit::FancyButton::Config::normal);
  button_->setBackground(*ui::Color::fromHex(kButtonColor));
  button_->setTitle(queue_status_detail::exitQueueTitle());
  button_->addTarget(weakSelf(), &StreamQueueStatusView::buttonAction, ui::touchUpInside);
  button_->setTranslatesAutoresizingMaskIntoConstraints(false);
  buttonContainer_->addSubview(button_);
  // The button is centred, at least 175 wide and never wider than its container; its top and
  // bottom give the container its height.
  ui::LayoutConstraint::activate({
      button_->centerXAnchor().constraintEqualTo(buttonContainer_->centerXAnchor()),
      button_->topAnchor().constraintEqualTo(buttonContainer_->topAnchor()),
      button_->bottomAnchor().constraintEqualTo(buttonContainer_->bottomAnchor()),
      button_->leadingAnchor().constraintGreaterThanOrEqualTo(buttonContainer_->leadingAnchor()),
      button_->trailingAnchor().constraintLessThanOrEqualTo(buttonContainer_->trailingAnchor()),
      button_->widthAnchor().constraintGreaterThanOrEqualToConstant(kButtonMinimumWidth),
  });
  stackView_->addArrangedSubview(buttonContainer_);
}

void StreamQueueStatusView::setFonts() {
  // At a small body size of 14 the headline is 21 and the body 18.2; each queue-status configure
  // calls this again, so a changed size is picked up.
  headline_->setFont(ui::Font::boldSystemFont(smallBodySize() * kHeadlineFactor));
  body_->setFont(panelTextFont());
}

void StreamQueueStatusView::computeDependent(const model::MembershipStream& stream) {
  const auto user = signedInPatient();
  // Holds a value after any configure: false with no signed-in patient, else what
  // isDependentStream says for the user and the stream's patient.
  isDependent_ = user && isDependentStream(*user, stream.patient);
}

void StreamQueueStatusView::configure(const model::MembershipStream& stream) {
  computeDependent(stream);
  streamId_ = stream.id;
  setBackgroundColor(uikit::Styles::color(uikit::Styles::Color::background));
  // The queue-status views are hidden first, so the card shows alone, and any status colour gives
  // way to the plain background.
  headline_->setHidden(true);
  body_->setHidden(true);
  buttonContainer_->setHidden(true);
  // A spinner left from an exit would otherwise come back with the next queue status.
  resetButton();
  if (const auto& name = stream.plan.preEncounterActionMessageName) {
    preEncounterCard_->setHidden(false);
    preEncounterCard_->configure(stream.patient, stream.plan.id, streamId_, *name);
  } else {
    stateSelectionCard_->setHidden(false);
    stateSelectionCard_->configure(stream.patient, stream.plan.id, streamId_);
  }
}

void StreamQueueStatusView::configure(const model::MembershipStream& stream,
                                      const model::QueueStatus& queueStatus) {
  preEncounterCard_->setHidden(true);
  stateSelectionCard_->setHidden(true);
  headline_->setHidden(false);
  computeDependent(stream);
  setFonts();
  resetButton();
  const auto look = queue_status_detail::lookOf(queueStatus.status);
  setBackgroundColor(uikit::Styles::color(look.background));
  body_->setHidden(!look.bodyShown);
  buttonContainer_->setHidden(!look.buttonShown);
  if (queueStatus.status == model::QueueStatus::Status::unassigned) {
    bindExitQueue(stream.activeEncounter);
  } else if (queueStatus.status == model::QueueStatus::Status::subscriberVerify) {
    bindVerifyInsurance();
  }
  // Stored after binding, but the verify closure reads streamId_ only when pressed, so it sees
  // this stream's id.
  streamId_ = stream.id;
  headline_->setText(queueStatus.headline);
  body_->setText(queueStatus.body);
  announce(queueStatus.headline);
}

void StreamQueueStatusView::resetButton() {
  // Clears the spinner that endSession turns on.
  button_->setLoading(false);
}

void StreamQueueStatusView::showButton(const std::string& title, bool enabled) {
  button_->setTitle(title);
  button_->setEnabled(enabled);
}

void StreamQueueStatusView::bindExitQueue(
    const std::shared_ptr<const model::Encounter>& encounter) {
  // Without a waiting visit there is nothing to leave: an action bound for an earlier visit, maybe
  // of another stream, must not run.
  if (!encounter) {
    buttonClosure_ = nullptr;
    // The button stays visible, but disabled, under the exit title.
    return showButton(queue_status_detail::exitQueueTitle(), false);
  }
  // The uuid is copied when the action is bound, so a press cancels the visit that was waiting at
  // this configure.
  buttonClosure_ = [panel = weakSelf(), uuid = encounter->uuid] { confirmExitQueue(panel, uuid); };
  showButton(queue_status_detail::exitQueueTitle(), true);
}

void StreamQueueStatusView::bindVerifyInsurance() {
  buttonClosure_ = [panel = weakSelf()] {
    const auto view = panel.lock();
    if (!view) return;
    // The event needs isDependent_, which every configure sets. The capture is then opened by the
    // screen, and not at all without a delegate.
    if (const auto& dependent = view->isDependent_) {
      sendOnboardingEvent(queue_status_detail::verifyInsurancePayload(*dependent, view->streamId_),
                          view->analytics_.get());
    }
    if (const auto screen = view->delegate()) {
      screen->showSubscriberIDCapture(view->isDependent_.value_or(false));
    }
  };
  showButton(texts::localized(texts::EventStreamStrings::verifyInsuranceTitle, "VERIFY INSURANCE"),
             true);
}

void StreamQueueStatusView::announce(const std::string& headline) {
  // lastAccessibilitySent_ lasts across configures, so a headline that returns after a different
  // one is announced again.
  if (headline.empty() || headline == lastAccessibilitySent_) return;
  lastAccessibilitySent_ = headline;
  ui::Accessibility::post(ui::AccessibilityNotification::layoutChanged, headline_);
}

void StreamQueueStatusView::buttonAction() {
  // A copy: the action may configure the panel again and so rebind the closure.
  if (auto action = buttonClosure_) action();
}

void StreamQueueStatusView::stateSelectionDidSubmit(const std::string& stateCode,
                                                    std::function<void()> done) {
  // Passes the chosen state code, the weak screen delegate and the card's completion on to
  // saveLocationSelection unchanged.
  saveLocationSelection(stateCode, delegate_, std::move(done));
}

void confirmExitQueue(std::weak_ptr<StreamQueueStatusView> panel,
                      const std::string& encounterUuid) {
  // Without a key window or a root controller, the flow stops before the keyboard is touched.
  const auto window = ui::Application::shared().keyWindow();
  const auto root = window ? window->rootViewController() : nullptr;
  if (!root) return;
  // The alert is presented over whatever is on top of the root, so it appears even while another
  // controller is presented.
  const auto origin = uikit::topMostPresented(root);
  queue_status_detail::closeKeyboard(panel);
  const auto builder = uikit::alertBuilder()->init(
      origin, texts::localized(texts::EventStreamStrings::exitQueueAlertTitle, "Exit Queue?"),
      texts::localized(
          texts::EventStreamStrings::exitQueueAlertMessage,
          "By exiting the queue, you will lose your place in line and end your session."),
      ui::AlertControllerStyle::alert);
  const auto& alert = builder->alert();
  // Cancel has no handler of its own.
  alert->addAction(
      builder->actionBuilder(texts::localized(texts::SharedStrings::cancelButtonTitle, "Cancel"),
                             ui::AlertActionStyle::cancel, nullptr));
  // The handler keeps only the weak panel and a copy of the uuid, so the panel may be gone when it
  // runs, and endSession allows for that.
  alert->addAction(builder->actionBuilder(
      texts::localized(texts::EventStreamStrings::endSessionButtonTitle, "End Session"),
      ui::AlertActionStyle::defaultStyle,
      [panel = std::move(panel), encounterUuid](ui::AlertAction&) {
        queue_status_detail::endSession(panel, encounterUuid);
      }));
  builder->present();
}

void showSubscriberIDCapture(ui::ViewController& presenter, bool isDependent,
                             std::shared_ptr<core::AnalyticsSender> analytics) {
  const auto user = signedInPatient();
  // Stops when there is no signed-in patient, no payor plan, or a null first plan; only the first
  // plan is ever used.
  if (!user || user->payorPlans.empty() || !user->payorPlans.front()) return;
  auto capture = SubscriberIDCaptureViewController::make(*user->payorPlans.front(), isDependent,
                                                         std::move(analytics));
  const auto wrapper = uikit::styled(capture);
  const bool pad = presenter.traitCollection().userInterfaceIdiom == ui::UserInterfaceIdiom::pad;
  wrapper->setModalPresentationStyle(pad ? ui::ModalPresentationStyle::formSheet
                                         : ui::ModalPresentationStyle::fullScreen);
  presenter.present(wrapper, uikit::transitionsAnimate());
}

}  // namespace halvoran::conversation
