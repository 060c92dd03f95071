/*
 * Runs the conversation screen: a vertical column of the event list, two status panels and the
 * message input, inside a non-scrolling scroll view, kept in step with the main store. While
 * visible it subscribes to the store's later states, and stateDidChange passes each through
 * version checks to the video invitation, the camera and microphone gate, and the active-stream
 * update. That update applies conversationLayout, then the pre-encounter alert, the info button,
 * the panels and the survey. Children are created by their accessors on first use, so any method
 * may reach them first. Callbacks that reach back to the screen hold it weakly and do nothing once
 * it is gone.
 */
#include "conversation/EncounterViewController.h"

#include <halvoran/HalvoranDelegate.h>

#include <cmath>
#include <utility>

#include "conversation/attachments/PatientInputAttachmentViewController.h"
#include "conversation/eventtable/EventStreamViewController.h"
#include "conversation/eventtable/StreamEventItemBuilder.h"
#include "conversation/input/StreamEventInputViewController.h"
#include "conversation/panels/StreamInactiveView.h"
#include "conversation/panels/StreamQueueStatusView.h"
#include "core/effects/EventStreamEffects.h"
#include "core/effects/VideoEffects.h"
#include "core/state/MainStore.h"
#include "core/state/app/AppState.h"
#include "core/state/conversation/EventStreamState.h"
#include "core/state/models/Models.h"
#include "core/state/video/VideoAction.h"
#include "core/state/video/VideoNowData.h"
#include "core/versions/DoWithVersion.h"
#include "model/Encounter.h"
#include "model/MembershipStream.h"
#include "model/Patient.h"
#include "model/Provider.h"
#include "model/VideoSession.h"
#include "platform/dispatch/Runtime.h"
#include "platform/texts/AccountTexts.h"
#include "platform/texts/ConversationTexts.h"
#include "platform/texts/SharedTexts.h"
#include "platform/texts/TextFormat.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/control/Button.h"
#include "platform/ui/controller/AlertController.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controller/TabBarController.h"
#include "platform/ui/media/CaptureDevice.h"
#include "records/provider/ProviderProfileViewController.h"
#include "shell/root/SessionViewController.h"
#include "survey/PatientSatSurveyViewController.h"
#include "uikit/HostNavigation.h"
#include "uikit/alerts/AlertBuilder.h"
#include "uikit/controllers/StyledNavigation.h"
#include "uikit/controllers/ViewControllerUtilities.h"
#include "uikit/helpers/InstalledEffectPorts.h"
#include "uikit/theme/Styles.h"
#include "uikit/theme/ThemeConfiguration.h"
#include "video/screen/VideoSessionViewController.h"

namespace halvoran::conversation {
namespace encounter_screen_detail {

using StatePtr = std::shared_ptr<const core::App::State>;
using StreamPtr = std::shared_ptr<const model::MembershipStream>;

// Resolved from the theme's container on each call and may be null; every caller here checks it
// before use.
std::shared_ptr<core::AppStore> mainStore() {
  return uikit::ThemeConfiguration::container().resolve(core::DI::Name::mainStore);
}

// Pad versus phone decides where the title and info button go and how the provider profile is
// shown.
bool onPad(const ui::ViewController& screen) {
  return screen.traitCollection().userInterfaceIdiom == ui::UserInterfaceIdiom::pad;
}

// The host's root controller, when the first controller of the host's navigation controller is it.
std::shared_ptr<shell::SessionViewController> sessionController() {
  const auto navigation = uikit::hostNavigationController();
  // No host navigation controller or an empty stack gives null, and the cast gives null when the
  // first controller is of another type.
  if (!navigation || navigation->viewControllers().empty()) return nullptr;
  return std::dynamic_pointer_cast<shell::SessionViewController>(
      navigation->viewControllers().front());
}

// Form sheet on a pad, full screen elsewhere.
void presentStyled(ui::ViewController& presenter, const ui::ViewControllerPtr& screen) {
  const auto wrapper = uikit::styled(screen);
  // The style is set on the wrapper, since the wrapper is what gets presented.
  wrapper->setModalPresentationStyle(onPad(presenter) ? ui::ModalPresentationStyle::formSheet
                                                      : ui::ModalPresentationStyle::fullScreen);
  presenter.present(wrapper, uikit::transitionsAnimate());
}

// The screen that shows the open visit's provider, with a presenter of its own.
ui::ViewControllerPtr providerProfileScreen() {
  return records::ProviderProfileViewController::make(
      std::make_shared<records::ProviderProfilePresenter>());
}

bool hasProfile(const StreamPtr& stream) {
  const auto& encounter = stream ? stream->activeEncounter : nullptr;
  // The info button depends on this: only a visit whose provider has a non-empty bio counts; a
  // null stream, no visit or no provider all give false.
  return encounter && encounter->provider && !encounter->provider->bio.empty();
}

// ---- the camera and microphone gate of one video session

// What one check of the gate carries from step to step; the steps after a prompt run on the
// thread its answer came on.
struct VideoGate {
  // Weak so that a pending permission prompt does not keep a closed screen alive; each UI step
  // locks it and skips its screen work when it is gone.
  std::weak_ptr<EncounterViewController> screen;
  std::string encounterId;
  std::string streamId;
  std::shared_ptr<const model::VideoSession> session;
  // joinVideoSession dereferences the encounter, so a gate is only built while the stream has an
  // open visit.
  std::shared_ptr<const model::Encounter> encounter;
};
using GatePtr = std::shared_ptr<const VideoGate>;
using GateStep = void (*)(const GatePtr&);

// Each UI step of the gate goes through here, because a prompt's answer may arrive off the main
// thread.
void onMainQueue(std::function<void()> step) {
  platform::Runtime::shared()->mainQueue()->async(std::move(step));
}

// A refused or blocked permission: the alert, and the session leaves the state so that the next
// invitation is not dropped as one for an active session.
void refuseVideo(const GatePtr& gate) {
  onMainQueue([gate] {
    if (const auto screen = gate->screen.lock()) screen->presentPermissionDeniedAlert();
    // The endSession dispatch still goes out when the screen is already gone, so the state is
    // cleared either way.
    if (const auto store = mainStore()) store->dispatch(core::Video::Action::endSession());
  });
}

// Tells the host that the patient refused a prompt; nothing without a host delegate.
void reportPermissionRequest(const VideoGate& gate, const std::string& reason) {
  const auto ports = uikit::installedEffectPorts();
  const auto host = ports.delegate ? ports.delegate() : nullptr;
  // A missing delegate getter or a null host skips the report.
  if (!host) return;
  // For example a refused camera prompt reports the reason "Video permissions denied" with the
  // encounter and stream ids.
  host->videoSessionConnectionStatus(HalvoranDelegate::Attributes{
      {"Reason", reason}, {"Encounter ID", gate.encounterId}, {"Stream ID", gate.streamId}});
}

// One device of the gate: refused or blocked ends the check, authorised goes on with `next`,
// undecided asks first; a status that is none of the four known ends the check silently.
void checkCaptureDevice(ui::MediaType type, const char* reason, const GatePtr& gate,
                        GateStep next) {
  using Status = ui::AuthorizationStatus;
  const auto status = ui::CaptureDevice::authorizationStatus(type);
  // Restricted and denied go straight to refuseVideo without a prompt, so the patient gets the
  // alert that leads to settings.
  if (status == Status::restricted || status == Status::denied) return refuseVideo(gate);
  // Authorised continues synchronously on the current thread with the next device or the join.
  if (status == Status::authorized) return next(gate);
  if (status != Status::notDetermined) return;
  // The reason is copied into a std::string so the callback owns its own text.
  ui::CaptureDevice::requestAccess(type, [gate, reason = std::string(reason), next](bool granted) {
    if (granted) return next(gate);
    // Only a refusal given at the prompt is reported to the host; a status already denied before
    // the check is not.
    reportPermissionRequest(*gate, reason);
    refuseVideo(gate);
  });
}

// Pushes the video screen of the session on the conversation's navigation controller.
void joinVideoSession(const GatePtr& gate) {
  onMainQueue([gate] {
    const auto screen = gate->screen.lock();
    const auto navigation = screen ? screen->navigationController() : nullptr;
    // Without a screen or a navigation controller the join is dropped without an alert, and the
    // session is not ended here.
    if (!navigation) return;
    // The session's attendees and the open encounter are handed to the video screen along with the
    // stream id.
    navigation->pushViewController(video::VideoSessionViewController::make(
                                       gate->session, ui::Application::shared(), gate->streamId,
                                       *gate->encounter, gate->session->attendees),
                                   uikit::transitionsAnimate());
  });
}

// Last device of the chain: its success pushes the video screen.
void checkMicrophone(const GatePtr& gate) {
  checkCaptureDevice(ui::MediaType::audio, "Audio permissions denied", gate, joinVideoSession);
}

// Entry of the gate: the camera is checked first, then the microphone, then the join; a refusal at
// either device stops the chain.
void checkCamera(const GatePtr& gate) {
  checkCaptureDevice(ui::MediaType::video, "Video permissions denied", gate, checkMicrophone);
}

}  // namespace encounter_screen_detail

std::shared_ptr<EncounterViewController> EncounterViewController::make() {
  // Creating through make places the screen in a shared_ptr, which self(), shared_from_this() and
  // every weak capture rely on.
  return std::make_shared<EncounterViewController>(Tag{});
}

std::shared_ptr<EncounterViewController> EncounterViewController::self() {
  // Narrows the base's shared_from_this to this type so weak pointers to the screen can be formed.
  return std::static_pointer_cast<EncounterViewController>(shared_from_this());
}

std::function<void()> EncounterViewController::throttle(std::shared_ptr<LastRun> box,
                                                        double interval,
                                                        std::function<void()> action) {
  // The box is shared, so every copy of the returned function sees one last-run date.
  return [box = std::move(box), interval, action = std::move(action)] {
    const platform::Date now = platform::Runtime::shared()->dateProvider()->now();
    const double since = std::chrono::duration<double>(now - box->date).count();
    // The absolute value also drops calls when the clock has moved back. With an interval of 3 s,
    // a call 1.5 s after the last run is dropped, one at 3.2 s runs; a last date 2 s ahead gives
    // since −2, so it is dropped too.
    if (std::abs(since) < interval) return;
    // The date is stored before the action runs, so a slow action cannot let a second call
    // through.
    box->date = now;
    if (action) action();
  };
}

// ---- children

uikit::KeyboardObserver& EncounterViewController::keyboardObserver() {
  // Built on first use, so the strategies and the observing calls all work on one instance.
  if (!keyboardObserver_) keyboardObserver_.emplace();
  return *keyboardObserver_;
}

const std::shared_ptr<EventStreamViewController>& EncounterViewController::eventStream() {
  if (!eventStream_) {
    // Created once for the screen's life; kItemThreshold goes to its item builder.
    eventStream_ =
        EventStreamViewController::make(std::make_shared<ConcreteItemBuilder>(kItemThreshold));
  }
  return eventStream_;
}

const std::shared_ptr<StreamEventInputViewController>& EncounterViewController::eventInput() {
  if (!eventInput_) {
    eventInput_ = StreamEventInputViewController::make();
    // Typing broadcasts are limited to one per kTypingInterval, with a last-run box that belongs
    // to this input only.
    eventInput_->setThrottleMyTyping(throttle(std::make_shared<LastRun>(), kTypingInterval, [] {
      core::broadcastTyping(uikit::ThemeConfiguration::container());
    }));
  }
  return eventInput_;
}

const std::shared_ptr<StreamInactiveView>& EncounterViewController::streamInactiveView() {
  if (!streamInactiveView_) streamInactiveView_ = StreamInactiveView::make();
  return streamInactiveView_;
}

const std::shared_ptr<StreamQueueStatusView>& EncounterViewController::streamQueueStatusView() {
  if (!streamQueueStatusView_) streamQueueStatusView_ = StreamQueueStatusView::make();
  return streamQueueStatusView_;
}

// ---- view loading

void EncounterViewController::viewDidLoad() {
  ViewController::viewDidLoad();
  setupViews();
  // setupViews has already put the input in the column, so its view has a superview below.
  const auto& input = eventInput()->view();
  ui::LayoutConstraint::activate({
      eventStream()->view()->leftAnchor().constraintEqualTo(stackView_->leftAnchor()),
      eventStream()->view()->rightAnchor().constraintEqualTo(stackView_->rightAnchor()),
  });
  if (const auto superview = input->superview()) {
    const auto safe = superview->safeAreaLayoutGuide();
    ui::LayoutConstraint::activate({
        input->leftAnchor().constraintEqualTo(safe->leftAnchor()),
        input->rightAnchor().constraintEqualTo(safe->rightAnchor()),
    });
  }
  // Hidden until a state's layout is applied; the panels take the input's left and right edges, so
  // all three line up.
  input->setHidden(true);
  for (const auto& panel : std::initializer_list<std::shared_ptr<ui::View>>{
           streamInactiveView(), streamQueueStatusView()}) {
    ui::LayoutConstraint::activate({
        panel->leftAnchor().constraintEqualTo(input->leftAnchor()),
        panel->rightAnchor().constraintEqualTo(input->rightAnchor()),
    });
  }
  keyboardObserver().setScrollView(scrollView_);
  // Must follow setScrollView so the handlers act on a configured observer.
  registerKeyboardStrategies();
  backButton_ = uikit::addBackArrow(shared_from_this());
  view()->setBackgroundColor(uikit::Styles::color(uikit::Styles::Color::background));
  // Only the title and the input come from the current state here; both panels stay hidden until a
  // later state reaches activeStreamDidChange.
  if (const auto store = encounter_screen_detail::mainStore()) {
    const auto layout = conversationLayout(*store->state(), currentLocationSet_);
    updateTitle(layout.title);
    updateInputVisibility(layout.inputHidden);
  }
  streamInactiveView()->setHidden(true);
  streamQueueStatusView()->setHidden(true);
}

void EncounterViewController::setupViews() {
  const auto& root = view();
  // Scrolling is off: the scroll view only holds the column, which the keyboard moves through
  // bottomConstraint_.
  scrollView_->setScrollEnabled(false);
  scrollView_->setTranslatesAutoresizingMaskIntoConstraints(false);
  root->addSubview(scrollView_);
  ui::LayoutConstraint::activate({
      scrollView_->topAnchor().constraintEqualTo(root->topAnchor()),
      scrollView_->bottomAnchor().constraintEqualTo(root->bottomAnchor()),
      scrollView_->leadingAnchor().constraintEqualTo(root->leadingAnchor()),
      scrollView_->trailingAnchor().constraintEqualTo(root->trailingAnchor()),
  });
  stackView_->setAxis(ui::LayoutAxis::vertical);
  stackView_->setTranslatesAutoresizingMaskIntoConstraints(false);
  scrollView_->addSubview(stackView_);
  // Kept so the keyboard handlers can move the column; it ties the stack's bottom to the root
  // view, not to the scroll view.
  bottomConstraint_ = stackView_->bottomAnchor().constraintEqualTo(root->bottomAnchor());
  ui::LayoutConstraint::activate({
      stackView_->leftAnchor().constraintEqualTo(scrollView_->leftAnchor()),
      stackView_->topAnchor().constraintEqualTo(scrollView_->topAnchor()),
      stackView_->rightAnchor().constraintEqualTo(scrollView_->rightAnchor()),
      stackView_->widthAnchor().constraintEqualTo(scrollView_->widthAnchor()),
      bottomConstraint_,
  });
  eventStream()->tableView()->setAlpha(0);
  // Column order from top to bottom: event list, inactive panel, queue panel, input.
  addChildToStack(eventStream());
  // Both panels report to this screen as their delegate, through a weak pointer.
  streamInactiveView()->setDelegate(std::weak_ptr<StreamInfoViewDelegate>(self()));
  stackView_->addArrangedSubview(streamInactiveView());
  streamQueueStatusView()->setDelegate(std::weak_ptr<StreamInfoViewDelegate>(self()));
  stackView_->addArrangedSubview(streamQueueStatusView());
  addChildToStack(eventInput());
  // The paperclip in the input bar: a photo-source picker under an attachment controller that
  // the input controller holds as its child.
  const auto attachment =
      PatientInputAttachmentViewController::make(ui::Button::make(), ImagePicker::make());
  attachment->willMove(eventInput());
  eventInput()->setAttachmentView(attachment->view());
  eventInput()->addChild(attachment);
}

// The child is told it moves here, joins, puts its view last in the column and is told it moved.
void EncounterViewController::addChildToStack(const std::shared_ptr<ui::ViewController>& child) {
  addChild(child);
  stackView_->addArrangedSubview(child->view());
  child->didMove(shared_from_this());
}

// ---- keyboard

void EncounterViewController::registerKeyboardStrategies() {
  using Strategy = uikit::KeyboardObserver::Strategy;
  // The observer belongs to the screen, so a strong capture in its handlers would keep the screen
  // alive through its own member.
  const std::weak_ptr<EncounterViewController> weak = self();
  auto& observer = keyboardObserver();
  observer.setStrategy(Strategy::willShow, [weak](ui::Rect frame) {
    if (const auto screen = weak.lock()) screen->keyboardWillShow(frame);
  });
  observer.setStrategy(Strategy::willHide, [weak](ui::Rect) {
    // The offset returns to 0 as soon as the keyboard starts to hide; the scroll indicator comes
    // back only once it has hidden.
    if (const auto screen = weak.lock()) screen->updateBottomOffset(0);
  });
  observer.setStrategy(Strategy::didHide, [weak](ui::Rect) {
    if (const auto screen = weak.lock()) {
      screen->eventStream()->tableView()->setShowsVerticalScrollIndicator(true);
    }
  });
}

void EncounterViewController::keyboardWillShow(ui::Rect frame) {
  eventStream()->tableView()->setShowsVerticalScrollIndicator(false);
  const auto tabs = ui::tabBarController(*this);
  const auto& bar = tabs ? tabs->tabBar() : nullptr;
  // A visible tab bar already covers part of the keyboard's height, so it is subtracted: a
  // 300-point keyboard over a 49-point bar gives a constant of −251.
  const ui::CGFloat covered = bar && !bar->isHidden() ? bar->frame().height() : 0;
  updateBottomOffset(-(frame.height() - covered));
}

void EncounterViewController::updateBottomOffset(ui::CGFloat offset) {
  // The constant changes first, then the layout is animated over kKeyboardAnimation so the column
  // moves with the keyboard; without a constraint only the layout pass runs.
  if (bottomConstraint_) bottomConstraint_->setConstant(offset);
  const auto& root = view();
  root->setNeedsLayout();
  ui::View::animate(kKeyboardAnimation, [root] { root->layoutIfNeeded(); });
}

// ---- appearing

void EncounterViewController::viewWillAppear(bool animated) {
  ViewController::viewWillAppear(animated);
  keyboardObserver().startObserving();
  // Subscribes only when no subscription is stored, so a repeated appearance does not subscribe
  // twice.
  if (cancellables_.empty()) observeStore();
  if (backButton_) backButton_->observeStore();
}

// The state current now only set up the view; each later one is handled.
void EncounterViewController::observeStore() {
  const auto store = encounter_screen_detail::mainStore();
  if (!store) return;
  const std::weak_ptr<EncounterViewController> weak = self();
  store->publisher()
      .dropFirst()
      .receive(platform::Runtime::shared()->mainQueue())
      .sink([weak](const encounter_screen_detail::StatePtr& state) {
        // prevState_ supplies the previous state, since the publisher hands over one state at a
        // time; it is null for the first state after the initial one is dropped.
        if (const auto screen = weak.lock()) screen->stateDidChange(screen->prevState_, state);
      })
      .store(cancellables_);
}

void EncounterViewController::viewWillDisappear(bool animated) {
  ViewController::viewWillDisappear(animated);
  // Store updates stop as the screen starts to leave; the keyboard observer and the offset are
  // reset only in viewDidDisappear.
  cancellables_.cancelAll();
}

void EncounterViewController::viewDidDisappear(bool animated) {
  ViewController::viewDidDisappear(animated);
  keyboardObserver().stopObserving();
  if (backButton_) backButton_->cancellables().cancelAll();
  // Puts the column back in case the keyboard was up when the screen left.
  updateBottomOffset(0);
}

void EncounterViewController::traitCollectionDidChange(
    const std::optional<ui::TraitCollection>& previous) {
  ViewController::traitCollectionDidChange(previous);
  // Rebuilds every row under the new traits.
  eventStream()->tableView()->reloadData();
}

// ---- state

void EncounterViewController::stateDidChange(const encounter_screen_detail::StatePtr& previous,
                                             const encounter_screen_detail::StatePtr& current) {
  // A null state is ignored and does not replace prevState_.
  if (!current) return;
  const std::weak_ptr<EncounterViewController> weak = self();
  // Three checks, each gated by core::DoWithVersion on its own part of the state, run in order:
  // invitation, permission gate, stream update.
  core::DoWithVersion(weak, current->models->videoNowSession,
                      [&] { videoNowSessionDidChange(*current); });
  const auto& stream = current->activeStream->stream.value();
  // The gate runs only with an active video session and a stream with an open visit; inside, the
  // session value itself must also be set.
  if (current->activeVideoSession && stream && stream->activeEncounter) {
    const auto& session = current->activeVideoSession->value();
    core::DoWithVersion(weak, *current->activeVideoSession, [&] {
      if (!session) return;
      checkVideoPermissions(stream->activeEncounter->uuid, session->streamId, session,
                            stream->activeEncounter);
    });
  }
  core::DoWithVersion(weak, current->activeStream->stream, [&] {
    // previous is null until a state has been handled, which the pre-encounter alert treats as
    // having no earlier stream.
    activeStreamDidChange(previous ? &*previous->activeStream : nullptr, *current);
  });
  // Stored last so every handler above compares against the state before this one.
  prevState_ = current;
}

void EncounterViewController::activeStreamDidChange(const core::EventStream::State* previous,
                                                    const core::App::State& current) {
  // One layout feeds the title, the input and the panels.
  const auto layout = conversationLayout(current, currentLocationSet_);
  const auto& stream = current.activeStream->stream.value();
  updateTitle(layout.title);
  updateInputVisibility(layout.inputHidden);
  // The alert comes before the survey; while the alert is up the survey waits, and
  // preEncounterAlertDismissed tries it again.
  presentPreEncounterAlertIfNeeded(previous, *current.activeStream);
  updateInfoButton(stream);
  updateStreamPanels(stream, layout.panel);
  presentPatientSatSurveyIfNeeded(stream);
}

std::shared_ptr<ui::NavigationItem> EncounterViewController::barItem() {
  // A phone uses this screen's own item; a pad uses the item of the host's session controller, or
  // null when that controller is not first in the host's navigation.
  if (!encounter_screen_detail::onPad(*this)) return navigationItem();
  const auto session = encounter_screen_detail::sessionController();
  return session ? session->navigationItem() : nullptr;
}

void EncounterViewController::updateTitle(const std::optional<std::string>& title) {
  // On a pad only the bar item's title changes, since the screen's own title is not what the bar
  // shows.
  if (!encounter_screen_detail::onPad(*this)) return setTitle(title);
  if (const auto item = barItem()) item->setTitle(title);
}

void EncounterViewController::updateInputVisibility(bool hidden) {
  eventInput()->view()->setHidden(hidden);
}

void EncounterViewController::updateStreamPanels(
    const std::shared_ptr<const model::MembershipStream>& stream, ConversationLayout::Panel panel) {
  using Panel = ConversationLayout::Panel;
  // streamId_ keeps the last stream seen; a null stream leaves it as it was.
  if (stream) streamId_ = stream->id;
  streamInactiveView()->setHidden(panel != Panel::inactive);
  // At most one panel is visible: onboarding and queue status share the queue view.
  streamQueueStatusView()->setHidden(panel != Panel::queueOnboarding &&
                                     panel != Panel::queueStatus);
  // The stream is dereferenced only for a panel other than none, which conversationLayout gives
  // only with a stream; queueStatus also always comes with a queue status.
  if (panel == Panel::inactive) streamInactiveView()->configure(*stream);
  if (panel == Panel::queueOnboarding) streamQueueStatusView()->configure(*stream);
  if (panel == Panel::queueStatus) {
    streamQueueStatusView()->configure(*stream, *stream->queueStatus);
  }
  // Laid out at once so the column takes its new heights before the next frame.
  view()->layoutIfNeeded();
}

// ---- pre-encounter alert and survey

bool EncounterViewController::isPresentingAlert() const {
  // Only an alert controller counts; a presented survey or profile does not.
  return static_cast<bool>(
      std::dynamic_pointer_cast<ui::AlertController>(presentedViewController()));
}

void EncounterViewController::presentPreEncounterAlertIfNeeded(
    const core::EventStream::State* previous, const core::EventStream::State& current) {
  const auto& stream = current.stream.value();
  const auto& alert = stream ? stream->preEncounterAlert : nullptr;
  // An alert whose header and body are both empty counts as no alert.
  if (!alert || (alert->header.empty() && alert->body.empty())) return;
  // Shown once per stream while it stays open; after stream A, then B, a return to A shows A's
  // alert again, since the stored id is then B's.
  if (preEncounterAlertStreamId_ == stream->id) return;
  // A visit of this stream that has just ended does not bring the alert up.
  const auto& before = previous ? previous->stream.value() : nullptr;
  // A null or different previous stream, or one without an open visit, lets the alert through.
  if (previous && (before ? before->id : std::string()) == stream->id && before &&
      before->activeEncounter) {
    return;
  }
  // The id is set only after these checks, so a skipped showing can happen on a later change.
  if (stream->activeEncounter || isPresentingAlert()) return;
  preEncounterAlertStreamId_ = stream->id;
  const auto builder = uikit::alertBuilder()->init(shared_from_this(), alert->header, alert->body,
                                                   ui::AlertControllerStyle::alert);
  const std::weak_ptr<EncounterViewController> weak = self();
  builder->alert()->addAction(
      builder->actionBuilder(texts::localized(texts::SharedStrings::dismissButtonTitle, "Dismiss"),
                             ui::AlertActionStyle::defaultStyle, [weak](ui::AlertAction&) {
                               if (const auto screen = weak.lock())
                                 screen->preEncounterAlertDismissed();
                             }));
  builder->present();
}

void EncounterViewController::preEncounterAlertDismissed() {
  if (const auto store = encounter_screen_detail::mainStore()) {
    // Reads the store's state now rather than the state the alert was built from, so a survey that
    // arrived meanwhile is included.
    presentPatientSatSurveyIfNeeded(store->state()->activeStream->stream.value());
  }
}

void EncounterViewController::presentPatientSatSurveyIfNeeded(
    const std::shared_ptr<const model::MembershipStream>& stream) {
  const auto presented = presentedViewController();
  const auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(presented);
  // The survey counts as shown when presented directly or as the top of a presented navigation
  // controller.
  const bool surveyShown =
      std::dynamic_pointer_cast<survey::PatientSatSurveyViewController>(presented) ||
      (navigation && std::dynamic_pointer_cast<survey::PatientSatSurveyViewController>(
                         navigation->topViewController()));
  // Nothing without a stream carrying a patientSatSurvey, and nothing while any alert is up.
  if (surveyShown || isPresentingAlert() || !stream || !stream->patientSatSurvey) return;
  encounter_screen_detail::presentStyled(
      *this, survey::PatientSatSurveyViewController::make(*stream->patientSatSurvey));
}

// ---- info item and provider profile

void EncounterViewController::updateInfoButton(
    const std::shared_ptr<const model::MembershipStream>& stream) {
  const auto item = barItem();
  if (!item) return;
  // Only our own item comes and goes: what else the bar holds (on a pad the host's) stays.
  auto items = item->rightBarButtonItems();
  // The previous info item is removed by pointer before deciding again, so repeated updates never
  // leave two.
  std::erase(items, infoItem_);
  if (encounter_screen_detail::hasProfile(stream)) {
    const auto button = ui::Button::make(ui::ButtonType::infoLight);
    // The target is weak, so a tap after the screen is gone does nothing.
    button->addTarget(std::weak_ptr(self()), &EncounterViewController::infoTapped,
                      ui::touchUpInside);
    infoItem_ = std::make_shared<ui::BarButtonItem>(button);
    // Inserted at the front of the right items, ahead of whatever else the bar holds.
    items.insert(items.begin(), infoItem_);
  } else {
    // Cleared so the next update has nothing stale to look for.
    infoItem_ = nullptr;
  }
  item->setRightBarButtonItems(std::move(items));
}

void EncounterViewController::infoTapped() {
  const auto navigation = navigationController();
  if (!navigation) return;
  auto profile = encounter_screen_detail::providerProfileScreen();
  // A phone pushes the profile; a pad presents it wrapped as a form sheet from the navigation
  // controller.
  if (!encounter_screen_detail::onPad(*this)) {
    return navigation->pushViewController(profile, uikit::transitionsAnimate());
  }
  const auto wrapper = uikit::styled(profile);
  wrapper->setModalPresentationStyle(ui::ModalPresentationStyle::formSheet);
  navigation->present(wrapper, uikit::transitionsAnimate());
}

// ---- video invitation and the camera and microphone gate

void EncounterViewController::videoNowSessionDidChange(const core::App::State& state) {
  // An alert that is already up, such as the pre-encounter one, keeps the invitation from showing
  // on this state.
  if (isPresentingAlert()) return;
  const auto& invitation = state.models->videoNowSession.value();
  if (!invitation) return;
  const auto& stream = state.activeStream->stream.value();
  // Only an invitation for the open stream counts; with no stream the comparison is against an
  // empty string.
  if (invitation->streamId != (stream ? stream->id : std::string())) return;
  const auto& patient = state.currentUser.value();
  // No invitation without a signed-in patient, or while a video session is already in the state.
  if (!patient || state.activeVideoSession) return;
  presentVideoInvitation(*patient, *invitation);
}

void EncounterViewController::presentVideoInvitation(const model::Patient& patient,
                                                     const core::VideoNowData& data) {
  using texts::EncounterStrings;
  // The patient's own name picks the plain text; any other name is taken as someone the patient
  // acts for and appears in the message after the provider's.
  const auto message =
      patient.name == data.patientName
          ? texts::localizedFormat(EncounterStrings::videoAlertBody,
                                   "%@ wants to start a video call. Do you want to join?",
                                   {data.providerName})
          : texts::localizedFormat(EncounterStrings::dependentVideoAlertBody,
                                   "%@ wants to start a video call about %@. Do you want to join?",
                                   {data.providerName, data.patientName});
  const std::weak_ptr<EncounterViewController> weak = self();
  uikit::presentNoYesAlert(
      shared_from_this(),
      texts::localized(EncounterStrings::videoAlertTitle, "Incoming Video Call"), message,
      ui::AlertActionStyle::defaultStyle,
      [weak] {
        if (const auto screen = weak.lock()) screen->acceptVideoInvitation();
      },
      [weak] {
        if (const auto screen = weak.lock()) screen->declineVideoInvitation();
      });
}

void EncounterViewController::declineVideoInvitation() {
  if (const auto store = encounter_screen_detail::mainStore()) {
    // Declining clears the session through the same endSession action used when a permission is
    // refused.
    store->dispatch(core::Video::Action::endSession());
  }
}

void EncounterViewController::acceptVideoInvitation() {
  const auto store = encounter_screen_detail::mainStore();
  if (!store) return;
  // Reads the current state, so an invitation replaced since the alert appeared starts the newer
  // one.
  const auto state = store->state();
  // The signed-in user is always a patient: the invitation names the stream.
  const auto& invitation = state->models->videoNowSession.value();
  // An invitation without a stream id starts nothing.
  if (!invitation || invitation->streamId.empty()) return;
  // Only the id is captured, so the start runs on the main queue even when the screen is gone by
  // then.
  encounter_screen_detail::onMainQueue([streamId = invitation->streamId] {
    core::startVideoSession(uikit::ThemeConfiguration::container(), uikit::installedEffectPorts(),
                            streamId);
  });
}

void EncounterViewController::checkVideoPermissions(
    const std::string& encounterId, const std::string& streamId,
    const std::shared_ptr<const model::VideoSession>& session,
    const std::shared_ptr<const model::Encounter>& encounter) {
  // Each check builds a fresh gate that every step of the chain shares.
  encounter_screen_detail::checkCamera(std::make_shared<const encounter_screen_detail::VideoGate>(
      encounter_screen_detail::VideoGate{self(), encounterId, streamId, session, encounter}));
}

void EncounterViewController::presentPermissionDeniedAlert() {
  using texts::EncounterStrings;
  const auto builder = uikit::alertBuilder()->init(
      shared_from_this(),
      texts::localized(EncounterStrings::permissionDeniedAlertTitle, "Permission Denied"),
      texts::localized(EncounterStrings::permissionDeniedAlertBody,
                       "We don't have permission to access your microphone or camera.\n\n You "
                       "can grant this permission in iOS settings."),
      ui::AlertControllerStyle::alert);
  // Cancel only closes; Settings opens the app's settings page.
  builder->alert()->addAction(
      builder->actionBuilder(texts::localized(texts::SharedStrings::cancelButtonTitle, "Cancel"),
                             ui::AlertActionStyle::cancel, nullptr));
  builder->alert()->addAction(builder->actionBuilder(
      texts::localized(texts::SettingsStrings::settingsTitle, "Settings"),
      ui::AlertActionStyle::defaultStyle, [](ui::AlertAction&) { openAppSettings(); }));
  builder->present();
}

void EncounterViewController::openAppSettings() {
  auto& application = ui::Application::shared();
  const std::string url = ui::Application::openSettingsURLString;
  // Opened only when the application reports it can open the URL.
  if (application.canOpenURL(url)) application.open(url);
}

void EncounterViewController::showSubscriberIDCapture(bool isDependent) {
  conversation::showSubscriberIDCapture(*this, isDependent);
}

bool conversationInFront() {
  const auto navigation = uikit::hostNavigationController();
  // A null navigation controller or top gives false; the screen must be on top, not merely on the
  // stack.
  const auto top = navigation ? navigation->topViewController() : nullptr;
  return static_cast<bool>(std::dynamic_pointer_cast<EncounterViewController>(top));
}

void runFetchEventsOnMainActor(std::function<void()> done) {
  core::fetchEvents(uikit::ThemeConfiguration::container(), uikit::installedEffectPorts(),
                    [done = std::move(done)] {
                      // done is optional: when set it runs on the main queue after the fetch, and
                      // when empty nothing is queued.
                      if (!done) return;
                      platform::Runtime::shared()->mainQueue()->async(done);
                    });
}

}  // namespace halvoran::conversation
