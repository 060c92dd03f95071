#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "../foundation/NSError.h"
#include "MediaRecords.h"
#include "Observers.h"

namespace halvoran::meeting {

// The client's render view (a view of the library's toolkit, declared in DefaultVideoRenderView.h).
class DefaultVideoRenderView;

// The calls of one meeting session: observers, media, audio routes and video views. Any thread may
// call them. Observers are held weakly: the caller keeps them alive.
class AudioVideoFacade {
 public:
  virtual ~AudioVideoFacade() = default;

  virtual void addAudioVideoObserver(const std::shared_ptr<AudioVideoObserver>& observer) = 0;
  virtual void addVideoTileObserver(const std::shared_ptr<VideoTileObserver>& observer) = 0;
  virtual void addRealtimeObserver(const std::shared_ptr<RealtimeObserver>& observer) = 0;
  // Only a client that delivers live transcription offers this registration.
  virtual bool supportsTranscriptEvents() const = 0;
  virtual void addRealtimeTranscriptEventObserver(
      const std::shared_ptr<TranscriptEventObserver>& observer) = 0;
  virtual void addDeviceChangeObserver(const std::shared_ptr<DeviceChangeObserver>& observer) = 0;

  // Joins the meeting's audio; the error says why it could not.
  [[nodiscard]] virtual std::optional<platform::NSError> start() = 0;
  [[nodiscard]] virtual std::optional<platform::NSError> startLocalVideo() = 0;
  virtual void startRemoteVideo() = 0;
  virtual void stop() = 0;
  virtual void stopLocalVideo() = 0;
  virtual void switchCamera() = 0;
  // True when the microphone changed.
  virtual bool realtimeLocalMute() = 0;
  virtual bool realtimeLocalUnmute() = 0;

  virtual std::vector<MediaDevice> listAudioDevices() = 0;
  virtual void chooseAudioDevice(const MediaDevice& mediaDevice) = 0;
  virtual std::optional<MediaDevice> getActiveCamera() = 0;

  // From now on the tile's picture is drawn into the view, until the tile is unbound.
  virtual void bindVideoView(const std::shared_ptr<DefaultVideoRenderView>& videoView,
                             int tileId) = 0;
  virtual void unbindVideoView(int tileId) = 0;
};

}  // namespace halvoran::meeting
