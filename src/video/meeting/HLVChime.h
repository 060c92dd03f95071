#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/dispatch/Queue.h"
#include "platform/meeting/MeetingSession.h"
#include "platform/meeting/Observers.h"
#include "video/meeting/MainQueueHop.h"
#include "video/meeting/VideoConnection.h"

namespace halvoran::video {

// The one meeting session of a video visit, made by the installed meeting client from the visit's
// credentials. It starts and stops audio and video, mutes, switches the camera, offers the audio
// devices, and reports what the screen shows through its delegate, on the main queue.
//
// Threads: construction, `disconnect()`, `toggleMute()`, `audioDeviceMenu` and turning the camera
// off run on the main thread; the session starts on the runtime's global queue, and turning the
// camera on and switching it run there too. A disconnect wins over every start still on its way.
// The camera and microphone flags may be read from any thread; the other fields are the main
// queue's.
class HLVChime final : public VideoConnection,
                       public meeting::AudioVideoObserver,
                       public meeting::VideoTileObserver,
                       public meeting::RealtimeObserver,
                       public meeting::TranscriptEventObserver,
                       public meeting::DeviceChangeObserver,
                       public std::enable_shared_from_this<HLVChime> {
  struct Tag {};

 public:
  static constexpr std::string_view kLoggerName = "Halvoran-AWSChime";
  // The meeting client's logging level, by its raw value.
  static constexpr int kLoggerLevel = 3;
  static constexpr std::string_view kSessionError = "Session error";
  static constexpr std::string_view kConnectedStatus = "Base Session connected";
  static constexpr std::string_view kDisconnectedStatus = "Base Session disconnected";
  // How long the camera notices ("Video disabled", "Host video is unavailable") show.
  static constexpr double kCameraNoticeSeconds = 2.0;

  // Builds the session from the credentials (it does not connect); the attendees become the
  // captions' speakers by attendee id, a later duplicate replacing an earlier one. The encounter
  // is taken and not kept. Takes its queues from the process-wide runtime.
  static std::shared_ptr<HLVChime> make(const std::string& meetingId, const std::string& attendeeId,
                                        const std::string& externalUserId,
                                        const std::string& joinToken,
                                        const model::VideoURLs& videoURLs,
                                        const std::optional<model::Encounter>& encounter,
                                        const std::vector<model::VideoAttendee>& attendees);

  HLVChime(Tag, platform::QueuePtr mainQueue, platform::QueuePtr globalQueue,
           std::shared_ptr<meeting::ConsoleLogger> logger,
           std::shared_ptr<meeting::MeetingSession> session);

  // The source ids in order, joined with ", ".
  static std::string joinedAttendeeIds(const std::vector<meeting::RemoteVideoSource>& sources);
  // A tile's width over its height; none while either is 0.
  static std::optional<double> tileAspect(const meeting::VideoTileState& tile);
  // "label, type: description".
  static std::string deviceText(const meeting::MediaDevice& device);

  // ---- VideoConnection
  std::shared_ptr<ChimeDelegate> delegate() const override;
  void setDelegate(const std::shared_ptr<ChimeDelegate>& delegate) override;
  std::optional<double> startingRemoteAspect() const override { return startingRemoteAspect_; }
  bool isCameraOn() const override { return isCameraOn_.load(); }
  bool isMicEnabled() const override { return isMicEnabled_.load(); }
  const std::shared_ptr<CaptionsModel>& captionsModel() const override { return captionsModel_; }
  const std::shared_ptr<meeting::MeetingSession>& session() const override { return session_; }

  void connect() override;
  void disconnect() override;
  void toggleVideo() override;
  void toggleMute() override;
  void switchCamera() override;
  void handleError(const platform::NSError& error, const std::string& reason) override;
  std::shared_ptr<ui::AlertController> audioDeviceMenu(
      const std::shared_ptr<ui::View>& sourceView) override;

  // ---- the fields the meeting's events keep
  std::optional<double> startingAspect() const { return startingAspect_; }
  const std::vector<std::string>& currentAttendeeList() const { return currentAttendeeList_; }
  const std::shared_ptr<meeting::ConsoleLogger>& logger() const { return logger_; }
  // The local and the remote video, each with its view; main queue only.
  const std::optional<VideoStream>& publisher() const { return publisher_; }
  void setPublisher(std::optional<VideoStream> publisher) { publisher_ = std::move(publisher); }
  const std::optional<VideoStream>& subscriber() const { return subscriber_; }
  void setSubscriber(std::optional<VideoStream> subscriber) { subscriber_ = std::move(subscriber); }

  // ---- AudioVideoObserver
  void audioSessionDidStartConnecting(bool reconnecting) override;
  void audioSessionDidStart(bool reconnecting) override;
  void audioSessionDidDrop() override;
  void audioSessionDidStopWithStatus(const meeting::MeetingSessionStatus& sessionStatus) override;
  void audioSessionDidCancelReconnect() override;
  void connectionDidRecover() override;
  void connectionDidBecomePoor() override;
  void videoSessionDidStartConnecting() override;
  void videoSessionDidStartWithStatus(const meeting::MeetingSessionStatus& sessionStatus) override;
  void videoSessionDidStopWithStatus(const meeting::MeetingSessionStatus& sessionStatus) override;
  void remoteVideoSourcesDidBecomeAvailable(
      const std::vector<meeting::RemoteVideoSource>& sources) override;
  void remoteVideoSourcesDidBecomeUnavailable(
      const std::vector<meeting::RemoteVideoSource>& sources) override;
  void cameraSendAvailabilityDidChange(bool available) override;
  // ---- VideoTileObserver
  void videoTileDidAdd(const meeting::VideoTileState& tileState) override;
  void videoTileDidRemove(const meeting::VideoTileState& tileState) override;
  void videoTileDidPause(const meeting::VideoTileState& tileState) override;
  void videoTileDidResume(const meeting::VideoTileState& tileState) override;
  void videoTileSizeDidChange(const meeting::VideoTileState& tileState) override;
  // ---- RealtimeObserver
  void volumeDidChange(const std::vector<meeting::VolumeUpdate>& volumeUpdates) override;
  void signalStrengthDidChange(const std::vector<meeting::SignalUpdate>& signalUpdates) override;
  void attendeesDidJoin(const std::vector<meeting::AttendeeInfo>& attendeeInfo) override;
  void attendeesDidLeave(const std::vector<meeting::AttendeeInfo>& attendeeInfo) override;
  void attendeesDidDrop(const std::vector<meeting::AttendeeInfo>& attendeeInfo) override;
  void attendeesDidMute(const std::vector<meeting::AttendeeInfo>& attendeeInfo) override;
  void attendeesDidUnmute(const std::vector<meeting::AttendeeInfo>& attendeeInfo) override;
  // ---- TranscriptEventObserver
  void transcriptEventDidReceive(const meeting::TranscriptEvent& transcriptEvent) override;
  // ---- DeviceChangeObserver
  void audioDeviceDidChange(const std::vector<meeting::MediaDevice>& freshAudioDeviceList) override;

 private:
  void registerObservers();
  void startSession();
  void startCameraAgain();
  // Whether disconnect() ran; from any thread.
  bool stopped() const;
  // Runs one step of a start (from the global queue) unless the session was stopped before it.
  // A stop that came while the step ran wins: the session is stopped again (with the camera when
  // `startsCamera`), so the client's last calls are stops, and the disconnection is reported anew,
  // also to every later delegate. True when no stop came.
  template <class Step>
  bool startStep(Step step, bool startsCamera = false);
  // Sets the camera flag unless the session was stopped; true when set.
  bool markCameraOnUnlessStopped();
  void reportDisconnection();
  void dropView(std::optional<VideoStream>& stream);
  // Shows the camera notice `text` for two seconds from a main-queue task that no one waits for.
  void postNoCameraNotice(std::string text) const;

  // ---- the meeting's events, each handled on the main queue
  // Runs `handle` with this wrapper on the main queue (see onMainQueue), in arrival order; nothing
  // once the wrapper is gone.
  template <class Handle>
  void onMain(Handle handle) {
    onMainQueue(mainQueue_, [weak = weak_from_this(), handle = std::move(handle)] {
      if (const auto self = weak.lock()) handle(*self);
    });
  }
  void sendStatus(std::string text);
  void sessionStopped(const meeting::MeetingSessionStatus& sessionStatus, int invalidCode,
                      std::string_view function);
  void dropRemoteVideo();
  void checkProviderGone();
  void routeAudioToSpeaker();
  void addLocalTile(const meeting::VideoTileState& tile);
  void addRemoteTile(const meeting::VideoTileState& tile);
  void removeTile(const meeting::VideoTileState& tile);
  void resizeTile(const meeting::VideoTileState& tile);
  void rebind(VideoStream& stream, const meeting::VideoTileState& tile);
  // Hands `call` (with the delegate and this wrapper) to the delegate of the moment on the main
  // queue (see onMainQueue); nothing without a delegate. The delegate is read when the call runs
  // there, so whoever is the delegate then receives it.
  template <class Call>
  void report(Call call) {
    onMainQueue(mainQueue_, [self = shared_from_this(), call = std::move(call)] {
      if (const auto receiver = self->delegate()) call(*receiver, self);
    });
  }

  mutable std::mutex delegateMutex_;
  std::weak_ptr<ChimeDelegate> delegate_;
  std::optional<double> startingAspect_;
  std::optional<double> startingRemoteAspect_;
  std::vector<std::string> currentAttendeeList_;
  mutable std::mutex stopMutex_;
  bool stopped_ = false;  // guarded by stopMutex_
  // A start step found the session stopped on its way: the connection has ended for good.
  std::atomic<bool> startOvertaken_{false};
  // Written by the background starts and read by the control bar on the main thread.
  std::atomic<bool> isCameraOn_{false};
  std::atomic<bool> isMicEnabled_{true};
  const std::shared_ptr<CaptionsModel> captionsModel_;
  const std::shared_ptr<meeting::ConsoleLogger> logger_;
  const std::shared_ptr<meeting::MeetingSession> session_;
  std::optional<VideoStream> publisher_;
  std::optional<VideoStream> subscriber_;

  const platform::QueuePtr mainQueue_;
  const platform::QueuePtr globalQueue_;
};

}  // namespace halvoran::video
