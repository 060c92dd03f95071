#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/Encounter.h"
#include "model/VideoSession.h"
#include "platform/foundation/NSError.h"
#include "platform/meeting/DefaultVideoRenderView.h"
#include "platform/meeting/MediaRecords.h"
#include "video/meeting/ChimeDelegate.h"

namespace halvoran::meeting {
class MeetingSession;
}  // namespace halvoran::meeting
namespace halvoran::ui {
class AlertController;
class View;
}  // namespace halvoran::ui

namespace halvoran::video {

class CaptionsModel;

// A video tile and the render view it is drawn into.
struct VideoStream {
  std::shared_ptr<meeting::DefaultVideoRenderView> view;
  meeting::VideoTileState tile;
};

// One video visit's meeting, as the visit screen and the pool drive it.
class VideoConnection {
 public:
  virtual ~VideoConnection() = default;

  // Held weakly.
  virtual std::shared_ptr<ChimeDelegate> delegate() const = 0;
  virtual void setDelegate(const std::shared_ptr<ChimeDelegate>& delegate) = 0;

  // The provider's video's width over its height, once known.
  virtual std::optional<double> startingRemoteAspect() const = 0;
  virtual bool isCameraOn() const = 0;
  virtual bool isMicEnabled() const = 0;
  virtual const std::shared_ptr<CaptionsModel>& captionsModel() const = 0;
  virtual const std::shared_ptr<meeting::MeetingSession>& session() const = 0;

  // Starts audio and video in the background; the outcome arrives through the delegate.
  virtual void connect() = 0;
  // Stops the session; both of its reports reach the delegate before it returns when called on
  // the main queue.
  virtual void disconnect() = 0;
  virtual void toggleVideo() = 0;
  // Mutes an open microphone, else opens it; read `isMicEnabled()` afterwards.
  virtual void toggleMute() = 0;
  virtual void switchCamera() = 0;
  // Reports a failure to the delegate and logs it.
  virtual void handleError(const platform::NSError& error, const std::string& reason) = 0;
  // The audio-device sheet, built and not presented, anchored at `sourceView` as a popover.
  virtual std::shared_ptr<ui::AlertController> audioDeviceMenu(
      const std::shared_ptr<ui::View>& sourceView) = 0;
};

// How the pool makes a connection from a visit's credentials: meeting id, attendee id, external
// user id, join token, the media addresses, the visit's encounter and its attendees.
using VideoConnectionFactory = std::function<std::shared_ptr<VideoConnection>(
    const std::string& meetingId, const std::string& attendeeId, const std::string& externalUserId,
    const std::string& joinToken, const model::VideoURLs& videoURLs,
    const std::optional<model::Encounter>& encounter,
    const std::vector<model::VideoAttendee>& attendees)>;

}  // namespace halvoran::video
