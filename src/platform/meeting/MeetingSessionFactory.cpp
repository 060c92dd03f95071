/*
 * Keeps one process-wide meeting session factory behind a mutex and builds sessions through it.
 * Until a host installs its own factory, the installed one builds sessions whose facade fails
 * start and startLocalVideo with a no-client error and ignores or empties every other call.
 * Installing a factory swaps it in under the lock and hands back the previous one, and installing
 * null puts the unavailable factory back. makeMeetingSession copies the current factory out under
 * the lock and calls it only after releasing the lock.
 */
#include "platform/meeting/MeetingSessionFactory.h"

#include <mutex>
#include <utility>

namespace halvoran::meeting {
namespace {

// Each call builds a fresh error in the meeting error domain, carrying the no-client code and its
// localized description.
platform::NSError noMeetingClientError() {
  platform::NSError error{std::string(kMeetingErrorDomain), kNoMeetingClientCode, {}};
  error.userInfo.localizedDescription = std::string(kNoMeetingClientDescription);
  return error;
}

// The client of a build without one: starting fails with a clear error, so a visit ends on its
// failure path at once instead of waiting for events that never come; everything else is a no-op.
class UnavailableAudioVideo final : public AudioVideoFacade {
 public:
  void addAudioVideoObserver(const std::shared_ptr<AudioVideoObserver>&) override {}
  void addVideoTileObserver(const std::shared_ptr<VideoTileObserver>&) override {}
  void addRealtimeObserver(const std::shared_ptr<RealtimeObserver>&) override {}
  bool supportsTranscriptEvents() const override { return false; }
  void addRealtimeTranscriptEventObserver(
      const std::shared_ptr<TranscriptEventObserver>&) override {}
  void addDeviceChangeObserver(const std::shared_ptr<DeviceChangeObserver>&) override {}
  std::optional<platform::NSError> start() override { return noMeetingClientError(); }
  std::optional<platform::NSError> startLocalVideo() override { return noMeetingClientError(); }
  void startRemoteVideo() override {}
  void stop() override {}
  void stopLocalVideo() override {}
  void switchCamera() override {}
  bool realtimeLocalMute() override { return false; }
  bool realtimeLocalUnmute() override { return false; }
  std::vector<MediaDevice> listAudioDevices() override { return {}; }
  void chooseAudioDevice(const MediaDevice&) override {}
  std::optional<MediaDevice> getActiveCamera() override { return std::nullopt; }
  void bindVideoView(const std::shared_ptr<DefaultVideoRenderView>&, int) override {}
  void unbindVideoView(int) override {}
};

class UnavailableSession final : public MeetingSession {
 public:
  UnavailableSession(MeetingSessionConfiguration configuration,
                     std::shared_ptr<ConsoleLogger> logger)
      : configuration_(std::move(configuration)), logger_(std::move(logger)) {}

  const MeetingSessionConfiguration& configuration() const override { return configuration_; }
  std::shared_ptr<ConsoleLogger> logger() const override { return logger_; }
  std::shared_ptr<AudioVideoFacade> audioVideo() override { return audioVideo_; }

 private:
  MeetingSessionConfiguration configuration_;
  std::shared_ptr<ConsoleLogger> logger_;
  // The facade is made once per session, so every audioVideo() call on one session returns the
  // same facade.
  std::shared_ptr<AudioVideoFacade> audioVideo_ = std::make_shared<UnavailableAudioVideo>();
};

class UnavailableFactory final : public MeetingSessionFactory {
 public:
  std::shared_ptr<MeetingSession> makeMeetingSession(
      MeetingSessionConfiguration configuration, std::shared_ptr<ConsoleLogger> logger) override {
    return std::make_shared<UnavailableSession>(std::move(configuration), std::move(logger));
  }
};

struct InstalledFactory {
  std::mutex mutex;
  // The factory starts as the unavailable one, and install replaces null with one too, so the held
  // pointer is never null.
  std::shared_ptr<MeetingSessionFactory> factory = std::make_shared<UnavailableFactory>();
};

InstalledFactory& installedFactory() {
  // As a function-local static, it is built on first use, and C++ makes that initialisation
  // thread-safe.
  static InstalledFactory installed;
  return installed;
}

}  // namespace

std::shared_ptr<MeetingSessionFactory> installMeetingSessionFactory(
    std::shared_ptr<MeetingSessionFactory> factory) {
  if (!factory) factory = std::make_shared<UnavailableFactory>();
  auto& installed = installedFactory();
  const std::lock_guard lock(installed.mutex);
  // After the swap, `factory` holds the previous factory, which is returned so that a caller can
  // restore it.
  std::swap(installed.factory, factory);
  return factory;
}

std::shared_ptr<MeetingSessionFactory> meetingSessionFactory() {
  auto& installed = installedFactory();
  const std::lock_guard lock(installed.mutex);
  // A copy of the shared pointer is returned, so the factory stays alive even if another one is
  // installed right after.
  return installed.factory;
}

std::shared_ptr<MeetingSession> makeMeetingSession(MeetingSessionConfiguration configuration,
                                                   std::shared_ptr<ConsoleLogger> logger) {
  // The factory runs outside the lock: a host's factory may install another.
  return meetingSessionFactory()->makeMeetingSession(std::move(configuration), std::move(logger));
}

}  // namespace halvoran::meeting
