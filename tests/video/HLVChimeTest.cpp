/*
 * Tests HLVChime against the installed scripted meeting client on a manual runtime. Each test
 * builds a wrapper from one visit's fixed credentials and drives it through construction, connect,
 * the toggles or disconnect. It runs queued work with settle, then compares four things: the
 * client's call journal, the delegate's recorded reports, the captured log lines of one severity
 * and the recording HUD's notices. The fixture's connected helper does a full connect and then
 * empties those recorders, so a test sees only its own effects. Table tests loop over Case rows
 * under SCOPED_TRACE and reset the shared recorders at the top of each row, because the fixture
 * lives across all rows.
 */
#include <gtest/gtest.h>

#include <map>

#include "platform/foundation/LocalizedText.h"
#include "platform/meeting/MeetingSessionFactory.h"
#include "platform/ui/view/View.h"
#include "support/core/CapturedLog.h"
#include "support/meeting/ScriptedMeetingClient.h"
#include "support/ui/RecordingHud.h"
#include "support/ui/UiDriver.h"
#include "video/ChimeTesting.h"
#include "video/captions/CaptionsModel.h"

namespace halvoran::video {
namespace hlv_chime_test {

using namespace chime_testing;
using Answers = test_support::ScriptedMeetingClient::Answers;
using Strings = std::vector<std::string>;

// The registrations connect is expected to make, in this order. The two lists differ only by the
// transcript observer, which appears when the client's answers report transcript support.
const Strings kObserversWithTranscripts = {
    "addAudioVideoObserver", "addVideoTileObserver", "addRealtimeObserver",
    "addRealtimeTranscriptEventObserver", "addDeviceChangeObserver"};
const Strings kObserversWithoutTranscripts = {"addAudioVideoObserver", "addVideoTileObserver",
                                              "addRealtimeObserver", "addDeviceChangeObserver"};

// Builds a client error with a fixed domain and code and the given localized description. The
// failure tables build the expected error separately with the same text and compare it with what
// the delegate recorded.
platform::NSError clientError(std::string text) {
  platform::NSError error{"com.example.meeting", 42, {}};
  error.userInfo.localizedDescription = std::move(text);
  return error;
}

// Returns default answers with one edit applied, so a row states only the field it changes, as in
// answers([](Answers& a) { a.muteAnswer = false; }).
template <class Edit>
Answers answers(Edit edit) {
  Answers made;
  edit(made);
  return made;
}

// A tile state with only its id and local flag set; the sizes keep their defaults, which these
// tests never read.
meeting::VideoTileState tile(int tileId, bool isLocal) {
  meeting::VideoTileState state;
  state.tileId = tileId;
  state.isLocalTile = isLocal;
  return state;
}

// Appends b to a copy of a. It is used to write an expected journal as the observer registrations
// followed by the calls of the background start.
Strings concat(Strings a, const Strings& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A wrapper over the scripted meeting client on the manual runtime, with its delegate, the log at
// debug level and a recording HUD.
class HLVChimeTest : public ::testing::Test {
 protected:
  // Runs queued tasks on the manual runtime until none remain. Wrapper work posted to the
  // background or main queue happens only here, so tests can assert both before and after it.
  void settle() { env.runtime()->runUntilIdle(); }
  // Connects a fresh wrapper with the given answers and runs its background start. It then empties
  // the client journal, the log and the delegate's calls, so the caller's expectations cover only
  // what it does next; the delegate stays attached.
  std::shared_ptr<HLVChime> connected(const Answers& answers = {}) {
    client->setAnswers(answers);
    auto made = makeVisitChime();
    made->setDelegate(delegate);
    made->connect();
    settle();
    client->clearJournal();
    log.clear();
    delegate->calls.clear();
    return made;
  }
  // The log lines of `severity`, without their markers.
  Strings lines(platform::LogSeverity severity) const {
    Strings out;
    // Records come back in capture order, so the result keeps the order in which the wrapper
    // logged.
    for (const auto& record : log.records()) {
      if (record.severity == severity) out.push_back(bareMessage(record));
    }
    return out;
  }

  // Members are built in declaration order, so the UI environment, the installed client and the
  // debug-level log capture all exist before any test body makes a wrapper.
  ui::test_support::UiEnvironment env;
  test_support::InstalledScriptedMeetingClient client;
  test_support::CapturedLog log{HalvoranLogLevel::debug};
  ui::test_support::InstalledRecordingHud hud;
  std::shared_ptr<RecordingChimeDelegate> delegate = std::make_shared<RecordingChimeDelegate>();
};

// Each row makes one wrapper without connecting and checks the session it asked the client for.
// The session shares the wrapper's logger, and its configuration carries every visitURLs field and
// the credentials. The captions model's attendee names are keyed by attendee id. In the third row
// two attendees share the id "a-1" and only the later name remains, so a repeated id replaces the
// earlier entry.
TEST_F(HLVChimeTest, ConstructionBuildsTheSessionWithoutConnectingAndKeepsTheLastSpeakerOfAnId) {
  struct Case {
    const char* name;
    std::vector<model::VideoAttendee> attendees;
    std::map<std::string, std::string> speakers;  // attendee id -> name
  };
  const Case cases[] = {
      {"no attendees", {}, {}},
      {"two attendees",
       {visitAttendee(1, "a-1", "Dr. Vale"), visitAttendee(2, "a-2", "Sam Reed")},
       {{"a-1", "Dr. Vale"}, {"a-2", "Sam Reed"}}},
      {"one id twice: the later one stays",
       {visitAttendee(1, "a-1", "Dr. Vale"), visitAttendee(2, "a-1", "Dr. Stone")},
       {{"a-1", "Dr. Stone"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.clear();
    // Sessions accumulate across rows, so the count is taken first and exactly one new session is
    // expected per wrapper.
    const auto before = client->sessions().size();
    const auto chime = makeVisitChime(c.attendees);
    const auto sessions = client->sessions();
    ASSERT_EQ(sessions.size(), before + 1);
    const auto& made = sessions.back();
    EXPECT_EQ(made.logger, chime->logger());
    EXPECT_EQ(made.logger->name(), "Halvoran-AWSChime");
    EXPECT_EQ(meeting::rawValue(made.logger->level()), 3);
    EXPECT_EQ(made.configuration.meetingId, "meeting-1");
    EXPECT_EQ(made.configuration.credentials,
              (meeting::MeetingSessionCredentials{"attendee-2", "user-3", "token-4"}));
    EXPECT_EQ(made.configuration.urls.audioFallbackUrl, "wss://fallback.example.test");
    EXPECT_EQ(made.configuration.urls.audioHostUrl, "audio.example.test:3478");
    EXPECT_EQ(made.configuration.urls.signalingUrl, "wss://signal.example.test");
    EXPECT_EQ(made.configuration.urls.turnControlUrl, "https://turn.example.test");
    EXPECT_EQ(chime->session()->configuration().meetingId, "meeting-1");

    std::map<std::string, std::string> speakers;
    for (const auto& [id, person] : chime->captionsModel()->attendeeNames()) {
      speakers[id] = person.name;
    }
    EXPECT_EQ(speakers, c.speakers);
    // State before connect: camera off, microphone on, no starting remote aspect, no delegate.
    EXPECT_FALSE(chime->isCameraOn());
    EXPECT_TRUE(chime->isMicEnabled());
    EXPECT_EQ(chime->startingRemoteAspect(), std::nullopt);
    EXPECT_EQ(chime->delegate(), nullptr);
    EXPECT_EQ(lines(platform::LogSeverity::debug), Strings{"Video Session Created"});
  }
  // Making sessions appears in sessions() but not in the journal, so after all the constructions
  // the journal is still empty.
  EXPECT_TRUE(client->journal().empty());
}

// connect registers the observers before it returns and queues the start. Only after settle does
// the journal gain start, startLocalVideo and startRemoteVideo in that order, with the camera flag
// on and one connected status reported.
TEST_F(HLVChimeTest, ConnectRegistersTheObserversThenStartsInTheBackground) {
  struct Case {
    const char* name;
    bool supportsTranscripts;
    Strings observers;
  };
  const Case cases[] = {
      {"a client with live transcription", true, kObserversWithTranscripts},
      {"a client without it", false, kObserversWithoutTranscripts},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The transcript support answer is set before the wrapper is made and connected, and it
    // decides whether the transcript observer is registered.
    client->setAnswers(
        answers([&c](Answers& a) { a.supportsTranscriptEvents = c.supportsTranscripts; }));
    client->clearJournal();
    log.clear();
    delegate->calls.clear();
    const auto chime = makeVisitChime();
    chime->setDelegate(delegate);
    chime->connect();
    EXPECT_EQ(client->calls(), c.observers);  // returns before anything starts
    EXPECT_FALSE(chime->isCameraOn());
    // Every expected registration is still live at the client, one per name.
    EXPECT_EQ(client->liveObserverCount(), c.observers.size());
    settle();
    EXPECT_EQ(client->calls(),
              concat(c.observers, {"start", "startLocalVideo", "startRemoteVideo"}));
    EXPECT_TRUE(chime->isCameraOn());
    EXPECT_EQ(delegate->calls, Strings{"status:Base Session connected"});
    EXPECT_EQ(lines(platform::LogSeverity::debug),
              (Strings{"Video Session Created", "connect called", "Video start"}));
  }
}

// The queued start still runs after the test drops its only reference right after connect: the
// journal shows the full start and the delegate hears the connected status. The queued camera work
// in QueuedCameraWorkDoesNothingForAReleasedWrapper behaves the other way.
TEST_F(HLVChimeTest, TheStartRunsForAWrapperReleasedRightAfterConnect) {
  auto chime = makeVisitChime();
  chime->setDelegate(delegate);
  chime->connect();
  chime.reset();
  settle();
  EXPECT_EQ(client->calls(),
            concat(kObserversWithTranscripts, {"start", "startLocalVideo", "startRemoteVideo"}));
  EXPECT_EQ(delegate->calls, Strings{"status:Base Session connected"});
}

// A start that fails at any stage reports one didFail "Session error" with the failing error and
// logs two error lines: the description, then "Video Error " plus the description. The camera
// stays off. In the second row audio had already started, and the journal shows no stop call after
// the camera fails.
TEST_F(HLVChimeTest, AFailedStartReportsOneSessionErrorAndLeavesTheCameraOff) {
  const auto unavailable = [] {
    platform::NSError error{
        std::string(meeting::kMeetingErrorDomain), meeting::kNoMeetingClientCode, {}};
    error.userInfo.localizedDescription = std::string(meeting::kNoMeetingClientDescription);
    return error;
  }();
  struct Case {
    const char* name;
    bool scripted;  // else the library's own client, which has no meeting service
    Answers answers;
    Strings started;
    platform::NSError error;
  };
  const Case cases[] = {
      {"audio fails",
       true,
       answers([](Answers& a) { a.startError = clientError("no audio"); }),
       {"start"},
       clientError("no audio")},
      // The audio stays connected: nothing stops it and nothing is retried.
      {"the camera fails after the audio started",
       true,
       answers([](Answers& a) { a.startLocalVideoError = clientError("no camera"); }),
       {"start", "startLocalVideo"},
       clientError("no camera")},
      {"no meeting client installed", false, {}, {}, unavailable},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    client->setAnswers(c.answers);
    client->clearJournal();
    log.clear();
    delegate->calls.clear();
    delegate->errors.clear();
    // For the row without a scripted client, the factory is replaced by nullptr only while the
    // wrapper is built. The returned previous factory is put back at once, so later rows and the
    // fixture keep the scripted client.
    const auto previous = c.scripted ? nullptr : meeting::installMeetingSessionFactory(nullptr);
    const auto chime = makeVisitChime();
    if (previous) meeting::installMeetingSessionFactory(previous);
    chime->setDelegate(delegate);
    chime->connect();
    settle();
    // Only scripted rows check the journal, since with the factory removed the wrapper's session
    // never reaches the scripted client.
    if (c.scripted) {
      EXPECT_EQ(client->calls(), concat(kObserversWithTranscripts, c.started));
    }
    EXPECT_EQ(delegate->calls, Strings{"didFail:Session error"});
    EXPECT_EQ(delegate->errors, (std::vector<std::optional<platform::NSError>>{c.error}));
    const auto text = c.error.localizedDescription();
    EXPECT_EQ(lines(platform::LogSeverity::error), (Strings{text, "Video Error " + text}));
    EXPECT_FALSE(chime->isCameraOn());
  }
}

// toggleVideo leaves the camera flag off when it returns, whichever way it goes. Turning the
// camera off leads to stopLocalVideo and a queued HUD notice with interaction on and a 2 second
// delay. Turning it on makes no client call until settle, and the flag turns on only if
// startLocalVideo succeeds. A failed start reports Session error and logs the error with a "Camera
// Toggle" label.
TEST_F(HLVChimeTest, ToggleVideoStopsAtOnceOrStartsTheCameraInTheBackground) {
  struct Case {
    const char* name;
    bool connectedFirst;  // the camera is on
    Answers answers;
    Strings journal;
    bool cameraAfterSettle;
    Strings notices;
    Strings reports;
    Strings errorLines;
  };
  const Case cases[] = {
      {"camera on: stops, with the notice",
       true,
       {},
       {"stopLocalVideo"},
       false,
       {"icon.noCamera:Video disabled"},
       {},
       {}},
      {"camera off: starts", false, {}, {"startLocalVideo"}, true, {}, {}, {}},
      {"camera off, and the camera fails",
       false,
       answers([](Answers& a) { a.startLocalVideoError = clientError("camera busy"); }),
       {"startLocalVideo"},
       false,
       {},
       {"didFail:Session error"},
       {"camera busy", "Video Error: Camera Toggle camera busy"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    hud->calls.clear();
    hud->iconNotices.clear();
    delegate->calls.clear();
    client->setAnswers(c.answers);
    client->clearJournal();
    log.clear();
    // The camera-on row connects first with its answers. connected clears the journal, so the
    // expected journal lists only the toggle's calls.
    auto chime = c.connectedFirst ? connected(c.answers) : makeVisitChime();
    chime->setDelegate(delegate);
    ASSERT_EQ(chime->isCameraOn(), c.connectedFirst);
    const auto before = client->calls().size();
    chime->toggleVideo();
    EXPECT_FALSE(chime->isCameraOn());  // either way false on return
    EXPECT_TRUE(hud->calls.empty());    // the notice is a main-queue task
    if (!c.connectedFirst) {
      EXPECT_EQ(client->calls().size(), before);
    }
    settle();
    EXPECT_EQ(client->calls(), c.journal);
    EXPECT_EQ(chime->isCameraOn(), c.cameraAfterSettle);
    EXPECT_EQ(hud->calls, c.notices);
    if (!c.notices.empty()) {
      EXPECT_EQ(hud->iconNotices, (std::vector<ui::test_support::RecordingHud::IconNotice>{
                                      {.interaction = true, .delaySeconds = 2.0}}));
    }
    EXPECT_EQ(delegate->calls, c.reports);
    EXPECT_EQ(lines(platform::LogSeverity::error), c.errorLines);
  }
}

// The string table maps the notice's key to a translated text. The table is cleared only after
// settle, once the queued notice has read it.
TEST_F(HLVChimeTest, TheVideoDisabledNoticeIsTranslated) {
  platform::StringTables::add("Localizable", {{"VideoStrings_localVideoDisabled", "Vidéo coupée"}});
  const auto chime = connected();
  chime->toggleVideo();
  settle();
  platform::StringTables::clear();
  EXPECT_EQ(hud->calls, Strings{"icon.noCamera:Vidéo coupée"});
}

// toggleMute asks the client to mute or unmute according to the current flag and flips the flag
// only when the client answers true. The flags are read before settle, so the answer is used
// synchronously. When refused, the flag stays on and both toggles ask to mute again.
TEST_F(HLVChimeTest, ToggleMuteFlipsTheMicrophoneOnlyWhenTheClientAccepts) {
  struct Case {
    const char* name;
    bool accepts;
    Strings journal;
    std::vector<bool> flags;  // after each toggle
  };
  const Case cases[] = {
      {"accepted twice", true, {"realtimeLocalMute", "realtimeLocalUnmute"}, {false, true}},
      {"refused", false, {"realtimeLocalMute", "realtimeLocalMute"}, {true, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    client->setAnswers(answers([&c](Answers& a) {
      a.muteAnswer = c.accepts;
      a.unmuteAnswer = c.accepts;
    }));
    client->clearJournal();
    const auto chime = makeVisitChime();
    chime->setDelegate(delegate);
    std::vector<bool> flags;
    for (int i = 0; i < 2; ++i) {
      chime->toggleMute();
      flags.push_back(chime->isMicEnabled());
    }
    settle();
    EXPECT_EQ(client->calls(), c.journal);
    EXPECT_EQ(flags, c.flags);
  }
  EXPECT_TRUE(delegate->calls.empty());
}

// disconnect calls stop and clears the publisher, the subscriber and the starting aspect. It
// removes both render views from their superview and reports the disconnection, naming the
// wrapper, then the disconnected status, all before it returns. Both rows expect the same reports
// whether or not views were ever set.
TEST_F(HLVChimeTest, DisconnectStopsDropsTheViewsAndReportsBothBeforeReturning) {
  for (const bool withViews : {false, true}) {
    SCOPED_TRACE(withViews ? "with both views" : "before any view");
    delegate->calls.clear();
    delegate->connections.clear();
    const auto chime = connected();
    const auto screen = std::make_shared<ui::View>();
    const auto local = std::make_shared<meeting::DefaultVideoRenderView>();
    const auto remote = std::make_shared<meeting::DefaultVideoRenderView>();
    if (withViews) {
      screen->addSubview(local);
      screen->addSubview(remote);
      chime->setPublisher(VideoStream{local, tile(1, true)});
      chime->setSubscriber(VideoStream{remote, tile(2, false)});
    }
    // Muting first shows that disconnect leaves the microphone flag false instead of restoring it.
    chime->toggleMute();
    chime->disconnect();
    EXPECT_EQ(delegate->calls, (Strings{"disconnected", "status:Base Session disconnected"}));
    ASSERT_EQ(delegate->connections.size(), 1U);
    EXPECT_EQ(delegate->connections[0], chime);
    EXPECT_EQ(client->calls(), (Strings{"realtimeLocalMute", "stop"}));
    EXPECT_EQ(chime->publisher(), std::nullopt);
    EXPECT_EQ(chime->subscriber(), std::nullopt);
    EXPECT_EQ(chime->startingAspect(), std::nullopt);
    EXPECT_TRUE(screen->subviews().empty());
    // The flags keep their values and the observers stay registered.
    EXPECT_TRUE(chime->isCameraOn());
    EXPECT_FALSE(chime->isMicEnabled());
    // The five registrations from connect, with transcript support as the default answer, remain
    // after disconnect.
    EXPECT_EQ(client->liveObserverCount(), 5U);
  }
}

// onDisconnected runs inside the first report and swaps the delegate, and the status that follows
// reaches the new one. So disconnect reads the current delegate again for its second report.
TEST_F(HLVChimeTest, TheDisconnectedStatusGoesToWhoeverIsTheDelegateAfterTheFirstReport) {
  const auto chime = connected();
  const auto next = std::make_shared<RecordingChimeDelegate>();
  delegate->onDisconnected = [&] { chime->setDelegate(next); };
  chime->disconnect();
  EXPECT_EQ(delegate->calls, Strings{"disconnected"});
  EXPECT_EQ(next->calls, Strings{"status:Base Session disconnected"});
}

// Both camera operations only queue their client call. If the wrapper is released before settle,
// the queued work makes no call. If it is kept, toggleVideo ends with the camera on and
// switchCamera leaves it off; neither reports to the delegate or logs an error.
TEST_F(HLVChimeTest, QueuedCameraWorkDoesNothingForAReleasedWrapper) {
  struct Case {
    const char* name;
    void (HLVChime::*operation)();
    Strings whenKept;
  };
  const Case cases[] = {
      {"turning the camera on", &HLVChime::toggleVideo, {"startLocalVideo"}},
      {"switching the camera", &HLVChime::switchCamera, {"switchCamera"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const bool kept : {true, false}) {
      client->clearJournal();
      log.clear();
      auto chime = makeVisitChime();
      chime->setDelegate(delegate);
      ((*chime).*c.operation)();
      EXPECT_TRUE(client->calls().empty());  // the work is queued
      if (!kept) chime.reset();
      settle();
      EXPECT_EQ(client->calls(), kept ? c.whenKept : Strings{});
      if (chime) {
        EXPECT_EQ(chime->isCameraOn(), c.operation == &HLVChime::toggleVideo);
      }
    }
  }
  EXPECT_TRUE(delegate->calls.empty());
  EXPECT_TRUE(lines(platform::LogSeverity::error).empty());
}

// joinedAttendeeIds joins the sources' attendee ids with ", " in the given order. An empty list
// gives an empty string, and a single id gets no separator.
TEST(HLVChimeIds, JoinedAttendeeIdsListsTheSourcesInOrder) {
  struct Case {
    std::vector<meeting::RemoteVideoSource> sources;
    std::string joined;
  };
  const Case cases[] = {
      {{}, ""},
      {{{"a-1"}}, "a-1"},
      {{{"a-1"}, {"b-2"}, {"c-3"}}, "a-1, b-2, c-3"},
  };
  for (const Case& c : cases) EXPECT_EQ(HLVChime::joinedAttendeeIds(c.sources), c.joined);
}

}  // namespace hlv_chime_test
}  // namespace halvoran::video
