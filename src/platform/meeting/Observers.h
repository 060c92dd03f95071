/*
 * Declares five callback interfaces for a meeting session's reports: audio and video session
 * state, video tiles, realtime attendee and signal changes, transcription events, and audio device
 * changes. Each interface has only pure virtual handlers and a virtual destructor, so an
 * implementer must define every handler, even for events it ignores, and can be destroyed through
 * a pointer to the interface.
 */
#pragma once

#include <vector>

#include "MediaRecords.h"
#include "TranscriptEvent.h"

// What a meeting session reports. The session holds its observers weakly and calls them on threads
// of its own choosing; an observer that must touch views hops to the main queue itself.
namespace halvoran::meeting {

// The status-carrying methods take MeetingSessionStatus by const reference, so an observer that
// keeps a status past the call must copy it.
class AudioVideoObserver {
 public:
  virtual ~AudioVideoObserver() = default;
  virtual void audioSessionDidStartConnecting(bool reconnecting) = 0;
  virtual void audioSessionDidStart(bool reconnecting) = 0;
  virtual void audioSessionDidDrop() = 0;
  virtual void audioSessionDidStopWithStatus(const MeetingSessionStatus& sessionStatus) = 0;
  virtual void audioSessionDidCancelReconnect() = 0;
  virtual void connectionDidRecover() = 0;
  virtual void connectionDidBecomePoor() = 0;
  virtual void videoSessionDidStartConnecting() = 0;
  virtual void videoSessionDidStartWithStatus(const MeetingSessionStatus& sessionStatus) = 0;
  virtual void videoSessionDidStopWithStatus(const MeetingSessionStatus& sessionStatus) = 0;
  virtual void remoteVideoSourcesDidBecomeAvailable(
      const std::vector<RemoteVideoSource>& sources) = 0;
  virtual void remoteVideoSourcesDidBecomeUnavailable(
      const std::vector<RemoteVideoSource>& sources) = 0;
  virtual void cameraSendAvailabilityDidChange(bool available) = 0;
};

class VideoTileObserver {
 public:
  virtual ~VideoTileObserver() = default;
  virtual void videoTileDidAdd(const VideoTileState& tileState) = 0;
  virtual void videoTileDidRemove(const VideoTileState& tileState) = 0;
  virtual void videoTileDidPause(const VideoTileState& tileState) = 0;
  virtual void videoTileDidResume(const VideoTileState& tileState) = 0;
  virtual void videoTileSizeDidChange(const VideoTileState& tileState) = 0;
};

class RealtimeObserver {
 public:
  virtual ~RealtimeObserver() = default;
  virtual void volumeDidChange(const std::vector<VolumeUpdate>& volumeUpdates) = 0;
  virtual void signalStrengthDidChange(const std::vector<SignalUpdate>& signalUpdates) = 0;
  // Each attendee callback receives a vector, so one call may report several attendees at once.
  virtual void attendeesDidJoin(const std::vector<AttendeeInfo>& attendeeInfo) = 0;
  virtual void attendeesDidLeave(const std::vector<AttendeeInfo>& attendeeInfo) = 0;
  virtual void attendeesDidDrop(const std::vector<AttendeeInfo>& attendeeInfo) = 0;
  virtual void attendeesDidMute(const std::vector<AttendeeInfo>& attendeeInfo) = 0;
  virtual void attendeesDidUnmute(const std::vector<AttendeeInfo>& attendeeInfo) = 0;
};

class TranscriptEventObserver {
 public:
  virtual ~TranscriptEventObserver() = default;
  // transcriptEvent is a std::variant of TranscriptionStatus, Transcript and
  // UnknownTranscriptEvent; a handler picks the alternative with std::visit or std::get_if.
  virtual void transcriptEventDidReceive(const TranscriptEvent& transcriptEvent) = 0;
};

class DeviceChangeObserver {
 public:
  virtual ~DeviceChangeObserver() = default;
  // Receives a whole vector of MediaDevice values rather than a single added or removed device.
  virtual void audioDeviceDidChange(const std::vector<MediaDevice>& freshAudioDeviceList) = 0;
};

}  // namespace halvoran::meeting
