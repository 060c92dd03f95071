#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/meeting/DefaultVideoRenderView.h"
#include "platform/meeting/MeetingSessionFactory.h"
#include "support/Layers.h"

namespace halvoran::test_support {

// A meeting client for tests, installed through the session factory. It keeps every session it
// made with its configuration, journals every call in order with its arguments, answers as the test
// programs it, and delivers any event the test injects to the observers registered for it, from the
// test's thread or from a worker thread.
class ScriptedMeetingClient : public meeting::MeetingSessionFactory,
                              public std::enable_shared_from_this<ScriptedMeetingClient> {
 public:
  // One call on a session's calls, with the arguments that say which tile, view or device.
  struct Call {
    std::string name;
    std::optional<int> tileId;
    std::shared_ptr<meeting::DefaultVideoRenderView> view;
    std::optional<meeting::MediaDevice> device;

    friend bool operator==(const Call&, const Call&) = default;
  };

  // What the calls answer.
  struct Answers {
    std::optional<platform::NSError> startError;
    std::optional<platform::NSError> startLocalVideoError;
    bool muteAnswer = true;
    bool unmuteAnswer = true;
    std::vector<meeting::MediaDevice> devices;
    std::optional<meeting::MediaDevice> activeCamera;
    bool supportsTranscriptEvents = true;
    // How long start() and startLocalVideo() take, on the calling thread, after they are journaled.
    std::chrono::milliseconds startDuration{0};
  };

  // Where injected events are delivered: on the injecting thread, or on a worker thread that the
  // injection waits for.
  enum class Delivery { callingThread, workerThread };

  struct MadeSession {
    meeting::MeetingSessionConfiguration configuration;
    std::shared_ptr<meeting::ConsoleLogger> logger;
  };

  static std::shared_ptr<ScriptedMeetingClient> make();

  std::shared_ptr<meeting::MeetingSession> makeMeetingSession(
      meeting::MeetingSessionConfiguration configuration,
      std::shared_ptr<meeting::ConsoleLogger> logger) override;

  void setAnswers(Answers answers);
  Answers answers() const;
  void setDelivery(Delivery delivery);

  std::vector<MadeSession> sessions() const;
  std::vector<Call> journal() const;
  // The journal's call names alone, in order.
  std::vector<std::string> calls() const;
  void clearJournal();
  // How many observers of each kind are registered and alive.
  std::size_t liveObserverCount() const;

  // ---- injectors, one per event
  void audioSessionDidStartConnecting(bool reconnecting);
  void audioSessionDidStart(bool reconnecting);
  void audioSessionDidDrop();
  void audioSessionDidStopWithStatus(meeting::MeetingSessionStatus sessionStatus);
  void audioSessionDidCancelReconnect();
  void connectionDidRecover();
  void connectionDidBecomePoor();
  void videoSessionDidStartConnecting();
  void videoSessionDidStartWithStatus(meeting::MeetingSessionStatus sessionStatus);
  void videoSessionDidStopWithStatus(meeting::MeetingSessionStatus sessionStatus);
  void remoteVideoSourcesDidBecomeAvailable(std::vector<meeting::RemoteVideoSource> sources);
  void remoteVideoSourcesDidBecomeUnavailable(std::vector<meeting::RemoteVideoSource> sources);
  void cameraSendAvailabilityDidChange(bool available);
  void videoTileDidAdd(meeting::VideoTileState tileState);
  void videoTileDidRemove(meeting::VideoTileState tileState);
  void videoTileDidPause(meeting::VideoTileState tileState);
  void videoTileDidResume(meeting::VideoTileState tileState);
  void videoTileSizeDidChange(meeting::VideoTileState tileState);
  void volumeDidChange(std::vector<meeting::VolumeUpdate> volumeUpdates);
  void signalStrengthDidChange(std::vector<meeting::SignalUpdate> signalUpdates);
  void attendeesDidJoin(std::vector<meeting::AttendeeInfo> attendeeInfo);
  void attendeesDidLeave(std::vector<meeting::AttendeeInfo> attendeeInfo);
  void attendeesDidDrop(std::vector<meeting::AttendeeInfo> attendeeInfo);
  void attendeesDidMute(std::vector<meeting::AttendeeInfo> attendeeInfo);
  void attendeesDidUnmute(std::vector<meeting::AttendeeInfo> attendeeInfo);
  void transcriptEventDidReceive(meeting::TranscriptEvent transcriptEvent);
  void audioDeviceDidChange(std::vector<meeting::MediaDevice> freshAudioDeviceList);

  // Used by the sessions' calls.
  void record(Call call);
  struct Observers;
  Observers& observers() { return *observers_; }

 private:
  ScriptedMeetingClient();
  template <class Observer, class Event>
  void deliver(Event&& event);

  mutable std::mutex mutex_;
  Answers answers_;
  Delivery delivery_ = Delivery::callingThread;
  std::vector<MadeSession> sessions_;
  std::vector<Call> journal_;
  std::shared_ptr<Observers> observers_;
};

// Installs a scripted client as the process-wide session factory for the life of a test fixture
// member, and puts the previous factory back.
class InstalledScriptedMeetingClient {
 public:
  InstalledScriptedMeetingClient();
  ~InstalledScriptedMeetingClient();
  InstalledScriptedMeetingClient(const InstalledScriptedMeetingClient&) = delete;
  InstalledScriptedMeetingClient& operator=(const InstalledScriptedMeetingClient&) = delete;

  ScriptedMeetingClient& operator*() const { return *client_; }
  ScriptedMeetingClient* operator->() const { return client_.get(); }
  const std::shared_ptr<ScriptedMeetingClient>& client() const { return client_; }

 private:
  std::shared_ptr<ScriptedMeetingClient> client_ = ScriptedMeetingClient::make();
  std::shared_ptr<meeting::MeetingSessionFactory> previous_;
};

}  // namespace halvoran::test_support
