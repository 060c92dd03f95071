/*
 * Implements HLVChime's meeting observers. Most handlers copy their arguments into an `onMain`
 * closure, log through `debug`, and pass a status line to the delegate through `sendStatus`. When
 * an audio or video session stops, `sessionStopped` receives that session's own invalid code. Only
 * a matching code removes the remote view and shows a message. Join and leave events keep
 * `currentAttendeeList_` up to date, and each batch of leaves runs `checkProviderGone`, which
 * treats a short list as the provider ending the visit. Transcripts skip the main-queue hop.
 */
#include <algorithm>

#include "platform/texts/ConversationTexts.h"
#include "platform/ui/view/View.h"
#include "video/captions/CaptionsModel.h"
#include "video/meeting/ChimeLog.h"
#include "video/meeting/HLVChime.h"

// What the meeting reports to the wrapper. The client calls on threads of its own; each event is
// handled on the main queue, in arrival order, so the fields, the render views and the delegate
// calls are touched on one thread. Transcripts go straight to the captions model, which queues
// them.
namespace halvoran::video {
namespace hlv_chime_events_detail {

// The audio and the video session codes that mean the session is no longer valid.
constexpr int kAudioSessionInvalid = 63;
constexpr int kVideoSessionInvalid = 12;
// With fewer attendees than this the provider has gone.
constexpr std::size_t kVisitAttendees = 2;

// Gives the text form of a reconnecting flag, used in both the log lines and the status lines.
const char* flagText(bool flag) {
  return flag ? "true" : "false";
}

// Gives the client's own description of the status code, used when logging and reporting.
std::string codeText(const meeting::MeetingSessionStatus& status) {
  return meeting::description(status.statusCode);
}

}  // namespace hlv_chime_events_detail

using chime_log::debug;
using hlv_chime_events_detail::codeText;
using hlv_chime_events_detail::flagText;

// The text is moved into the report closure. The closure ignores the second value that `report`
// passes it, and the delegate receives only the text.
void HLVChime::sendStatus(std::string text) {
  report([text = std::move(text)](ChimeDelegate& receiver, const auto&) {
    receiver.didUpdateStatus(text);
  });
}

// ---- AudioVideoObserver

void HLVChime::audioSessionDidStartConnecting(bool reconnecting) {
  // The flag is copied into the closure because the handler can return before the main queue runs
  // it.
  onMain([reconnecting](HLVChime& self) {
    debug(
        [reconnecting] {
          return std::string("audioSessionDidStartConnecting: ") + flagText(reconnecting);
        },
        "audioSessionDidStartConnecting(reconnecting:)");
    self.sendStatus(std::string("Session audio started connecting: ") + flagText(reconnecting));
  });
}

void HLVChime::audioSessionDidStart(bool reconnecting) {
  onMain([reconnecting](HLVChime& self) {
    debug("audioSessionDidStart", "audioSessionDidStart(reconnecting:)");
    self.sendStatus(std::string("Session audio started: ") + flagText(reconnecting));
  });
}

void HLVChime::audioSessionDidDrop() {
  onMain([](HLVChime& self) {
    debug("audioSessionDidDrop", "audioSessionDidDrop()");
    self.sendStatus("Session audio dropped");
  });
}

void HLVChime::audioSessionDidStopWithStatus(const meeting::MeetingSessionStatus& sessionStatus) {
  onMain([sessionStatus](HLVChime& self) {
    self.sendStatus("Session audio disconnected: " + codeText(sessionStatus));
    // Audio passes `kAudioSessionInvalid` and video passes `kVideoSessionInvalid`, so each session
    // is judged only against its own code.
    self.sessionStopped(sessionStatus, hlv_chime_events_detail::kAudioSessionInvalid,
                        "audioSessionDidStopWithStatus");
  });
}

void HLVChime::videoSessionDidStopWithStatus(const meeting::MeetingSessionStatus& sessionStatus) {
  onMain([sessionStatus](HLVChime& self) {
    self.sendStatus("Session video disconnected: " + codeText(sessionStatus));
    self.sessionStopped(sessionStatus, hlv_chime_events_detail::kVideoSessionInvalid,
                        "videoSessionDidStopWithStatus");
  });
}

// An invalid session takes the remote video away and tells the patient; any other code is only
// logged. Nothing is stopped or retried.
void HLVChime::sessionStopped(const meeting::MeetingSessionStatus& sessionStatus, int invalidCode,
                              std::string_view function) {
  // For example, an audio stop with raw code 63 drops the remote video. A video stop with raw code
  // 63 is only logged, because video compares against 12. Any non-matching code returns after
  // logging and changes no state.
  if (meeting::rawValue(sessionStatus.statusCode) != invalidCode) {
    debug([&] { return std::string(function) + ": " + codeText(sessionStatus); },
          std::string(function) + "(sessionStatus:)");
    return;
  }
  // The remote view is removed before the message is reported, so the delegate has already heard
  // `didRemoveRemoteVideo` when it shows the message.
  dropRemoteVideo();
  const auto message = texts::localized(texts::VideoStrings::sessionInvalidErrorMessage,
                                        "The video session is no longer valid.");
  report([message](ChimeDelegate& receiver, const auto&) { receiver.showMessage(message); });
}

void HLVChime::dropRemoteVideo() {
  // The stored remote stream goes through `dropView`, and then the delegate is told the remote
  // video has gone. Both `sessionStopped` and `checkProviderGone` reach this path.
  dropView(subscriber_);
  report([](ChimeDelegate& receiver, const auto&) { receiver.didRemoveRemoteVideo(); });
}

void HLVChime::audioSessionDidCancelReconnect() {
  onMain([](HLVChime& self) {
    debug("audioSessionDidCancelReconnect", "audioSessionDidCancelReconnect()");
    self.sendStatus("Session audio failed to reconnect: ");
    const auto message = texts::localized(texts::VideoStrings::sessionReconnectErrorMessage,
                                          "Failed to reconnect to video call.");
    // The patient is told the reconnect failed; nothing here ends the session or tries again.
    self.report([message](ChimeDelegate& receiver, const auto&) { receiver.showMessage(message); });
  });
}

void HLVChime::connectionDidRecover() {
  onMain([](HLVChime& self) {
    debug("connectionDidRecover", "connectionDidRecover()");
    self.sendStatus("Connection recovered");
  });
}

void HLVChime::connectionDidBecomePoor() {
  onMain([](HLVChime& self) {
    debug("connectionDidBecomePoor", "connectionDidBecomePoor()");
    self.sendStatus("Poor connection");
  });
}

void HLVChime::videoSessionDidStartConnecting() {
  onMain([](HLVChime& self) {
    debug("videoSessionDidStartConnecting", "videoSessionDidStartConnecting()");
    self.sendStatus("Session video started connecting: ");
  });
}

void HLVChime::videoSessionDidStartWithStatus(const meeting::MeetingSessionStatus& sessionStatus) {
  onMain([sessionStatus](HLVChime& self) {
    debug([&] { return "videoSessionDidStartWithStatus: " + codeText(sessionStatus); },
          "videoSessionDidStartWithStatus(sessionStatus:)");
    self.sendStatus("Session video started: " + codeText(sessionStatus));
  });
}

void HLVChime::remoteVideoSourcesDidBecomeAvailable(
    const std::vector<meeting::RemoteVideoSource>& sources) {
  onMain([sources](HLVChime& self) {
    debug("remoteVideoSourcesDidBecomeAvailable", "remoteVideoSourcesDidBecomeAvailable(sources:)");
    self.sendStatus("Remote video connected, attendee id: " + joinedAttendeeIds(sources));
  });
}

void HLVChime::remoteVideoSourcesDidBecomeUnavailable(
    const std::vector<meeting::RemoteVideoSource>& sources) {
  onMain([sources](HLVChime& self) {
    debug("remoteVideoSourcesDidBecomeUnavailable",
          "remoteVideoSourcesDidBecomeUnavailable(sources:)");
    self.sendStatus("Remote video disconnected, attendee id: " + joinedAttendeeIds(sources));
    // Losing the remote sources also posts the "host video is unavailable" notice, besides the
    // status line.
    self.postNoCameraNotice(
        texts::localized(texts::VideoStrings::hostVideoIsUnavailable, "Host video is unavailable"));
  });
}

// The availability value is ignored; the event is only logged.
void HLVChime::cameraSendAvailabilityDidChange(bool /*available*/) {
  onMain([](HLVChime&) {
    debug("cameraSendAvailabilityDidChange", "cameraSendAvailabilityDidChange(available:)");
  });
}

// ---- RealtimeObserver

void HLVChime::volumeDidChange(const std::vector<meeting::VolumeUpdate>& /*volumeUpdates*/) {}

void HLVChime::signalStrengthDidChange(const std::vector<meeting::SignalUpdate>& /*updates*/) {
  onMain([](HLVChime&) {
    debug("signalStrengthDidChange", "signalStrengthDidChange(signalUpdates:)");
  });
}

void HLVChime::attendeesDidJoin(const std::vector<meeting::AttendeeInfo>& attendeeInfo) {
  onMain([attendeeInfo](HLVChime& self) {
    for (const auto& attendee : attendeeInfo) {
      // Ids are appended without a duplicate check, so a repeated join event lists the same id
      // twice.
      self.currentAttendeeList_.push_back(attendee.attendeeId);
      debug([&] { return attendee.attendeeId + " joined the meeting"; },
            "attendeesDidJoin(attendeeInfo:)");
    }
  });
}

void HLVChime::attendeesDidLeave(const std::vector<meeting::AttendeeInfo>& attendeeInfo) {
  onMain([attendeeInfo](HLVChime& self) {
    auto& list = self.currentAttendeeList_;
    for (const auto& attendee : attendeeInfo) {
      debug([&] { return attendee.attendeeId + " left the meeting"; },
            "attendeesDidLeave(attendeeInfo:)");
      // Erase-remove takes out every copy of the id, so a duplicate left by a repeated join is
      // cleared by a single leave.
      list.erase(std::remove(list.begin(), list.end(), attendee.attendeeId), list.end());
    }
    // The check runs once, after the whole batch has been removed, not once for each attendee who
    // left.
    self.checkProviderGone();
  });
}

// With fewer than patient and provider listed the provider has gone: the remote video goes and
// the delegate hears that the provider ended the visit. The session itself goes on.
void HLVChime::checkProviderGone() {
  // Trace: patient and provider listed gives size 2, so the method returns. After the provider
  // leaves, size is 1, which is below `kVisitAttendees`, so the view is dropped. Every later leave
  // while the list stays short repeats the drop and the report.
  if (currentAttendeeList_.size() >= hlv_chime_events_detail::kVisitAttendees) return;
  dropRemoteVideo();
  // The wrapper's own shared pointer is passed, so a delegate such as the pool can match it
  // against the connections it holds.
  report([](ChimeDelegate& receiver, const std::shared_ptr<HLVChime>& self) {
    receiver.providerDidEndSession(self);
  });
  sendStatus("Provider ended the video session");
}

void HLVChime::attendeesDidDrop(const std::vector<meeting::AttendeeInfo>& attendeeInfo) {
  onMain([attendeeInfo](HLVChime& self) {
    for (const auto& attendee : attendeeInfo) {
      debug([&] { return attendee.attendeeId + " dropped from the meeting"; },
            "attendeesDidDrop(attendeeInfo:)");
      // One status line is sent per dropped attendee, and it carries no id; the attendee list
      // itself is left unchanged.
      self.sendStatus("Attendee dropped: ");
    }
  });
}

void HLVChime::attendeesDidMute(const std::vector<meeting::AttendeeInfo>& /*attendeeInfo*/) {
  onMain([](HLVChime&) { debug("attendeesDidMute", "attendeesDidMute(attendeeInfo:)"); });
}

void HLVChime::attendeesDidUnmute(const std::vector<meeting::AttendeeInfo>& /*attendeeInfo*/) {
  onMain([](HLVChime&) { debug("attendeesDidUnmute", "attendeesDidUnmute(attendeeInfo:)"); });
}

// ---- TranscriptEventObserver: the captions model queues the event itself.

void HLVChime::transcriptEventDidReceive(const meeting::TranscriptEvent& transcriptEvent) {
  // This is called on the client's thread and does not go through `onMain`; the captions model
  // receives the event directly.
  captionsModel_->addTranscriptEvent(transcriptEvent);
}

// ---- DeviceChangeObserver

void HLVChime::audioDeviceDidChange(const std::vector<meeting::MediaDevice>& /*deviceList*/) {
  // The new device list is ignored; the delegate hears only that the devices changed and must list
  // them again itself.
  onMain([](HLVChime& self) {
    debug("audioDeviceDidChange called", "audioDeviceDidChange(freshAudioDeviceList:)");
    self.report([](ChimeDelegate& receiver, const auto&) { receiver.audioDevicesDidChange(); });
  });
}

}  // namespace halvoran::video
