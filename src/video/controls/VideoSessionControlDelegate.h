#pragma once

namespace halvoran::video {

// What the call's control bar reports to the call screen, one call per control. The bar holds
// its delegate weakly and calls it on the main thread.
class VideoSessionControlDelegate {
 public:
  virtual ~VideoSessionControlDelegate() = default;

  // The end-call button.
  virtual void didTapDismiss() = 0;
  // The captions button.
  virtual void didToggleClosedCaptions() = 0;
  // The mute button; answers whether the microphone is enabled after the toggle.
  virtual bool didToggleMute() = 0;
  // Menu: flip the camera.
  virtual void didSwapCamera() = 0;
  // Menu: the camera on or off; answers whether the camera is on after the toggle.
  virtual bool didToggleVideo() = 0;
  // Menu: choose the audio device.
  virtual void didTapChangeAudioDevice() = 0;
  // Menu: switch between the large video and the transcription layout.
  virtual void toggleTranscriptionMode() = 0;
};

}  // namespace halvoran::video
