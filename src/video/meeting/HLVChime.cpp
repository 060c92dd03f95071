/*
 * Builds one meeting session from a visit's credentials, then starts it in steps on the global
 * queue while a `disconnect()` from the main thread may overtake it at any step. Stop state lives
 * in `stopped_` under `stopMutex_`. The camera and microphone flags are atomics readable from any
 * thread, and the delegate sits under `delegateMutex_`. Outcomes reach the delegate through
 * `report`, which reads the delegate only when the main-queue task runs. The expected order is
 * `make`, then `setDelegate`, then `connect`; `disconnect` may come at any time and wins.
 */
#include "video/meeting/HLVChime.h"

#include <map>
#include <utility>

#include "core/effects/EffectPorts.h"
#include "logging/Logger.h"
#include "platform/dispatch/Runtime.h"
#include "platform/meeting/MeetingSessionFactory.h"
#include "platform/texts/ConversationTexts.h"
#include "platform/ui/view/View.h"
#include "uikit/helpers/InstalledHud.h"
#include "video/captions/CaptionsModel.h"
#include "video/meeting/ChimeLog.h"
#include "video/meeting/MeetingConfiguration.h"

namespace halvoran::video {
namespace hlv_chime_detail {

// `insert_or_assign` makes a later attendee win: given ids "a", "b", "a", the map keeps the second
// "a" entry and "b".
std::map<std::string, model::VideoAttendee> speakersById(
    const std::vector<model::VideoAttendee>& attendees) {
  std::map<std::string, model::VideoAttendee> names;
  for (const auto& attendee : attendees) names.insert_or_assign(attendee.attendeeId, attendee);
  return names;
}

}  // namespace hlv_chime_detail

using chime_log::debug;

std::shared_ptr<HLVChime> HLVChime::make(const std::string& meetingId,
                                         const std::string& attendeeId,
                                         const std::string& externalUserId,
                                         const std::string& joinToken,
                                         const model::VideoURLs& videoURLs,
                                         const std::optional<model::Encounter>& /*encounter*/,
                                         const std::vector<model::VideoAttendee>& attendees) {
  const auto runtime = platform::Runtime::shared();
  auto logger = std::make_shared<meeting::ConsoleLogger>(
      std::string(kLoggerName), meeting::logLevelFromRaw(kLoggerLevel).value());
  auto session = meeting::makeMeetingSession(
      meetingConfiguration(meetingId, attendeeId, externalUserId, joinToken, videoURLs), logger);
  // The session is only built here; nothing connects until `connect()`. The captions get their
  // speaker names before the wrapper is returned.
  auto chime = std::make_shared<HLVChime>(Tag{}, runtime->mainQueue(), runtime->globalQueue(),
                                          std::move(logger), std::move(session));
  chime->captionsModel_->setAttendeeNames(hlv_chime_detail::speakersById(attendees));
  debug("Video Session Created",
        "init(meetingId:attendeeId:externalUserId:joinToken:videoURLs:encounter:attendees:)");
  return chime;
}

HLVChime::HLVChime(Tag, platform::QueuePtr mainQueue, platform::QueuePtr globalQueue,
                   std::shared_ptr<meeting::ConsoleLogger> logger,
                   std::shared_ptr<meeting::MeetingSession> session)
    : captionsModel_(CaptionsModel::make()),
      logger_(std::move(logger)),
      session_(std::move(session)),
      mainQueue_(std::move(mainQueue)),
      globalQueue_(std::move(globalQueue)) {}

// For sources with ids "x", "y" and "z" this gives "x, y, z". An empty list gives an empty string.
std::string HLVChime::joinedAttendeeIds(const std::vector<meeting::RemoteVideoSource>& sources) {
  std::string joined;
  for (std::size_t i = 0; i < sources.size(); ++i) {
    if (i > 0) joined += ", ";
    joined += sources[i].attendeeId;
  }
  return joined;
}

std::shared_ptr<ChimeDelegate> HLVChime::delegate() const {
  const std::lock_guard lock(delegateMutex_);
  return delegate_.lock();
}

// The disconnection is reported after the lock is released, because `report` reads the delegate
// through `delegate()`, which takes the same mutex.
void HLVChime::setDelegate(const std::shared_ptr<ChimeDelegate>& delegate) {
  {
    const std::lock_guard lock(delegateMutex_);
    delegate_ = delegate;
  }
  // A start that wound down after a stop tells whoever takes the connection over that it ended.
  if (delegate && startOvertaken_.load()) reportDisconnection();
}

bool HLVChime::stopped() const {
  const std::lock_guard lock(stopMutex_);
  return stopped_;
}

// Checks for a stop before the step and again after it. Only the second check can find a stop that
// arrived while the step ran.
template <class Step>
bool HLVChime::startStep(Step step, bool startsCamera) {
  if (stopped()) return false;
  step();
  if (!stopped()) return true;
  // The stop came while the step ran: what the step started is stopped again after it.
  if (startsCamera) session_->audioVideo()->stopLocalVideo();
  session_->audioVideo()->stop();
  startOvertaken_.store(true);
  reportDisconnection();
  return false;
}

// Checking and setting under `stopMutex_` means `disconnect` cannot land between them, so the
// camera flag is never set after a stop.
bool HLVChime::markCameraOnUnlessStopped() {
  const std::lock_guard lock(stopMutex_);
  if (stopped_) return false;
  isCameraOn_.store(true);
  return true;
}

void HLVChime::reportDisconnection() {
  report([](ChimeDelegate& receiver, const std::shared_ptr<HLVChime>& self) {
    receiver.didDisconnectFromSession(self);
  });
}

void HLVChime::connect() {
  debug("connect called", "connect()");
  // Observers are registered on the calling thread before the start is queued, so the start's
  // events find them in place.
  registerObservers();
  // The start holds the wrapper until it has run, whoever else lets go of it.
  globalQueue_->async([self = shared_from_this()] { self->startSession(); });
}

// Each observer is this wrapper itself. The transcript observer is added only when the session
// supports transcript events.
void HLVChime::registerObservers() {
  const auto self = shared_from_this();
  session_->audioVideo()->addAudioVideoObserver(self);
  session_->audioVideo()->addVideoTileObserver(self);
  session_->audioVideo()->addRealtimeObserver(self);
  if (session_->audioVideo()->supportsTranscriptEvents()) {
    session_->audioVideo()->addRealtimeTranscriptEventObserver(self);
  }
  session_->audioVideo()->addDeviceChangeObserver(self);
}

// A stop wins over every step still on its way: nothing starts after it, and nothing reports a
// start or a failure once it came.
void HLVChime::startSession() {
  // A failing camera after a started session leaves the audio connected; nothing is retried.
  const auto& media = session_->audioVideo();
  // Holds the error of whichever start step last ran, if it returned one.
  std::optional<platform::NSError> failure;
  if (!startStep([&] { failure = media->start(); })) return;
  // The local camera starts only if the media start gave no error; `true` makes an overtaking stop
  // also stop the camera.
  if (!failure && !startStep([&] { failure = media->startLocalVideo(); }, true)) return;
  if (failure) {
    // A failure is reported only while the session has not been stopped, but it is logged either
    // way.
    if (!stopped()) handleError(*failure, std::string(kSessionError));
    logging::Logger::logError(failure->localizedDescription(), "Video Error",
                              logging::LogCategory::none, "connect()");
    return;
  }
  if (!markCameraOnUnlessStopped()) return;
  if (!startStep([&] { media->startRemoteVideo(); })) return;
  // The stop check runs again on the main queue, so a disconnect that came after this task was
  // queued suppresses the connected status.
  report([](ChimeDelegate& receiver, const std::shared_ptr<HLVChime>& self) {
    if (!self->stopped()) receiver.didUpdateStatus(std::string(kConnectedStatus));
  });
  debug("Video start", "connect()");
}

void HLVChime::handleError(const platform::NSError& error, const std::string& reason) {
  // The error and reason are copied into the call, because it runs later on the main queue.
  report(
      [error, reason](ChimeDelegate& receiver, const auto&) { receiver.didFail(error, reason); });
  logging::Logger::log([&error] { return error.localizedDescription(); }, logging::LogType::error,
                       logging::LogCategory::none, "handleError(error:reason:)");
}

// `stopped_` is set first so that every pending start step sees it before the session is stopped.
void HLVChime::disconnect() {
  {
    const std::lock_guard lock(stopMutex_);
    stopped_ = true;
  }
  session_->audioVideo()->stop();
  dropView(publisher_);
  startingAspect_.reset();
  dropView(subscriber_);
  reportDisconnection();
  report([](ChimeDelegate& receiver, const auto&) {
    receiver.didUpdateStatus(std::string(kDisconnectedStatus));
  });
}

void HLVChime::dropView(std::optional<VideoStream>& stream) {
  // The view leaves its superview before the stream is cleared; a stream without a view is simply
  // cleared.
  if (stream && stream->view) stream->view->removeFromSuperview();
  stream.reset();
}

void HLVChime::toggleVideo() {
  // Turning the camera off runs on the caller's thread. Turning it on is queued, and skipped if
  // the wrapper is gone by then.
  if (isCameraOn_.load()) {
    session_->audioVideo()->stopLocalVideo();
    isCameraOn_.store(false);
    postNoCameraNotice(texts::localized(texts::VideoStrings::localVideoDisabled, "Video disabled"));
    return;
  }
  globalQueue_->async([weak = weak_from_this()] {
    if (const auto self = weak.lock()) self->startCameraAgain();
  });
}

void HLVChime::postNoCameraNotice(std::string text) const {
  mainQueue_->async([text = std::move(text)] {
    if (const auto hud = uikit::installedHud()) {
      hud->showIconThemed(text, core::HudIcon::noCamera, true, kCameraNoticeSeconds);
    }
  });
}

// Repeats only the camera step of the start, with the same stop and error rules.
void HLVChime::startCameraAgain() {
  std::optional<platform::NSError> failure;
  if (!startStep([&] { failure = session_->audioVideo()->startLocalVideo(); }, true)) return;
  if (failure) {
    if (!stopped()) handleError(*failure, std::string(kSessionError));
    logging::Logger::logError(failure->localizedDescription(), "Video Error: Camera Toggle",
                              logging::LogCategory::none, "toggleVideo()");
    return;
  }
  // If a stop came in the meantime, the result is ignored and the camera flag stays false.
  markCameraOnUnlessStopped();
}

void HLVChime::toggleMute() {
  const bool enabled = isMicEnabled_.load();
  // The flag flips only when the client reports a change. For example, if the mic is enabled and
  // the mute call returns false, the flag stays true.
  const bool changed = enabled ? session_->audioVideo()->realtimeLocalMute()
                               : session_->audioVideo()->realtimeLocalUnmute();
  if (changed) isMicEnabled_.store(!enabled);
}

void HLVChime::switchCamera() {
  // The switch runs on the global queue and is skipped once the wrapper is gone.
  globalQueue_->async([weak = weak_from_this()] {
    if (const auto self = weak.lock()) self->session_->audioVideo()->switchCamera();
  });
}

}  // namespace halvoran::video
