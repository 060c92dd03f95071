#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/NSError.h"

namespace halvoran::ui {
class View;
}  // namespace halvoran::ui

namespace halvoran::video {

class VideoConnection;

// What a video connection reports to the one who shows it (the visit screen, or the pool once the
// screen has gone). Held weakly. Every call arrives on the main queue.
class ChimeDelegate {
 public:
  virtual ~ChimeDelegate() = default;

  // The local camera's view is ready, with the picture's width over its height.
  virtual void didAddLocalVideo(const std::shared_ptr<ui::View>& view,
                                std::optional<double> aspect) = 0;
  // The provider's video view is ready.
  virtual void didAddRemoteVideo(const std::shared_ptr<ui::View>& view) = 0;
  virtual void didRemoveRemoteVideo() = 0;
  // Starting the media failed.
  virtual void didFail(const std::optional<platform::NSError>& error,
                       const std::string& reason) = 0;
  // A message for the patient.
  virtual void showMessage(const std::string& message) = 0;
  // A connection status text.
  virtual void didUpdateStatus(const std::string& status) = 0;
  // The session was stopped; `connection` is the reporting connection itself.
  virtual void didDisconnectFromSession(const std::shared_ptr<VideoConnection>& connection) = 0;
  // The provider ended the visit.
  virtual void providerDidEndSession(const std::shared_ptr<VideoConnection>& connection) = 0;
  // A video's width over height changed; `isLocal` tells which video.
  virtual void didChangeAspect(bool isLocal, double aspect) = 0;
  virtual void audioDevicesDidChange() = 0;
};

}  // namespace halvoran::video
