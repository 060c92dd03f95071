/*
 * Hosts one screen of a server-sent form: the page is built lazily by the form page builder, the
 * navigation bar gets Cancel and, past the first screen, a back arrow, and screen buttons are
 * routed by their action text. Next pushes a new screen sharing the same model, so answers carry
 * across screens. A consent decision is built from the model, sent under the HUD with a request
 * guard allowing one at a time, and on success the profile is reloaded before the form is
 * dismissed and the opener's callback runs. Analytics events are keyed by the screen's 1-based
 * position, found by matching screen bodies.
 */
#include "forms/instream/ActionMessageFormScreenVC.h"

#include <algorithm>
#include <boost/json.hpp>
#include <utility>

#include "core/analytics/AnalyticsEvents.h"
#include "core/analytics/AnalyticsSender.h"
#include "core/analytics/ServiceAnalyticsSender.h"
#include "core/di/DI.h"
#include "core/effects/EffectPorts.h"
#include "core/effects/ProfileEffects.h"
#include "core/effects/RecordsEffects.h"
#include "core/state/MainStore.h"
#include "forms/pharmacy/PharmacySelectSearchViewController.h"
#include "forms/signature/PresentSignatureScreen.h"
#include "net/EmptyApiResponse.h"
#include "platform/dispatch/Runtime.h"
#include "platform/texts/SharedTexts.h"
#include "platform/ui/control/BarButtonItem.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/navigation/NavigationItem.h"
#include "uikit/controllers/ViewControllerUtilities.h"
#include "uikit/helpers/InstalledEffectPorts.h"
#include "uikit/helpers/InstalledHud.h"
#include "uikit/theme/ThemeConfiguration.h"

namespace halvoran::forms {

namespace action_message_form_screen_detail {

// Wraps a field name in the root key's brackets; "email" becomes "hie_consent_decision[email]",
// the flat form used by the opt-in body.
std::string decisionKey(const std::string& name) {
  return std::string(HIEConsentDecision::kRoot) + "[" + name + "]";
}

// After what the main queue holds now, so after a HUD an opener asked for on the main queue.
void dismissHudLater() {
  platform::Runtime::shared()->mainQueue()->async([] {
    // The HUD is looked up when the block runs, not when it is queued, so a HUD installed by the
    // opener in the meantime is the one dismissed; with none installed nothing happens.
    if (const auto hud = uikit::installedHud()) hud->dismissThemed();
  });
}

}  // namespace action_message_form_screen_detail

// ---- the decision

HIEConsentDecision HIEConsentDecision::optOut() {
  boost::json::object attrs;
  // Unlike opt-in, this nests an object under the bare root key instead of using bracketed keys,
  // and it reads nothing from the model.
  attrs[kRoot] = boost::json::object{{"decision", "opt_out"}};
  return {std::make_shared<const boost::json::object>(std::move(attrs)), {}};
}

HIEConsentDecision HIEConsentDecision::optIn(const ActionMessageFormModel& model) {
  using action_message_form_screen_detail::decisionKey;
  boost::json::object attrs;
  // Answers that are neither a single text nor a list of texts add no key.
  for (const auto& [name, answer] : model.formResults()) {
    if (const auto* text = answer.text()) {
      attrs[decisionKey(name)] = *text;
    } else if (const auto* texts = answer.texts()) {
      attrs[decisionKey(name)] = boost::json::array(texts->begin(), texts->end());
    }
  }
  // Written after the loop, so it replaces any answer that was itself named "decision".
  attrs[decisionKey("decision")] = "opt_in";
  std::map<std::string, platform::Bitmap> images;
  for (const auto& [name, image] : model.signatures()) {
    // Signatures without pixels are left out of the images.
    if (const auto& pixels = image.pixels()) images.emplace(decisionKey(name), *pixels);
  }
  return {std::make_shared<const boost::json::object>(std::move(attrs)), std::move(images)};
}

bool sameScreenBody(const model::ActionMessages::Form::Screen& a,
                    const model::ActionMessages::Form::Screen& b) {
  return a.body == b.body;
}

// ---- the screen

std::optional<ActionMessageFormScreenVC::ButtonAction> ActionMessageFormScreenVC::buttonAction(
    const std::string& action) {
  // A linear scan over five fixed entries; the comparison is exact and case-sensitive, so "Next"
  // yields no action.
  static const std::pair<const char*, ButtonAction> kActions[] = {
      {"next", ButtonAction::next},
      {"back", ButtonAction::back},
      {"close", ButtonAction::close},
      {"hie_consent_opt_out", ButtonAction::hieConsentOptOut},
      {"hie_consent_opt_in", ButtonAction::hieConsentOptIn},
  };
  for (const auto& [text, known] : kActions) {
    if (action == text) return known;
  }
  return std::nullopt;
}

ActionMessageFormScreenVC::ActionMessageFormScreenVC(std::shared_ptr<const Screen> formScreen,
                                                     std::shared_ptr<ActionMessageFormModel> model)
    : formScreen_(std::move(formScreen)), model_(std::move(model)) {}

std::shared_ptr<ActionMessageFormScreenVC> ActionMessageFormScreenVC::self() {
  // Relies on shared_from_this, so it is usable only once a shared pointer owns the screen, never
  // from the constructor.
  return std::static_pointer_cast<ActionMessageFormScreenVC>(shared_from_this());
}

FormPageBuilder& ActionMessageFormScreenVC::page() {
  // Built on first use rather than in the constructor, because the builder, its delegates and its
  // button target all need the screen's shared pointer.
  if (!page_) {
    const auto screen = self();
    page_ = FormPageBuilder::make(screen, FormPageBuilder::Page::of(formScreen_, model_),
                                  FormPagePolicy::reference());
    // The delegates are copied out, changed and set back, so the builder's other answer delegates
    // stay as they were.
    auto delegates = page_->answerDelegates();
    delegates.signature = screen;
    delegates.pharmacy = screen;
    page_->setDelegates(std::move(delegates));
    page_->setButtonTarget(screen);
    // The guard comes from the page and exists only after this first build; sending a decision
    // calls page() first for that reason.
    decisionGuard_.emplace(page_->makeRequestGuard());
  }
  return *page_;
}

// ---- life cycle

void ActionMessageFormScreenVC::viewDidLoad() {
  ViewController::viewDidLoad();
  auto& built = page();
  // The page is loaded before the buttons are added and the button states are refreshed, so the
  // states reflect the loaded fields.
  built.loadPage();
  setupCancelButton();
  setupBackButton();
  built.updateButtonStates();
}

void ActionMessageFormScreenVC::viewWillAppear(bool animated) {
  ViewController::viewWillAppear(animated);
  // The back arrow follows the store only while the screen is visible; the subscriptions are
  // cancelled again in viewDidDisappear. It is null on the first screen.
  if (backButton_) backButton_->observeStore();
  page().keyboardObserver().startObserving();
}

void ActionMessageFormScreenVC::viewDidDisappear(bool animated) {
  ViewController::viewDidDisappear(animated);
  if (backButton_) backButton_->cancellables().cancelAll();
  page().keyboardObserver().stopObserving();
}

void ActionMessageFormScreenVC::traitCollectionDidChange(
    const std::optional<ui::TraitCollection>& previous) {
  ViewController::traitCollectionDidChange(previous);
  page().traitCollectionDidChange();
}

// ---- navigation bar

void ActionMessageFormScreenVC::setupCancelButton() {
  auto cancel = std::make_shared<ui::BarButtonItem>(
      texts::localized(texts::SharedStrings::cancelButtonTitle, "Cancel"),
      ui::BarButtonItemStyle::plain);
  // A weak pointer, so the bar button does not keep the screen alive.
  cancel->setAction(std::weak_ptr(self()), &ActionMessageFormScreenVC::cancelButtonTapped);
  navigationItem()->setRightBarButtonItem(std::move(cancel));
}

void ActionMessageFormScreenVC::cancelButtonTapped() {
  if (!screenNumber()) return;
  sendEvent("close");
  uikit::hlv_dissmissVC(*this);
}

void ActionMessageFormScreenVC::setupBackButton() {
  const auto& form = model_->actionMessages().form;
  // The first screen is recognised by screen id, whereas screenNumber matches by body. With
  // screens A then B, A gets no arrow and B does.
  if (form && !form->screens.empty() && form->screens.front()->screenId == formScreen_->screenId) {
    return;
  }
  backButton_ = uikit::addBackArrow(self());
}

// ---- screen buttons

void ActionMessageFormScreenVC::actionButtonTapped(ui::Control& sender) {
  // Buttons the page does not allow to act, and action texts not in the table, are ignored without
  // any feedback.
  const auto entry = page().buttonAllowedToAct(sender);
  if (!entry) return;
  const auto action = buttonAction(entry->action);
  if (!action) return;
  // Null when the tapped view is not a FancyButton; it is passed on as is to the decision senders.
  const auto button =
      std::dynamic_pointer_cast<uikit::FancyButton>(static_cast<ui::View&>(sender).sharedView());
  switch (*action) {
    case ButtonAction::next:
      // Only next and close are tracked, and trackButtonTap reports them only for the consent
      // form; back sends no event.
      trackButtonTap("next");
      showNextScreen();
      break;
    case ButtonAction::back:
      showPreviousScreen();
      break;
    case ButtonAction::close:
      trackButtonTap("close");
      uikit::hlv_dissmissVC(*this);
      break;
    case ButtonAction::hieConsentOptOut:
      optOutOfHIEConsent(button);
      break;
    case ButtonAction::hieConsentOptIn:
      optInToHIEConsent(button);
      break;
  }
}

void ActionMessageFormScreenVC::showNextScreen() {
  // The pushed screen shares model_, so its answers and those of earlier screens live in one
  // model. On the last screen, or outside a navigation controller, nothing happens.
  const auto next = model_->nextScreen(*formScreen_);
  const auto navigation = navigationController();
  if (!next || !navigation) return;
  navigation->pushViewController(std::make_shared<ActionMessageFormScreenVC>(next, model_),
                                 uikit::transitionsAnimate());
}

void ActionMessageFormScreenVC::showPreviousScreen() {
  const auto navigation = navigationController();
  // Pops only when the model reports a previous screen, which brings back the screen below this
  // one on the stack.
  if (!model_->previousScreen(*formScreen_) || !navigation) return;
  navigation->popViewController(uikit::transitionsAnimate());
}

// ---- the decision

void ActionMessageFormScreenVC::optOutOfHIEConsent(
    const std::shared_ptr<uikit::FancyButton>& button) {
  sendHIEConsentDecision(HIEConsentDecision::optOut(), button);
}

void ActionMessageFormScreenVC::optInToHIEConsent(
    const std::shared_ptr<uikit::FancyButton>& button) {
  // Checked before the decision is built, so answers and signature images are not copied while a
  // send is running; opt-out relies on the guard's begin alone.
  if (isSendingDecision()) return;
  sendHIEConsentDecision(HIEConsentDecision::optIn(*model_), button);
}

// The request holds the screen until it answers; answers may come off the main queue.
void ActionMessageFormScreenVC::sendHIEConsentDecision(
    HIEConsentDecision decision, const std::shared_ptr<uikit::FancyButton>& button) {
  // Called for its side effect: it creates decisionGuard_ if the view has not loaded yet, so the
  // dereference below is valid.
  page();
  // begin fails while another decision is running, and the tap is then dropped without a HUD.
  if (!decisionGuard_->begin(button)) return;
  if (const auto hud = uikit::installedHud()) hud->showThemed(true);
  const auto screen = self();
  core::submitHIEConsent(uikit::ThemeConfiguration::container(), uikit::installedEffectPorts(),
                         model_->currentPatient(), std::move(decision.attrs),
                         std::move(decision.images),
                         [screen](std::optional<net::EmptyApiResponse> result) {
                           // Any response counts as sent; only an empty optional is a failure.
                           const bool sent = result.has_value();
                           // The answer may arrive off the main queue, so the outcome is handed to
                           // the main queue before touching the screen or the HUD.
                           uikit::runOnMain([screen, sent] {
                             if (sent) {
                               screen->decisionSent();
                             } else {
                               screen->decisionFailed();
                             }
                           });
                         });
}

// The decision's HUD ends with its answer. The profile is reloaded whatever its outcome, then the
// form goes and the opener hears of it. An opener may cover the list reload that a new profile
// brings with a HUD of its own; after a failed reload nothing will come to dismiss it, so it is
// dismissed here once the opener's own main-queue work has run.
void ActionMessageFormScreenVC::decisionSent() {
  // The decision's HUD is dismissed before the profile fetch starts, so the reload runs without
  // it.
  if (const auto hud = uikit::installedHud()) hud->dismissThemed();
  const auto screen = self();
  core::fetchCurrentUser(uikit::ThemeConfiguration::container(), uikit::installedEffectPorts(),
                         [screen](bool reloaded) {
                           uikit::runOnMain([screen, reloaded] {
                             // Dismissal comes first, then the opener's callback, then the guard
                             // ends, so no second decision can start before the form is gone.
                             uikit::hlv_dissmissVC(*screen);
                             if (const auto& callback = screen->model_->succsessCallback()) {
                               callback();
                             }
                             screen->decisionGuard_->end();
                             // Only when the reload failed; after a successful reload, whatever
                             // the new profile brings is left to dismiss the opener's HUD.
                             if (!reloaded) action_message_form_screen_detail::dismissHudLater();
                           });
                         });
}

// The form stays up with its answers, and ending the guard lets the button be tapped again.
void ActionMessageFormScreenVC::decisionFailed() {
  if (const auto hud = uikit::installedHud()) hud->dismissThemed();
  decisionGuard_->end();
}

// ---- analytics

std::optional<int> ActionMessageFormScreenVC::screenNumber() const {
  const auto& form = model_->actionMessages().form;
  if (!form) return std::nullopt;
  const auto& screens = form->screens;
  // Null entries are skipped but still take a position. If the third entry is the first one whose
  // body equals this screen's, the result is 3; when two screens share a body, the earlier one
  // wins.
  const auto found = std::ranges::find_if(screens, [this](const auto& screen) {
    return screen && sameScreenBody(*screen, *formScreen_);
  });
  if (found == screens.end()) return std::nullopt;
  return static_cast<int>(found - screens.begin()) + 1;
}

std::optional<core::SegmentPayload> ActionMessageFormScreenVC::analyticsPayload(
    const std::string& buttonType) const {
  const auto number = screenNumber();
  if (!number) return std::nullopt;
  std::optional<std::int64_t> signedInPatient;
  const auto& container = uikit::ThemeConfiguration::container();
  // Without a main store the signed-in patient stays empty, and the patient type is worked out
  // from that and the model's current patient.
  if (const auto store = container.resolve(core::DI::Name::mainStore)) {
    signedInPatient = core::inStreamClickContext(*store->state()).signedInPatientId;
  }
  core::SegmentPayload payload;
  payload.eventName = kEventName;
  auto& metadata = payload.metadata.emplace();
  // The page name is derived from the 1-based screen number.
  metadata.pageName = core::consentPageName(*number);
  metadata.patientType =
      std::string(core::analyticsPatientType(signedInPatient, model_->currentPatient()));
  metadata.activityType = kConsentFormName;
  metadata.buttonType = buttonType;
  return payload;
}

void ActionMessageFormScreenVC::trackButtonTap(const std::string& clickType) const {
  // Restricted to the consent form by the record's name; sendEvent itself, used by Cancel, has no
  // such check.
  if (model_->actionMessages().name != kConsentFormName) return;
  sendEvent(clickType);
}

void ActionMessageFormScreenVC::sendEvent(const std::string& buttonType) const {
  const auto payload = analyticsPayload(buttonType);
  if (!payload) return;
  // A new service sender is made for each event, from the theme's container.
  core::ServiceAnalyticsSender sender(uikit::ThemeConfiguration::container());
  core::sendSegmentEvent(*payload, sender);
}

// ---- field views

void ActionMessageFormScreenVC::signatureChanged(const std::string& fieldName,
                                                 const std::optional<ui::Image>& image) {
  // Field edits go to the page, which keeps the model and button states in step.
  page().signatureChanged(fieldName, image);
}

void ActionMessageFormScreenVC::openSignatureScreen(
    const std::shared_ptr<ActionMessageSignatureFieldView>& fieldView, const std::string& title,
    const std::optional<ui::Image>& image) {
  // The signature editor is presented over this screen, with the field view that asked for it.
  presentSignatureScreen(*this, fieldView, title, image);
}

void ActionMessageFormScreenVC::pharmacyFieldValueChanged(const std::string& name,
                                                          const std::optional<std::string>& value) {
  page().pharmacyFieldValueChanged(name, value);
}

void ActionMessageFormScreenVC::openPharmacySearch(
    std::shared_ptr<PharmacySelectSearchDelegate> field) {
  // The field is passed on so the search can report the chosen pharmacy back to it.
  presentPharmacySearch(self(), std::move(field), 1);
}

}  // namespace halvoran::forms
