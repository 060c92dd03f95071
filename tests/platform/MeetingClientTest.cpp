/*
 * Tests meeting sessions made through an installable session factory. With no client installed, a
 * session keeps its configuration and logger, the start calls fail, and the queries answer false,
 * empty or nullopt. Installing a factory returns the one it replaces. A scripted client journals
 * each call with its arguments and answers as programmed. Injected events reach every observer
 * kind, in order, on the calling or a worker thread, and the client holds its observers weakly.
 * Raw-value round trips and descriptions of the enums, and the mirror flag of the default render
 * view, are checked too.
 */
#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <thread>

#include "platform/meeting/DefaultVideoRenderView.h"
#include "platform/meeting/MeetingSessionFactory.h"
#include "support/meeting/ScriptedMeetingClient.h"

namespace halvoran::meeting {
namespace {

using test_support::ScriptedMeetingClient;

// Only the meeting id is set; every other field keeps its default.
MeetingSessionConfiguration configuration(std::string meetingId) {
  MeetingSessionConfiguration made;
  made.meetingId = std::move(meetingId);
  return made;
}

// Raw log level 3 must be in range, since value() throws on an empty optional;
// RawValuesAndDescriptions shows 0 to 5 are accepted.
std::shared_ptr<ConsoleLogger> logger() {
  return std::make_shared<ConsoleLogger>("Halvoran-Test", logLevelFromRaw(3).value());
}

// Hears every event of the five kinds and notes its name and the thread it came on.
class RecordingObserver final : public AudioVideoObserver,
                                public VideoTileObserver,
                                public RealtimeObserver,
                                public TranscriptEventObserver,
                                public DeviceChangeObserver {
 public:
  // Both accessors copy under the lock, so a test may read while a worker thread is still noting;
  // the two vectors grow together, so index i of each describes the same event.
  std::vector<std::string> events() const {
    const std::lock_guard lock(mutex_);
    return events_;
  }
  std::vector<std::thread::id> threads() const {
    const std::lock_guard lock(mutex_);
    return threads_;
  }

  void audioSessionDidStartConnecting(bool r) override {
    note("audioSessionDidStartConnecting", r);
  }
  void audioSessionDidStart(bool r) override { note("audioSessionDidStart", r); }
  void audioSessionDidDrop() override { note("audioSessionDidDrop"); }
  void audioSessionDidStopWithStatus(const MeetingSessionStatus& s) override {
    note("audioSessionDidStopWithStatus", rawValue(s.statusCode));
  }
  void audioSessionDidCancelReconnect() override { note("audioSessionDidCancelReconnect"); }
  void connectionDidRecover() override { note("connectionDidRecover"); }
  void connectionDidBecomePoor() override { note("connectionDidBecomePoor"); }
  void videoSessionDidStartConnecting() override { note("videoSessionDidStartConnecting"); }
  void videoSessionDidStartWithStatus(const MeetingSessionStatus& s) override {
    note("videoSessionDidStartWithStatus", rawValue(s.statusCode));
  }
  void videoSessionDidStopWithStatus(const MeetingSessionStatus& s) override {
    note("videoSessionDidStopWithStatus", rawValue(s.statusCode));
  }
  void remoteVideoSourcesDidBecomeAvailable(const std::vector<RemoteVideoSource>& s) override {
    note("remoteVideoSourcesDidBecomeAvailable", s.size());
  }
  void remoteVideoSourcesDidBecomeUnavailable(const std::vector<RemoteVideoSource>& s) override {
    note("remoteVideoSourcesDidBecomeUnavailable", s.size());
  }
  void cameraSendAvailabilityDidChange(bool a) override {
    note("cameraSendAvailabilityDidChange", a);
  }
  void videoTileDidAdd(const VideoTileState& t) override { note("videoTileDidAdd", t.tileId); }
  void videoTileDidRemove(const VideoTileState& t) override {
    note("videoTileDidRemove", t.tileId);
  }
  void videoTileDidPause(const VideoTileState& t) override { note("videoTileDidPause", t.tileId); }
  void videoTileDidResume(const VideoTileState& t) override {
    note("videoTileDidResume", t.tileId);
  }
  void videoTileSizeDidChange(const VideoTileState& t) override {
    note("videoTileSizeDidChange", t.tileId);
  }
  void volumeDidChange(const std::vector<VolumeUpdate>& u) override {
    note("volumeDidChange", u.size());
  }
  void signalStrengthDidChange(const std::vector<SignalUpdate>& u) override {
    note("signalStrengthDidChange", u.size());
  }
  void attendeesDidJoin(const std::vector<AttendeeInfo>& a) override {
    note("attendeesDidJoin", a.size());
  }
  void attendeesDidLeave(const std::vector<AttendeeInfo>& a) override {
    note("attendeesDidLeave", a.size());
  }
  void attendeesDidDrop(const std::vector<AttendeeInfo>& a) override {
    note("attendeesDidDrop", a.size());
  }
  void attendeesDidMute(const std::vector<AttendeeInfo>& a) override {
    note("attendeesDidMute", a.size());
  }
  void attendeesDidUnmute(const std::vector<AttendeeInfo>& a) override {
    note("attendeesDidUnmute", a.size());
  }
  // Notes e.index() of the event, which is why an injected Transcript{} is expected as
  // transcriptEventDidReceive(1).
  void transcriptEventDidReceive(const TranscriptEvent& e) override {
    note("transcriptEventDidReceive", e.index());
  }
  void audioDeviceDidChange(const std::vector<MediaDevice>& d) override {
    note("audioDeviceDidChange", d.size());
  }

 private:
  // Formats name(argument) with std::to_string, so bools print as 1 or 0 and sizes, tile ids and
  // status codes as decimal integers; Argument must be a type std::to_string accepts.
  template <class Argument>
  void note(const char* name, Argument argument) {
    note(std::string(name) + "(" + std::to_string(argument) + ")");
  }
  // The text and the calling thread's id are appended under one lock, so the two vectors never
  // differ in length.
  void note(std::string text) {
    const std::lock_guard lock(mutex_);
    events_.push_back(std::move(text));
    threads_.push_back(std::this_thread::get_id());
  }

  // Mutable so the const accessors can lock it.
  mutable std::mutex mutex_;
  std::vector<std::string> events_;
  std::vector<std::thread::id> threads_;
};

// Registers one recording observer of every kind on a session of a scripted client.
struct ObservedSession {
  test_support::InstalledScriptedMeetingClient client;
  // Declared after client, so it is made once client exists; the add calls journaled on client in
  // ObserversAreHeldWeakly show the session goes to that client.
  std::shared_ptr<MeetingSession> session = makeMeetingSession({}, logger());
  std::shared_ptr<RecordingObserver> observer = std::make_shared<RecordingObserver>();

  // The same observer object is registered five times, once per observer kind, which is why the
  // client later counts five live observers.
  ObservedSession() {
    const auto calls = session->audioVideo();
    calls->addAudioVideoObserver(observer);
    calls->addVideoTileObserver(observer);
    calls->addRealtimeObserver(observer);
    calls->addRealtimeTranscriptEventObserver(observer);
    calls->addDeviceChangeObserver(observer);
  }
};

TEST(MeetingClient, WithoutAnInstalledClientSessionsCannotStartAndDoNothing) {
  // The previous factory is put back right after the session is made; the checks that follow show
  // the session keeps its no-client behaviour after the restore.
  const auto previous = installMeetingSessionFactory(nullptr);
  const auto session = makeMeetingSession(configuration("m-1"), logger());
  installMeetingSessionFactory(previous);
  EXPECT_EQ(session->configuration().meetingId, "m-1");
  EXPECT_EQ(session->logger()->name(), "Halvoran-Test");
  const auto calls = session->audioVideo();
  // Both start calls return the same error in the same domain rather than failing silently; every
  // query below answers false, empty or nullopt instead.
  for (const auto& error : {calls->start(), calls->startLocalVideo()}) {
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->domain, "com.halvoran.meeting");
    EXPECT_EQ(error->localizedDescription(), "No video meeting client is installed");
  }
  EXPECT_FALSE(calls->supportsTranscriptEvents());
  EXPECT_FALSE(calls->realtimeLocalMute());
  EXPECT_FALSE(calls->realtimeLocalUnmute());
  EXPECT_TRUE(calls->listAudioDevices().empty());
  EXPECT_EQ(calls->getActiveCamera(), std::nullopt);
  calls->bindVideoView(std::make_shared<DefaultVideoRenderView>(), 1);  // nothing happens
  calls->stop();
}

TEST(MeetingClient, InstallingAFactoryReturnsThePreviousOne) {
  const auto first = ScriptedMeetingClient::make();
  const auto second = ScriptedMeetingClient::make();
  const auto original = installMeetingSessionFactory(first);
  // Some factory is already installed before the test installs its own.
  ASSERT_NE(original, nullptr);
  EXPECT_EQ(meetingSessionFactory(), first);
  EXPECT_EQ(installMeetingSessionFactory(second), first);
  makeMeetingSession(configuration("to-second"), logger());
  EXPECT_EQ(installMeetingSessionFactory(nullptr), second);
  // Null put back a client that cannot start.
  EXPECT_TRUE(makeMeetingSession({}, logger())->audioVideo()->start().has_value());
  installMeetingSessionFactory(original);
  // Only the session made while second was installed is recorded, with its configuration; the
  // session made under null went to neither scripted client.
  EXPECT_TRUE(first->sessions().empty());
  ASSERT_EQ(second->sessions().size(), 1U);
  EXPECT_EQ(second->sessions()[0].configuration.meetingId, "to-second");
}

TEST(MeetingClient, TheScriptedClientJournalsCallsAndAnswersAsProgrammed) {
  const test_support::InstalledScriptedMeetingClient client;
  const MediaDevice speaker{"Speaker", MediaDeviceType::audioBuiltInSpeaker};
  const MediaDevice camera{"Front", MediaDeviceType::videoFrontCamera};
  platform::NSError refused{"test", 7, {}};
  // The answers are set before the session is made and drive every reply below; startError of
  // nullopt means start succeeds.
  client->setAnswers({.startError = std::nullopt,
                      .startLocalVideoError = refused,
                      .muteAnswer = false,
                      .unmuteAnswer = true,
                      .devices = {speaker},
                      .activeCamera = camera,
                      .supportsTranscriptEvents = false});
  const auto calls = makeMeetingSession({}, logger())->audioVideo();
  const auto view = std::make_shared<DefaultVideoRenderView>();
  EXPECT_EQ(calls->start(), std::nullopt);
  EXPECT_EQ(calls->startLocalVideo(), refused);
  EXPECT_FALSE(calls->realtimeLocalMute());
  EXPECT_TRUE(calls->realtimeLocalUnmute());
  EXPECT_EQ(calls->listAudioDevices(), std::vector<MediaDevice>{speaker});
  EXPECT_EQ(calls->getActiveCamera(), camera);
  EXPECT_FALSE(calls->supportsTranscriptEvents());
  calls->chooseAudioDevice(speaker);
  calls->bindVideoView(view, 4);
  calls->unbindVideoView(4);
  calls->startRemoteVideo();
  calls->switchCamera();
  calls->stopLocalVideo();
  calls->stop();
  using Call = ScriptedMeetingClient::Call;
  // Each entry holds the call name, then a tile id, a view and a device, filled only for the calls
  // that take them; the entries follow the order of the calls above.
  const std::vector<Call> expected{
      {"start", {}, {}, {}},
      {"startLocalVideo", {}, {}, {}},
      {"realtimeLocalMute", {}, {}, {}},
      {"realtimeLocalUnmute", {}, {}, {}},
      {"listAudioDevices", {}, {}, {}},
      {"getActiveCamera", {}, {}, {}},
      {"chooseAudioDevice", {}, {}, speaker},
      {"bindVideoView", 4, view, {}},
      {"unbindVideoView", 4, {}, {}},
      {"startRemoteVideo", {}, {}, {}},
      {"switchCamera", {}, {}, {}},
      {"stopLocalVideo", {}, {}, {}},
      {"stop", {}, {}, {}},
  };
  EXPECT_EQ(client->journal(), expected);
}

TEST(MeetingClient, EveryInjectedEventReachesItsObserversOnTheChosenThread) {
  // Each case pairs an injection on the client with the exact string RecordingObserver should
  // note, so the formatting in note fixes the expected text.
  struct Case {
    std::function<void(ScriptedMeetingClient&)> inject;
    const char* event;
  };
  const std::vector<AttendeeInfo> two{{"a", "x"}, {"b", "y"}};
  const Case cases[] = {
      {[](auto& c) { c.audioSessionDidStartConnecting(true); },
       "audioSessionDidStartConnecting(1)"},
      {[](auto& c) { c.audioSessionDidStart(false); }, "audioSessionDidStart(0)"},
      {[](auto& c) { c.audioSessionDidDrop(); }, "audioSessionDidDrop"},
      {[](auto& c) {
         // Status codes are noted by raw value; RawValuesAndDescriptions pins audioSessionInvalid
         // to 63 and videoSessionInvalid to 12.
         c.audioSessionDidStopWithStatus({MeetingSessionStatusCode::audioSessionInvalid});
       },
       "audioSessionDidStopWithStatus(63)"},
      {[](auto& c) { c.audioSessionDidCancelReconnect(); }, "audioSessionDidCancelReconnect"},
      {[](auto& c) { c.connectionDidRecover(); }, "connectionDidRecover"},
      {[](auto& c) { c.connectionDidBecomePoor(); }, "connectionDidBecomePoor"},
      {[](auto& c) { c.videoSessionDidStartConnecting(); }, "videoSessionDidStartConnecting"},
      {[](auto& c) { c.videoSessionDidStartWithStatus({MeetingSessionStatusCode::ok}); },
       "videoSessionDidStartWithStatus(0)"},
      {[](auto& c) {
         c.videoSessionDidStopWithStatus({MeetingSessionStatusCode::videoSessionInvalid});
       },
       "videoSessionDidStopWithStatus(12)"},
      {[](auto& c) { c.remoteVideoSourcesDidBecomeAvailable({{"a"}}); },
       "remoteVideoSourcesDidBecomeAvailable(1)"},
      {[](auto& c) { c.remoteVideoSourcesDidBecomeUnavailable({}); },
       "remoteVideoSourcesDidBecomeUnavailable(0)"},
      {[](auto& c) { c.cameraSendAvailabilityDidChange(true); },
       "cameraSendAvailabilityDidChange(1)"},
      {[](auto& c) { c.videoTileDidAdd({.tileId = 3}); }, "videoTileDidAdd(3)"},
      {[](auto& c) { c.videoTileDidRemove({.tileId = 4}); }, "videoTileDidRemove(4)"},
      {[](auto& c) { c.videoTileDidPause({.tileId = 5}); }, "videoTileDidPause(5)"},
      {[](auto& c) { c.videoTileDidResume({.tileId = 6}); }, "videoTileDidResume(6)"},
      {[](auto& c) { c.videoTileSizeDidChange({.tileId = 7}); }, "videoTileSizeDidChange(7)"},
      {[](auto& c) { c.volumeDidChange({{}}); }, "volumeDidChange(1)"},
      {[](auto& c) { c.signalStrengthDidChange({}); }, "signalStrengthDidChange(0)"},
      {[&two](auto& c) { c.attendeesDidJoin(two); }, "attendeesDidJoin(2)"},
      {[&two](auto& c) { c.attendeesDidLeave(two); }, "attendeesDidLeave(2)"},
      {[&two](auto& c) { c.attendeesDidDrop(two); }, "attendeesDidDrop(2)"},
      {[&two](auto& c) { c.attendeesDidMute(two); }, "attendeesDidMute(2)"},
      {[&two](auto& c) { c.attendeesDidUnmute(two); }, "attendeesDidUnmute(2)"},
      {[](auto& c) { c.transcriptEventDidReceive(Transcript{}); }, "transcriptEventDidReceive(1)"},
      {[](auto& c) {
         c.audioDeviceDidChange({{}, {}});
       },
       "audioDeviceDidChange(2)"},
  };
  // Guards the table: 27 cases, one for each override in RecordingObserver, so no event kind goes
  // untested.
  ASSERT_EQ(std::size(cases), 27U);
  for (const auto delivery : {ScriptedMeetingClient::Delivery::callingThread,
                              ScriptedMeetingClient::Delivery::workerThread}) {
    // A fresh session, client and observer for each delivery mode, so each pass starts with no
    // events and its own delivery setting.
    const ObservedSession observed;
    observed.client->setDelivery(delivery);
    std::vector<std::string> expected;
    for (const Case& c : cases) {
      c.inject(*observed.client);
      expected.push_back(c.event);
    }
    // Events arrive in injection order in both modes, so worker-thread delivery must have finished
    // and kept its order by the time events() is read.
    EXPECT_EQ(observed.observer->events(), expected);
    const bool onTestThread = delivery == ScriptedMeetingClient::Delivery::callingThread;
    for (const auto& thread : observed.observer->threads()) {
      // With callingThread delivery every event comes on the test thread; with workerThread none
      // does.
      EXPECT_EQ(thread == std::this_thread::get_id(), onTestThread);
    }
  }
}

TEST(MeetingClient, ObserversAreHeldWeakly) {
  ObservedSession observed;
  // Five registrations of one observer count as five live observers.
  EXPECT_EQ(observed.client->liveObserverCount(), 5U);
  std::weak_ptr<RecordingObserver> gone = observed.observer;
  // Resetting the fixture's pointer drops the only strong reference, so the observer is destroyed;
  // the count falling to zero shows the client kept none.
  observed.observer.reset();
  EXPECT_TRUE(gone.expired());
  EXPECT_EQ(observed.client->liveObserverCount(), 0U);
  observed.client->audioSessionDidDrop();  // nobody to tell, nothing fails
  // Only the five add calls are journaled; the injected event is not a call and does not appear.
  EXPECT_EQ(observed.client->calls(),
            (std::vector<std::string>{"addAudioVideoObserver", "addVideoTileObserver",
                                      "addRealtimeObserver", "addRealtimeTranscriptEventObserver",
                                      "addDeviceChangeObserver"}));
}

TEST(MeetingClient, RawValuesAndDescriptions) {
  for (int raw = 0; raw <= 6; ++raw) {
    const auto type = mediaDeviceTypeFromRaw(raw);
    ASSERT_TRUE(type.has_value());
    EXPECT_EQ(rawValue(*type), raw);
    EXPECT_FALSE(description(*type).empty());
  }
  EXPECT_EQ(mediaDeviceTypeFromRaw(7), std::nullopt);
  EXPECT_EQ(mediaDeviceTypeFromRaw(-1), std::nullopt);
  EXPECT_EQ(description(MediaDeviceType::audioWiredHeadset), "Wired headset");
  // A value outside the enumerators gets the fallback text rather than an empty string, and an
  // unnamed status code is described by its number.
  EXPECT_EQ(description(static_cast<MediaDeviceType>(40)), "Other device");
  // Transcription status types and log levels both span raw values 0 to 5, and 6 maps to nullopt
  // for each.
  for (int raw = 0; raw <= 5; ++raw) {
    EXPECT_EQ(rawValue(transcriptionStatusTypeFromRaw(raw).value()), raw);
    EXPECT_EQ(rawValue(logLevelFromRaw(raw).value()), raw);
  }
  EXPECT_EQ(transcriptionStatusTypeFromRaw(6), std::nullopt);
  EXPECT_EQ(logLevelFromRaw(6), std::nullopt);
  EXPECT_EQ(description(TranscriptionStatusType::started), "started");
  EXPECT_EQ(description(TranscriptionStatusType::stopped), "stopped");
  EXPECT_EQ(rawValue(MeetingSessionStatusCode::audioSessionInvalid), 63);
  EXPECT_EQ(rawValue(MeetingSessionStatusCode::videoSessionInvalid), 12);
  EXPECT_EQ(description(static_cast<MeetingSessionStatusCode>(5)), "Status code 5");
}

TEST(MeetingClient, TheRenderViewIsAViewThatCanBeMirrored) {
  const auto view = std::make_shared<DefaultVideoRenderView>();
  EXPECT_FALSE(view->mirror());
  view->setMirror(true);
  EXPECT_TRUE(view->mirror());
  const auto parent = std::make_shared<ui::View>();
  // addSubview accepting the render view shows DefaultVideoRenderView can be placed in a ui::View
  // hierarchy.
  EXPECT_TRUE(parent->addSubview(view));
}

}  // namespace
}  // namespace halvoran::meeting
