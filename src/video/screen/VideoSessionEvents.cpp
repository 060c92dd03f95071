/*
 * Acts on the connection's reports and the control bar's taps, and passes status and errors on to
 * the host delegate and the main store. Video views arrive as subviews of the preview and remote
 * containers and are pinned to their edges. The loader shows whenever no remote video is present.
 * A visit ends in one of two ways. An alert's OK calls endSessionAndClose. Dismiss tears the
 * session down and, after a delay or on destruction, hands the connection to the pool. Captions
 * move between hidden, an overlay in the large layout, and transcript mode. Transcription is
 * requested when captions are first shown and requested again after it fails.
 */
#include <halvoran/HalvoranDelegate.h>

#include <utility>

#include "core/di/DI.h"
#include "core/di/TestSuiteFlag.h"
#include "core/effects/VideoEffects.h"
#include "core/state/MainStore.h"
#include "core/state/app/AppAction.h"
#include "logging/Logger.h"
#include "net/CError.h"
#include "platform/dispatch/Runtime.h"
#include "platform/meeting/AudioVideoFacade.h"
#include "platform/meeting/MeetingSession.h"
#include "platform/texts/ConversationTexts.h"
#include "platform/texts/SharedTexts.h"
#include "platform/ui/animation/Animator.h"
#include "platform/ui/controller/AlertController.h"
#include "uikit/alerts/AlertBuilder.h"
#include "uikit/controllers/ViewControllerUtilities.h"
#include "uikit/helpers/InstalledEffectPorts.h"
#include "uikit/helpers/ViewHelpers.h"
#include "uikit/theme/Styles.h"
#include "uikit/theme/ThemeConfiguration.h"
#include "video/meeting/HLVChime.h"
#include "video/meeting/MainQueueHop.h"
#include "video/pool/VideoConnectionPool.h"
#include "video/screen/VideoSessionViewController.h"

// What the screen does with the connection's reports and the control bar's taps, what it tells
// the host, and how a visit ends.
namespace halvoran::video {
namespace video_session_events_detail {

using texts::VideoStrings;

// The pool takes over the connection's reports this long after the patient hangs up.
constexpr platform::Duration kPoolTakeOverDelay = std::chrono::seconds(3);
// The number of seconds transcriptionFailed keeps its notice on the HUD.
constexpr double kTranscriptionNoticeSeconds = 2;
// Audio devices beyond a phone's own two (handset and speaker) are offered at the first preview.
constexpr std::size_t kDevicesWorthAMenu = 3;

// Returns null when the installed ports carry no delegate provider, so every caller checks before
// reporting.
std::shared_ptr<HalvoranDelegate> hostDelegate() {
  const auto ports = uikit::installedEffectPorts();
  return ports.delegate ? ports.delegate() : nullptr;
}

// Logs at info level with no category, tagged with the caller's function name. debug below differs
// only in level.
void info(std::string message, std::string_view function) {
  logging::Logger::log([&message] { return std::move(message); }, logging::LogType::info,
                       logging::LogCategory::none, function);
}

void debug(std::string message, std::string_view function) {
  logging::Logger::log([&message] { return std::move(message); }, logging::LogType::debug,
                       logging::LogCategory::none, function);
}

const char* flag(bool value) {
  return value ? "true" : "false";
}

void springAnimate(const ui::View::Animations& animations,
                   ui::View::AnimationCompletion completion = {}) {
  // Uses the same spring duration as showTranscriptMode. Beginning from the current state lets a
  // quick second tap continue from where the views are mid-animation.
  ui::View::animate(VideoSessionViewController::kLayoutSpringDuration, 0, 1.0, 0,
                    ui::animationBeginFromCurrentState, animations, std::move(completion));
}

// Drops the constraints that hold `view` in `container` and its own.
void unpin(ui::View& view, ui::View& container) {
  // Collects every constraint of the container that touches the view's subtree, deactivates them,
  // and then removes the view's own constraints.
  std::vector<ui::ConstraintPtr> holding;
  for (const auto& constraint : container.constraints()) {
    if (constraint->touchesSubtree(view)) holding.push_back(constraint);
  }
  ui::LayoutConstraint::deactivate(holding);
  view.removeConstraints(view.constraints());
}

}  // namespace video_session_events_detail

namespace events_detail = video_session_events_detail;

// ---- reports to the host and the store

VideoSessionViewController::StatusAttributes VideoSessionViewController::statusAttributes(
    const std::string& reason) const {
  // These keys and values are what the host receives with every status and error.
  return {{"Reason", reason},
          {"Video Meeting ID", sessionId_},
          {"Stream ID", streamId_},
          {"Encounter ID", encounterId_}};
}

// Nothing is reported when no host delegate is installed.
void VideoSessionViewController::reportStatus(const std::string& reason) const {
  if (const auto host = events_detail::hostDelegate()) {
    host->videoSessionConnectionStatus(statusAttributes(reason));
  }
}

void VideoSessionViewController::didFail(const std::optional<platform::NSError>& error,
                                         const std::string& reason) {
  const auto title =
      texts::localized(texts::VideoStrings::connectionFailedTitle, "Failed to Connect Video");
  // The error is dispatched to the store even when `error` is empty, so the user always sees the
  // failure title.
  if (const auto& store =
          uikit::ThemeConfiguration::container().resolve(core::DI::Name::mainStore)) {
    store->dispatch(core::App::Action::error(net::CError::make(title, error)));
  }
  // Only a real error reaches the host. The same attributes then go with both the error and the
  // status report.
  if (!error) return;
  const auto attributes = statusAttributes(reason);
  if (const auto host = events_detail::hostDelegate()) host->errorReceived(*error, attributes);
  if (const auto host = events_detail::hostDelegate()) {
    host->videoSessionConnectionStatus(attributes);
  }
}

void VideoSessionViewController::didUpdateStatus(const std::string& status) {
  reportStatus(status);
}

// ---- alerts whose OK ends the visit

void VideoSessionViewController::presentEndingAlert(const std::string& message) {
  // The alert has an empty title and shows only the message. Its one action ends the visit.
  const auto builder =
      uikit::alertBuilder()->init(self(), "", message, ui::AlertControllerStyle::alert);
  auto ok = builder->actionBuilder(texts::localized(texts::SharedStrings::okButtonTitle, "OK"),
                                   ui::AlertActionStyle::defaultStyle,
                                   [weak = std::weak_ptr(self())](ui::AlertAction&) {
                                     // The action holds the screen weakly. If the screen is
                                     // already gone, OK only closes the alert.
                                     if (const auto screen = weak.lock())
                                       screen->endSessionAndClose();
                                   });
  builder->alert()->addAction(std::move(ok));
  builder->present();
}

void VideoSessionViewController::showMessage(const std::string& message) {
  presentEndingAlert(message);
}

void VideoSessionViewController::providerDidEndSession(const std::shared_ptr<VideoConnection>&) {
  presentEndingAlert(
      texts::localized(texts::VideoStrings::providerEndedCallMessage, "Provider ended video call"));
}

void VideoSessionViewController::didDisconnectFromSession(const std::shared_ptr<VideoConnection>&) {
  // Safe to call after a dismiss, because closeScreen acts only the first time.
  closeScreen();
}

// The screen is closed at once by the disconnection's own report; the pool takes the connection's
// later reports a little after, or when the screen goes, whichever comes first.
void VideoSessionViewController::didTapDismiss() {
  tearDownSession();
  // The destructor reads this flag, so a screen destroyed before the timer fires still hands the
  // connection over.
  poolTakeOverDue_ = true;
  // After kPoolTakeOverDelay (3 seconds), the pool becomes the connection's delegate and the
  // screen closes. If the disconnection report already closed it, closeScreen does nothing.
  poolTakeOver_ = core::afterOnMain(*platform::Runtime::shared(), events_detail::kPoolTakeOverDelay,
                                    [weak = std::weak_ptr(self())] {
                                      const auto screen = weak.lock();
                                      if (!screen) return;
                                      screen->handConnectionToPool();
                                      screen->closeScreen();
                                    });
  reportStatus(std::string(HLVChime::kDisconnectedStatus));
}

void VideoSessionViewController::handConnectionToPool() {
  // The flag is cleared first so the destructor does not hand over a second time. Without a
  // registered pool, the connection keeps its current delegate.
  poolTakeOverDue_ = false;
  if (const auto& pool = uikit::ThemeConfiguration::container().resolve(videoConnectionPoolKey)) {
    connection_->setDelegate(pool);
  }
}

// ---- video views

void VideoSessionViewController::didAddLocalVideo(const std::shared_ptr<ui::View>& view,
                                                  std::optional<double> aspect) {
  if (!view) return;
  // The preview is resized to the video's aspect before the view is placed in it.
  if (aspect) resizePublisher(*aspect);
  publisherContainer_->addSubview(view);
  uikit::pinToEdges(*view, *publisherContainer_);
  // The audio-device offer happens only for the first local video. Later additions skip it because
  // askedForAudio_ stays true.
  if (!askedForAudio_) offerAudioDevicesIfMany();
  askedForAudio_ = true;
}

void VideoSessionViewController::offerAudioDevicesIfMany() {
  const auto& session = connection_->session();
  // Without a session or its audio-video facade, no menu is offered.
  if (!session || !session->audioVideo()) return;
  // A phone with only a handset and a speaker lists 2 devices and gets no menu. Adding a headset
  // makes 3, and the menu appears.
  if (session->audioVideo()->listAudioDevices().size() >= events_detail::kDevicesWorthAMenu) {
    presentAudioDeviceMenu();
  }
}

void VideoSessionViewController::presentAudioDeviceMenu() {
  // If the connection returns no menu, nothing is presented. The menu is anchored to the control
  // bar's settings button.
  if (const auto menu = connection_->audioDeviceMenu(controlBar_->settingsButton())) {
    present(menu, uikit::transitionsAnimate());
  }
}

void VideoSessionViewController::didAddRemoteVideo(const std::shared_ptr<ui::View>& view) {
  if (!view) return;
  // When remote video arrives, the loader is hidden and its two circles are taken out of the view
  // hierarchy.
  loader_->setHidden(true);
  loader_->circle1()->removeFromSuperview();
  loader_->circle2()->removeFromSuperview();
  remoteContainer_->addSubview(view);
  uikit::pinToEdges(*view, *remoteContainer_);
}

void VideoSessionViewController::didRemoveRemoteVideo() {
  // The loader shows and animates again while remote video is absent.
  loader_->setHidden(false);
  loader_->startAnimating();
  // The subviews are copied before the first one is removed, so shown[1] still refers to the view
  // that was second.
  const auto shown = remoteContainer_->subviews();
  if (shown.empty()) return;
  shown.front()->removeFromSuperview();
  if (shown.size() > 1) events_detail::unpin(*shown[1], *remoteContainer_);
}

void VideoSessionViewController::didChangeAspect(bool isLocal, double aspect) {
  // The preview always follows its own aspect. The remote view follows only in transcript mode.
  // The large layout has no remote size constraints, and resize does nothing without them.
  if (isLocal) {
    resizePublisher(aspect);
  } else if (transcriptMode_ == VideoChatMode::transcriptMode) {
    resizeRemoteWindow(aspect);
  }
}

// Any change in the device list reopens the device menu.
void VideoSessionViewController::audioDevicesDidChange() {
  presentAudioDeviceMenu();
}

void VideoSessionViewController::didTapChangeAudioDevice() {
  presentAudioDeviceMenu();
}

// ---- the microphone and the camera

bool VideoSessionViewController::didToggleMute() {
  // Returns whether the microphone is open. The log prints the opposite as isMuted.
  connection_->toggleMute();
  const bool open = connection_->isMicEnabled();
  events_detail::info(description() + ": Toggled mute, isMuted: " + events_detail::flag(!open),
                      "didToggleMute()");
  return open;
}

void VideoSessionViewController::didSwapCamera() {
  const auto& session = connection_->session();
  // The camera is read before switchCamera, so the logged position is the one being left. With no
  // camera known, the log says front.
  const auto camera =
      session && session->audioVideo() ? session->audioVideo()->getActiveCamera() : std::nullopt;
  const bool back = camera && camera->type == meeting::MediaDeviceType::videoBackCamera;
  events_detail::info(
      description() + ": Camera position changed, cameraPosition: " + (back ? "back" : "front"),
      "didSwapCamera()");
  connection_->switchCamera();
}

bool VideoSessionViewController::didToggleVideo() {
  connection_->toggleVideo();
  const bool on = connection_->isCameraOn();
  events_detail::info(description() + ": Toggled video, isVideoOn: " + events_detail::flag(on),
                      "didToggleVideo()");
  return on;
}

// ---- captions and layouts

void VideoSessionViewController::setCaptionsTint(bool shown) {
  // The captions button uses the success colour while captions are shown and white otherwise.
  controlBar_->closedCapButton()->setTintColor(
      shown ? uikit::Styles::color(uikit::Styles::Color::success) : ui::Color::white());
}

void VideoSessionViewController::didToggleClosedCaptions() {
  // Three cases. In transcript mode, go back to the large layout with captions hidden. If the
  // overlay is visible, fade it out. If captions are hidden, request transcription when needed and
  // fade the overlay in.
  if (transcriptMode_ == VideoChatMode::transcriptMode) {
    setCaptionsTint(false);
    animateBackToLarge(true);
    return;
  }
  // A nonzero alpha here means the overlay is showing in the large layout.
  if (tableView_->alpha() != 0) {
    setCaptionsTint(false);
    events_detail::springAnimate([this] { tableView_->setAlpha(0); });
    return;
  }
  if (!transcriptionIsOn_) requestTranscription("didToggleClosedCaptions()");
  const auto weak = std::weak_ptr(self());
  // The table reloads only after the fade-in completes. An interrupted animation (finished false)
  // skips the reload.
  events_detail::springAnimate([this] { tableView_->setAlpha(1); },
                               [weak](bool finished) {
                                 const auto screen = weak.lock();
                                 if (screen && finished) screen->tableView_->reloadData();
                               });
  setCaptionsTint(true);
}

void VideoSessionViewController::toggleTranscriptionMode() {
  // Both branches end with captions visible. Leaving transcript mode passes false, so the table
  // keeps its alpha.
  setCaptionsTint(true);
  if (transcriptMode_ == VideoChatMode::transcriptMode) {
    animateBackToLarge(false);
    return;
  }
  if (!transcriptionIsOn_) requestTranscription("toggleTranscriptionMode()");
  showTranscriptMode();
}

void VideoSessionViewController::animateBackToLarge(bool hidingCaptions) {
  const auto weak = std::weak_ptr(self());
  // The mode switches to largeView only in the completion. Until then the table still counts one
  // section per caption.
  events_detail::springAnimate([this, hidingCaptions] { restoreLargeView(hidingCaptions); },
                               [weak](bool finished) {
                                 const auto screen = weak.lock();
                                 if (!screen || !finished) return;
                                 screen->transcriptMode_ = VideoChatMode::largeView;
                                 screen->tableView_->reloadData();
                               });
}

// A request that is out counts as on; only an answer without a session turns it off again, so
// that the next use of either control asks once more.
void VideoSessionViewController::requestTranscription(std::string function) {
  // Set before the request goes out, so a second tap while waiting sends no second request.
  transcriptionIsOn_ = true;
  const auto ports = uikit::installedEffectPorts();
  // The answer holds the screen weakly, so a screen closed in the meantime ignores it. Only an
  // answer without a session calls transcriptionFailed.
  auto answered = [weak = std::weak_ptr(self()), function = std::move(function)](
                      const std::optional<model::VideoSession>& session) {
    if (session) {
      events_detail::debug("This session Id is " + std::to_string(session->id), function);
      return;
    }
    events_detail::debug("No Session on transcription start", function);
    if (const auto screen = weak.lock()) screen->transcriptionFailed();
  };
  core::updateVideoSession(
      uikit::ThemeConfiguration::container(), ports, std::to_string(sessionObjectId_),
      [queue = ports.mainQueue ? ports.mainQueue : platform::Runtime::shared()->mainQueue(),
       answered = std::move(answered)](std::optional<model::VideoSession> session) {
        // The answer hops to the main queue before it touches the screen's state.
        onMainQueue(queue, [answered, session = std::move(session)] { answered(session); });
      });
}

void VideoSessionViewController::transcriptionFailed() {
  // Clearing the flag lets the next captions or transcript tap send a new request. The notice is
  // shown only when a HUD is installed.
  transcriptionIsOn_ = false;
  if (const auto hud = uikit::installedEffectPorts().hud) {
    hud->showFailedThemed(texts::localized(texts::VideoStrings::transcriptionFailedMessage,
                                           "Live captions are not available right now."),
                          true, events_detail::kTranscriptionNoticeSeconds);
  }
}

}  // namespace halvoran::video
