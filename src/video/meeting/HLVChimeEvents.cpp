#include "video/meeting/HLVChime.h"

// What the meeting reports to the wrapper. Nothing here acts yet: tiles, attendees, session states
// and transcripts are handled as the visit screen comes to show them.
namespace halvoran::video {

void HLVChime::audioSessionDidStartConnecting(bool /*reconnecting*/) {}
void HLVChime::audioSessionDidStart(bool /*reconnecting*/) {}
void HLVChime::audioSessionDidDrop() {}
void HLVChime::audioSessionDidStopWithStatus(const meeting::MeetingSessionStatus& /*status*/) {}
void HLVChime::audioSessionDidCancelReconnect() {}
void HLVChime::connectionDidRecover() {}
void HLVChime::connectionDidBecomePoor() {}
void HLVChime::videoSessionDidStartConnecting() {}
void HLVChime::videoSessionDidStartWithStatus(const meeting::MeetingSessionStatus& /*status*/) {}
void HLVChime::videoSessionDidStopWithStatus(const meeting::MeetingSessionStatus& /*status*/) {}
void HLVChime::remoteVideoSourcesDidBecomeAvailable(
    const std::vector<meeting::RemoteVideoSource>& /*sources*/) {}
void HLVChime::remoteVideoSourcesDidBecomeUnavailable(
    const std::vector<meeting::RemoteVideoSource>& /*sources*/) {}
void HLVChime::cameraSendAvailabilityDidChange(bool /*available*/) {}

void HLVChime::videoTileDidAdd(const meeting::VideoTileState& /*tileState*/) {}
void HLVChime::videoTileDidRemove(const meeting::VideoTileState& /*tileState*/) {}
void HLVChime::videoTileDidPause(const meeting::VideoTileState& /*tileState*/) {}
void HLVChime::videoTileDidResume(const meeting::VideoTileState& /*tileState*/) {}
void HLVChime::videoTileSizeDidChange(const meeting::VideoTileState& /*tileState*/) {}

void HLVChime::volumeDidChange(const std::vector<meeting::VolumeUpdate>& /*volumeUpdates*/) {}
void HLVChime::signalStrengthDidChange(const std::vector<meeting::SignalUpdate>& /*updates*/) {}
void HLVChime::attendeesDidJoin(const std::vector<meeting::AttendeeInfo>& /*attendeeInfo*/) {}
void HLVChime::attendeesDidLeave(const std::vector<meeting::AttendeeInfo>& /*attendeeInfo*/) {}
void HLVChime::attendeesDidDrop(const std::vector<meeting::AttendeeInfo>& /*attendeeInfo*/) {}
void HLVChime::attendeesDidMute(const std::vector<meeting::AttendeeInfo>& /*attendeeInfo*/) {}
void HLVChime::attendeesDidUnmute(const std::vector<meeting::AttendeeInfo>& /*attendeeInfo*/) {}

void HLVChime::transcriptEventDidReceive(const meeting::TranscriptEvent& /*transcriptEvent*/) {}

void HLVChime::audioDeviceDidChange(const std::vector<meeting::MediaDevice>& /*deviceList*/) {}

}  // namespace halvoran::video
