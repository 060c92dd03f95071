/*
 * Builds and runs the subscriber-ID screen. viewDidLoad calls setupViews, which has the three
 * section builders create fresh views and then stacks them in a scroll view; a trait change tears
 * these down and runs setupViews again. Each appearance subscribes to the main store and the
 * keyboard, and each disappearance cancels both. Typing updates subscriberID_ and the verify
 * button. A tap on verify records the ID, switches to the verifying look and starts the benefit
 * check. verifying_ and subscriberID_ are shared by the rebuild, the check's failure callback and
 * the store updates, and they decide which look is shown.
 */
#include "conversation/subscriber/SubscriberIDCaptureViewController.h"

#include <boost/json.hpp>
#include <utility>

#include "core/analytics/SegmentPayload.h"
#include "core/analytics/ServiceAnalyticsSender.h"
#include "core/di/DI.h"
#include "core/effects/RecordsEffects.h"
#include "core/state/MainStore.h"
#include "core/state/app/AppState.h"
#include "core/state/conversation/EventStreamState.h"
#include "core/versions/DoWithVersion.h"
#include "model/Encounter.h"
#include "model/MembershipStream.h"
#include "model/helpers/StringHelpers.h"
#include "platform/dispatch/Runtime.h"
#include "platform/texts/ConversationTexts.h"
#include "platform/texts/SharedTexts.h"
#include "platform/texts/TextFormat.h"
#include "platform/ui/control/BarButtonItem.h"
#include "platform/ui/control/Button.h"
#include "platform/ui/gesture/GestureRecognizer.h"
#include "platform/ui/navigation/NavigationItem.h"
#include "platform/ui/values/Font.h"
#include "uikit/controllers/ViewControllerUtilities.h"
#include "uikit/helpers/InstalledEffectPorts.h"
#include "uikit/helpers/ReadyToSend.h"
#include "uikit/helpers/ViewHelpers.h"
#include "uikit/theme/Styles.h"
#include "uikit/theme/ThemeConfiguration.h"
#include "uikit/viewer/ImageViewController.h"

namespace halvoran::conversation {

namespace subscriber_capture_detail {

// Scale for secondary text: with a 17-point body font the base is 15, so small print is 15 × 0.8 =
// 12 points.
constexpr ui::CGFloat kSmallPrint = 0.8;
// Upper bound in points on the card image's height; a shorter image keeps its own height.
constexpr ui::CGFloat kCardHeightLimit = 230;

// The body text size less two: the screen's base size.
ui::CGFloat baseSize() {
  return ui::Font::preferredFont(ui::TextStyle::body).pointSize() - 2;
}

// Labels wrap over as many lines as needed and resist both stretching and squashing vertically, so
// each keeps its full text height inside the stacks.
std::shared_ptr<ui::Label> makeLabel(std::string text, ui::Font font,
                                     uikit::Styles::Color color = uikit::Styles::Color::text) {
  auto label = std::make_shared<ui::Label>();
  label->setText(std::move(text));
  label->setFont(std::move(font));
  label->setTextColor(uikit::Styles::color(color));
  label->setNumberOfLines(0);
  label->setLineBreakMode(ui::LineBreakMode::byWordWrapping);
  label->setTextAlignment(ui::TextAlignment::left);
  label->setContentHuggingPriority(ui::LayoutPriority::required(), ui::LayoutAxis::vertical);
  label->setContentCompressionResistancePriority(ui::LayoutPriority::required(),
                                                 ui::LayoutAxis::vertical);
  return label;
}

// Vertical group with 5-point spacing; used for the provider and subscriber-ID sections.
std::shared_ptr<ui::StackView> makeSectionStack() {
  auto stack = std::make_shared<ui::StackView>();
  stack->setAxis(ui::LayoutAxis::vertical);
  stack->setAlignment(ui::StackAlignment::fill);
  stack->setDistribution(ui::StackDistribution::fill);
  stack->setSpacing(5);
  return stack;
}

// Whether the text holds anything but white space and line ends.
bool isBlank(const std::string& text) {
  // For example, "  \n" counts as blank and keeps verify disabled, while " a " enables it.
  return model::strip(text).empty();
}

// Shared by the first build and showEditing, so the button returns to the same title after
// "VERIFYING".
std::string verifyTitle() {
  return texts::localized(texts::EventStreamStrings::verifyButtonTitle, "VERIFY");
}

}  // namespace subscriber_capture_detail

// analytics_ is never null: it is either the given sender or a service sender built here from the
// theme container. trackExitAction relies on this.
SubscriberIDCaptureViewController::SubscriberIDCaptureViewController(
    model::PayorPlan payorPlan, bool isDependent, std::shared_ptr<core::AnalyticsSender> analytics)
    : payorPlan_(std::move(payorPlan)),
      isDependent_(isDependent),
      analytics_(analytics ? std::move(analytics)
                           : std::make_shared<core::ServiceAnalyticsSender>(
                                 uikit::ThemeConfiguration::container())) {}

// Construction through a shared_ptr is needed because view setup calls shared_from_this, which
// needs an owning shared_ptr.
std::shared_ptr<SubscriberIDCaptureViewController> SubscriberIDCaptureViewController::make(
    model::PayorPlan payorPlan, bool isDependent,
    std::shared_ptr<core::AnalyticsSender> analytics) {
  return std::make_shared<SubscriberIDCaptureViewController>(std::move(payorPlan), isDependent,
                                                             std::move(analytics));
}

void SubscriberIDCaptureViewController::viewDidLoad() {
  ViewController::viewDidLoad();
  // The keyboard observer is bound to the scroll view, which exists from construction, before any
  // content is laid out in it.
  keyboardObserver_.setScrollView(scrollView_);
  setupViews();
}

void SubscriberIDCaptureViewController::viewWillAppear(bool animated) {
  ViewController::viewWillAppear(animated);
  // Subscribing on every appearance is paired with cancelAll in viewDidDisappear, so subscriptions
  // do not pile up over repeated appearances.
  observeStore();
  keyboardObserver_.startObserving();
}

void SubscriberIDCaptureViewController::viewDidDisappear(bool animated) {
  ViewController::viewDidDisappear(animated);
  cancellables_.cancelAll();
  keyboardObserver_.stopObserving();
}

// Fonts follow the text size and colours the appearance: everything is built again, keeping the
// typed ID and whether a check runs.
void SubscriberIDCaptureViewController::traitCollectionDidChange(
    const std::optional<ui::TraitCollection>& previous) {
  ViewController::traitCollectionDidChange(previous);
  // Before the first load there are no views to rebuild; viewDidLoad builds them later.
  if (!isViewLoaded()) return;
  // Views leave their superviews, then the stacks are emptied, then every member view is created
  // afresh. Only subscriberID_ and verifying_ carry over.
  removeContentViews();
  clearStackViews();
  setupViews();
}

void SubscriberIDCaptureViewController::setupViews() {
  // The sections are built first, so the guard below can check what they produced.
  setupTopSection();
  setupProviderSection();
  setupSubscriberIDSection();
  stackView_ = std::make_shared<ui::StackView>();
  // If any part is missing, the method returns before the navigation bar and layout are touched.
  if (!stackView_ || !topLabel_ || !copayLabel_ || !providerStackView_ || !requiredFieldsLabel_ ||
      !subscriberIDStackView_ || !loadingMessageLabel_ || !verifyButton_ || !supportEmailButton_) {
    return;
  }
  // Actions hold the controller weakly and do nothing once it is gone.
  const auto self = std::weak_ptr<SubscriberIDCaptureViewController>(
      std::static_pointer_cast<SubscriberIDCaptureViewController>(shared_from_this()));
  const auto& item = navigationItem();
  item->setTitle(texts::localized(texts::EventStreamStrings::verifyHealthInsuranceTitle,
                                  "Verify Health Insurance"));
  // Each rebuild installs a new cancel item, which replaces the previous one.
  auto cancel = std::make_shared<ui::BarButtonItem>(ui::BarButtonSystemItem::cancel);
  cancel->setAction([self](ui::BarButtonItem&) {
    if (const auto screen = self.lock()) screen->didTapCancelButton();
  });
  item->setLeftBarButtonItem(cancel);

  const auto& root = view();
  root->setBackgroundColor(uikit::Styles::color(uikit::Styles::Color::background));
  if (!backgroundTap_) {  // one for the screen's life, not one more per rebuild
    backgroundTap_ = std::make_shared<ui::TapGestureRecognizer>();
    backgroundTap_->addAction([self](ui::GestureRecognizer&) {
      if (const auto screen = self.lock()) screen->backgroundViewTapped();
    });
    // Taps still reach the field and the buttons; the recognizer only adds ending the keyboard.
    backgroundTap_->setCancelsTouchesInView(false);
    root->addGestureRecognizer(backgroundTap_);
  }
  contentView_ = uikit::layOutScrollingStack(root, scrollView_, stackView_, 15, 20);

  stackView_->setAxis(ui::LayoutAxis::vertical);
  stackView_->setAlignment(ui::StackAlignment::fill);
  stackView_->setDistribution(ui::StackDistribution::fill);
  stackView_->setSpacing(10);
  stackView_->addArrangedSubview(topLabel_);
  stackView_->addArrangedSubview(copayLabel_);
  stackView_->addArrangedSubview(providerStackView_);
  // The provider group gets 20 points below it instead of the stack's usual 10.
  stackView_->setCustomSpacing(20, *providerStackView_);
  stackView_->addArrangedSubview(requiredFieldsLabel_);
  stackView_->addArrangedSubview(subscriberIDStackView_);
  stackView_->addArrangedSubview(loadingMessageLabel_);
  stackView_->addArrangedSubview(verifyButton_);
  stackView_->addArrangedSubview(supportEmailButton_);
  // A spacer that stretches easily takes up any spare height, so the labels, which refuse to
  // stretch, stay packed at the top.
  auto spacer = std::make_shared<ui::View>();
  spacer->setContentHuggingPriority(ui::LayoutPriority::defaultLow(), ui::LayoutAxis::vertical);
  stackView_->addArrangedSubview(spacer);

  // A rebuild shows what was typed and whether a check runs.
  if (subscriberIDTextField_ && subscriberID_) subscriberIDTextField_->setText(*subscriberID_);
  // A fresh button starts as "VERIFY" and disabled, so the editing case only needs its enablement
  // restored from the saved text.
  if (verifying_) {
    showVerifying();
  } else {
    enableVerifyForText(subscriberID_.value_or(""));
  }
}

void SubscriberIDCaptureViewController::setupTopSection() {
  using namespace subscriber_capture_detail;
  // The plan's own name for the ID is used in the intro text, the field label and the card hint.
  const auto& label = payorPlan_.payor->subscriberIdDisplayLabel;
  const auto base = baseSize();
  topLabel_ = makeLabel(texts::localizedFormat(
                            texts::EventStreamStrings::verifyHealthInsuranceMessage,
                            "Before starting your chat, you will need to verify your %@.", {label}),
                        ui::Font::systemFont(base));
  copayLabel_ = makeLabel(payorPlan_.copayMessage, ui::Font::systemFont(base));
  requiredFieldsLabel_ = makeLabel(texts::localized(texts::SharedStrings::requiredFieldTitle,
                                                    "Fields marked with (*) are required."),
                                   ui::Font::systemFont(base * kSmallPrint));
  loadingMessageLabel_ =
      makeLabel(texts::localized(
                    texts::EventStreamStrings::dontBackgroundAppTitle,
                    "Please don't close or background the app while we verify your information."),
                ui::Font::boldSystemFont(base), uikit::Styles::Color::error);
  // The note stays hidden until showVerifying reveals it.
  loadingMessageLabel_->setHidden(true);

  verifyButton_ = uikit::FancyButton::make();
  verifyButton_->setTitle(verifyTitle());
  verifyButton_->updateTitle();
  // The button stays disabled until non-blank text is typed or restored.
  verifyButton_->setEnabled(false);
  const auto self = std::weak_ptr<SubscriberIDCaptureViewController>(
      std::static_pointer_cast<SubscriberIDCaptureViewController>(shared_from_this()));
  verifyButton_->addAction(
      [self](ui::Control&) {
        if (const auto screen = self.lock()) screen->didTapVerifyButton();
      },
      ui::touchUpInside);

  supportEmailButton_ = settings::SupportEmailButton::make();
  // self.lock() succeeds here because shared_from_this has just worked. The email button calls
  // back into presentMailComposer.
  supportEmailButton_->setDelegate(
      std::static_pointer_cast<settings::SupportEmailButtonDelegate>(self.lock()));
}

void SubscriberIDCaptureViewController::setupProviderSection() {
  using namespace subscriber_capture_detail;
  const auto base = baseSize();
  providerStackView_ = makeSectionStack();
  providerTitleLabel_ =
      makeLabel(texts::localized(texts::EventStreamStrings::healthInsuranceProviderTitle,
                                 "Health Insurance Provider"),
                ui::Font::boldSystemFont(base * kSmallPrint));
  providerLabel_ = makeLabel(payorPlan_.payor->name, ui::Font::systemFont(base));
  providerStackView_->addArrangedSubview(providerTitleLabel_);
  providerStackView_->addArrangedSubview(providerLabel_);
}

void SubscriberIDCaptureViewController::setupSubscriberIDSection() {
  using namespace subscriber_capture_detail;
  const auto& payor = *payorPlan_.payor;
  const auto base = baseSize();
  subscriberIDStackView_ = makeSectionStack();
  // The " *" matches the required-field note shown above.
  subscriberIDLabel_ = makeLabel(payor.subscriberIdDisplayLabel + " *", ui::Font::systemFont(base));
  subscriberIDStackView_->addArrangedSubview(subscriberIDLabel_);

  subscriberIDTextField_ = std::make_shared<ui::TextField>();
  subscriberIDTextField_->setBorderStyle(ui::TextBorderStyle::roundedRect);
  // As the field's delegate, the controller sees every edit in shouldChangeCharactersIn before it
  // is applied.
  subscriberIDTextField_->setDelegate(std::static_pointer_cast<ui::TextFieldDelegate>(
      std::static_pointer_cast<SubscriberIDCaptureViewController>(shared_from_this())));
  // Autocorrection is off so the typed ID is not altered.
  subscriberIDTextField_->inputTraits().autocorrectionType = ui::AutocorrectionType::no;
  subscriberIDTextField_->inputTraits().keyboardType = ui::KeyboardType::defaultType;
  uikit::addKeyboardToolbar(*this, {subscriberIDTextField_}, true, false);
  subscriberIDStackView_->addArrangedSubview(subscriberIDTextField_);

  insuranceCardLabel_ =
      makeLabel(texts::localizedFormat(texts::EventStreamStrings::foundOnInsuranceCardTitle,
                                       "Your %@ can be found on your health insurance card.",
                                       {payor.subscriberIdDisplayLabel}),
                ui::Font::systemFont(base * kSmallPrint));
  subscriberIDStackView_->addArrangedSubview(insuranceCardLabel_);

  // Cleared first, so a payor without card data leaves no image view from a previous build;
  // imageViewTapped checks for null.
  insuranceCardImageView_.reset();
  // Both the URL and the description are needed; otherwise there is no card image and no tap
  // target.
  if (!payor.cardImageUrl || !payor.cardImageDescription) return;
  auto container = std::make_shared<ui::View>();
  insuranceCardImageView_ = std::make_shared<uikit::RemoteImageView>();
  const auto& image = insuranceCardImageView_;
  image->setContentMode(ui::ContentMode::scaleAspectFit);
  image->setContentHuggingPriority(ui::LayoutPriority::required(), ui::LayoutAxis::vertical);
  image->setAccessibilityLabel(*payor.cardImageDescription);
  image->setImage(payor.cardImageUrl);
  // A button laid over the image catches taps that open the full-screen viewer.
  auto button = ui::Button::make();
  const auto self = std::weak_ptr<SubscriberIDCaptureViewController>(
      std::static_pointer_cast<SubscriberIDCaptureViewController>(shared_from_this()));
  button->addAction(
      [self](ui::Control&) {
        if (const auto screen = self.lock()) screen->imageViewTapped();
      },
      ui::touchUpInside);
  // Both views are pinned edge to edge in the container. The button is added second, so it sits
  // above the image.
  for (const std::shared_ptr<ui::View>& pinned :
       {std::shared_ptr<ui::View>(image), std::shared_ptr<ui::View>(button)}) {
    container->addSubview(pinned);
    pinned->setTranslatesAutoresizingMaskIntoConstraints(false);
    ui::LayoutConstraint::activate({
        pinned->topAnchor().constraintEqualTo(container->topAnchor()),
        pinned->leadingAnchor().constraintEqualTo(container->leadingAnchor()),
        pinned->trailingAnchor().constraintEqualTo(container->trailingAnchor()),
        pinned->bottomAnchor().constraintEqualTo(container->bottomAnchor()),
    });
  }
  // Caps only the height; scaleAspectFit keeps the card's proportions inside it.
  image->heightAnchor().constraintLessThanOrEqualToConstant(kCardHeightLimit)->setActive(true);
  subscriberIDStackView_->addArrangedSubview(container);
}

bool SubscriberIDCaptureViewController::shouldChangeCharactersIn(ui::TextField& field,
                                                                 ui::Range16 range,
                                                                 const std::string& replacement) {
  // Example: the text "AB12" with range {2, 0} and replacement "X" gives "ABX12". The UTF-16 range
  // is turned into a byte range of the current text first.
  std::string candidate = field.text();
  const auto edited = model::rangeFromNSRange(candidate, range.location, range.length);
  // A range outside the text changes neither the field, the button nor subscriberID_.
  if (!edited) return false;
  candidate.replace(edited->begin, edited->end - edited->begin, replacement);
  enableVerifyForText(candidate);
  // subscriberID_ is updated before the field applies the edit. Returning true lets the field
  // apply the same change.
  subscriberID_ = std::move(candidate);
  return true;
}

void SubscriberIDCaptureViewController::presentMailComposer(
    const std::shared_ptr<ui::MailComposeViewController>& composer) {
  present(composer, uikit::transitionsAnimate());
}

// The ID checked is the one the field shows once its editing has ended, as typed (not trimmed);
// a blank one is not sent.
void SubscriberIDCaptureViewController::didTapVerifyButton() {
  // Without these views nothing is sent.
  if (!subscriberIDTextField_ || !loadingMessageLabel_ || !verifyButton_) return;
  // This is handed to readyToSend. It refreshes the button from the field's current text and
  // reports whether that text is non-blank.
  const auto revalidate = [this] {
    enableVerifyForText(subscriberIDTextField_->text());
    return !subscriber_capture_detail::isBlank(subscriberIDTextField_->text());
  };
  // A false result stops before any state changes or any request is made.
  if (!uikit::readyToSend(*this, revalidate)) return;
  // The field's text at this moment replaces whatever shouldChangeCharactersIn last recorded.
  subscriberID_ = subscriberIDTextField_->text();
  showVerifying();
  // The request body is {"subscriber_id": <ID as typed>}, with no trimming.
  auto params = std::make_shared<boost::json::object>();
  (*params)["subscriber_id"] = *subscriberID_;
  const auto self = std::weak_ptr<SubscriberIDCaptureViewController>(
      std::static_pointer_cast<SubscriberIDCaptureViewController>(shared_from_this()));
  core::checkBenefits(uikit::ThemeConfiguration::container(), uikit::installedEffectPorts(),
                      std::move(params), [self](bool verified) {
                        // Success changes nothing here; the screen waits for the store to report
                        // the stream.
                        if (verified) return;  // the next stream version decides
                        uikit::runOnMain([self] {
                          const auto screen = self.lock();
                          // The verifying_ check keeps a late failure from undoing a state a store
                          // update has already left, such as a screen already dismissed.
                          if (screen && screen->verifying_) screen->showEditing();
                        });
                      });
}

void SubscriberIDCaptureViewController::didTapCancelButton() {
  // The exit event is sent before dismissal, while the store's open stream can still be read for
  // its ID.
  trackExitAction();
  dismiss(uikit::transitionsAnimate());
}

void SubscriberIDCaptureViewController::backgroundViewTapped() {
  if (subscriberIDTextField_) subscriberIDTextField_->resignFirstResponder();
}

void SubscriberIDCaptureViewController::imageViewTapped() {
  // Nothing happens until the remote image has loaded.
  if (!insuranceCardImageView_ || !insuranceCardImageView_->image()) return;
  const auto viewer = uikit::ImageViewController::make(*insuranceCardImageView_->image());
  viewer->setAccessibilityLabel(
      texts::localized(texts::EventStreamStrings::imageAccessibilityAnnouncement,
                       "Full screen image. Tap to dismiss"));
  viewer->setModalPresentationStyle(ui::ModalPresentationStyle::fullScreen);
  present(viewer, uikit::transitionsAnimate());
}

void SubscriberIDCaptureViewController::clearStackViews() {
  // Stacks not yet built are skipped.
  for (const auto& stack : {stackView_, providerStackView_, subscriberIDStackView_}) {
    if (!stack) continue;
    // The loop runs over a snapshot, because removing arranged views changes the stack's own list.
    const auto arranged = stack->arrangedSubviews();
    for (const auto& view : arranged) {
      // Both calls are made: one takes the view out of the arrangement, the other out of the view
      // tree.
      stack->removeArrangedSubview(view);
      view->removeFromSuperview();
    }
  }
}

void SubscriberIDCaptureViewController::removeContentViews() {
  // Only these views are detached here. The loading label and section children leave their stacks
  // in clearStackViews, which runs next.
  const std::vector<std::shared_ptr<ui::View>> views{stackView_,           topLabel_,
                                                     copayLabel_,          providerStackView_,
                                                     requiredFieldsLabel_, subscriberIDStackView_,
                                                     verifyButton_,        supportEmailButton_};
  for (const auto& content : views) {
    if (content) content->removeFromSuperview();
  }
}

// Runs once per version of the open stream while the screen is shown.
void SubscriberIDCaptureViewController::observeStore() {
  const auto& store = uikit::ThemeConfiguration::container().resolve(core::DI::Name::mainStore);
  // Without a store no updates arrive, and the screen stays until cancel.
  if (!store) return;
  const auto self = std::weak_ptr<SubscriberIDCaptureViewController>(
      std::static_pointer_cast<SubscriberIDCaptureViewController>(shared_from_this()));
  // Updates are delivered on the main queue. The subscription lives in cancellables_ until
  // viewDidDisappear.
  store->publisher()
      .receive(platform::Runtime::shared()->mainQueue())
      .sink([self](const core::AppStore::StatePtr& state) {
        if (const auto screen = self.lock()) screen->handleStreamUpdate(*state);
      })
      .store(cancellables_);
}

void SubscriberIDCaptureViewController::handleStreamUpdate(const core::App::State& state) {
  // Updates that arrive before the views exist are ignored.
  if (!loadingMessageLabel_ || !verifyButton_) return;
  const auto self = std::static_pointer_cast<SubscriberIDCaptureViewController>(shared_from_this());
  core::DoWithVersion(self, state.activeStream->stream, [weak = std::weak_ptr(self), &state] {
    const auto screen = weak.lock();
    if (!screen) return;
    const auto& stream = state.activeStream->stream.value();
    // The screen keeps waiting only while the open stream's queue status is subscriber-verify. A
    // missing stream or queue status counts as not waiting, and the screen dismisses.
    const bool waiting =
        stream && stream->queueStatus &&
        stream->queueStatus->status == model::QueueStatus::Status::subscriberVerify;
    if (waiting) {
      // Still waiting after a new stream version: the look goes back to editing so the patient can
      // try again.
      screen->showEditing();
      return;
    }
    // verifying_ is cleared before dismissal, so a failure callback that comes later finds it
    // false and does nothing.
    screen->verifying_ = false;
    screen->loadingMessageLabel_->setHidden(true);
    screen->verifyButton_->setLoading(false);
    screen->verifyButton_->updateLoadingState();
    screen->dismiss(uikit::transitionsAnimate());
  });
}

void SubscriberIDCaptureViewController::showEditing() {
  using namespace subscriber_capture_detail;
  verifying_ = false;
  loadingMessageLabel_->setHidden(true);
  verifyButton_->setLoading(false);
  verifyButton_->updateLoadingState();
  verifyButton_->setTitle(verifyTitle());
  verifyButton_->updateTitle();
  // Enablement follows the field's text as it is now, not subscriberID_.
  enableVerifyForText(subscriberIDTextField_ ? subscriberIDTextField_->text() : std::string());
}

void SubscriberIDCaptureViewController::showVerifying() {
  // verifying_ is set first; rebuilds and the check's callback read it.
  verifying_ = true;
  loadingMessageLabel_->setHidden(false);
  verifyButton_->setLoading(true);
  verifyButton_->updateLoadingState();
  verifyButton_->setTitle(
      texts::localized(texts::EventStreamStrings::verifyingButtonTitle, "VERIFYING"));
  verifyButton_->updateTitle();
}

void SubscriberIDCaptureViewController::enableVerifyForText(const std::string& text) {
  // A null check is needed because edits and rebuilds can call this before the button exists.
  if (verifyButton_) verifyButton_->setEnabled(!subscriber_capture_detail::isBlank(text));
}

void SubscriberIDCaptureViewController::trackExitAction() {
  // Sends "exit_action" with activity "verify_insurance" and patient type "dependent" or
  // "patient".
  core::SegmentPayload payload;
  payload.eventName = "exit_action";
  core::SegmentPayload::Metadata metadata;
  metadata.patientType = isDependent_ ? "dependent" : "patient";
  metadata.activityType = "verify_insurance";
  const auto& store = uikit::ThemeConfiguration::container().resolve(core::DI::Name::mainStore);
  if (store) {
    // The stream ID is left unset when there is no store or no open stream.
    if (const auto& stream = store->state()->activeStream->stream.value()) {
      metadata.streamId = stream->id;
    }
  }
  payload.metadata = std::move(metadata);
  core::sendSegmentEvent(payload, *analytics_);
}

}  // namespace halvoran::conversation
