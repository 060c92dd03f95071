#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace halvoran::meeting {

// One video picture of the meeting: the local camera, a remote attendee's video or shared content.
struct VideoTileState {
  int tileId = 0;
  bool isLocalTile = false;
  bool isContent = false;
  int videoStreamContentWidth = 0;
  int videoStreamContentHeight = 0;

  friend bool operator==(const VideoTileState&, const VideoTileState&) = default;
};

// What kind of device a media device is; the raw values are the client's.
enum class MediaDeviceType : int {
  audioBluetooth = 0,
  audioWiredHeadset = 1,
  audioBuiltInSpeaker = 2,
  audioHandset = 3,
  videoFrontCamera = 4,
  videoBackCamera = 5,
  other = 6,
};

int rawValue(MediaDeviceType type);
// The type of a raw value 0 to 6; nothing for any other value.
std::optional<MediaDeviceType> mediaDeviceTypeFromRaw(int raw);
std::string_view description(MediaDeviceType type);

// An audio route or a camera, named as the device shows it.
struct MediaDevice {
  std::string label;
  MediaDeviceType type = MediaDeviceType::other;

  friend bool operator==(const MediaDevice&, const MediaDevice&) = default;
};

// Why a session started or stopped. Any raw code may arrive; the named ones are those callers test.
enum class MeetingSessionStatusCode : int {
  ok = 0,
  videoSessionInvalid = 12,
  audioSessionInvalid = 63,
};

int rawValue(MeetingSessionStatusCode code);
// The name of a named code; for any other, "Status code " and its raw value.
std::string description(MeetingSessionStatusCode code);

struct MeetingSessionStatus {
  MeetingSessionStatusCode statusCode = MeetingSessionStatusCode::ok;

  friend bool operator==(const MeetingSessionStatus&, const MeetingSessionStatus&) = default;
};

// An attendee whose video can be received.
struct RemoteVideoSource {
  std::string attendeeId;

  friend bool operator==(const RemoteVideoSource&, const RemoteVideoSource&) = default;
};

// An attendee of the meeting: the service's id and the caller's own user id.
struct AttendeeInfo {
  std::string attendeeId;
  std::string externalUserId;

  friend bool operator==(const AttendeeInfo&, const AttendeeInfo&) = default;
};

// How loud an attendee is, 0 (muted) to 3.
struct VolumeUpdate {
  AttendeeInfo attendeeInfo;
  int volumeLevel = 0;

  friend bool operator==(const VolumeUpdate&, const VolumeUpdate&) = default;
};

// How well an attendee is heard, 0 (no signal) to 2.
struct SignalUpdate {
  AttendeeInfo attendeeInfo;
  int signalStrength = 0;

  friend bool operator==(const SignalUpdate&, const SignalUpdate&) = default;
};

}  // namespace halvoran::meeting
