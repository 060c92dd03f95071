/*
 * Drives a connected HLVChime with events delivered by the scripted meeting client and checks its
 * reactions: the client calls it makes, its delegate reports, its debug lines and its fields. Most
 * tests are tables of Case rows passed to run. run builds a fresh wrapper, replays the row's setup
 * events, clears every recorder, fires the event under test and settles the main queue before
 * comparing. The client lists a handset and a speaker, and a first local tile makes the wrapper
 * choose the speaker. Each run also checks that no report reached the delegate off the main
 * thread.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/ui/view/View.h"
#include "support/core/CapturedLog.h"
#include "support/meeting/ScriptedMeetingClient.h"
#include "support/ui/RecordingHud.h"
#include "support/ui/UiDriver.h"
#include "video/ChimeTesting.h"
#include "video/captions/CaptionsModel.h"

namespace halvoran::video {
namespace meeting_events_test {

using namespace chime_testing;
using Client = test_support::ScriptedMeetingClient;
using Strings = std::vector<std::string>;
using Event = std::function<void(Client&)>;

// The handset comes first in the client's device list, so choosing the speaker shows the wrapper
// does not simply take the first device.
const meeting::MediaDevice kHandset{"Receiver", meeting::MediaDeviceType::audioHandset};
const meeting::MediaDevice kSpeaker{"Speaker", meeting::MediaDeviceType::audioBuiltInSpeaker};
// The text the wrapper builds from kSpeaker: its label, then its type's description.
const std::string kSpeakerText = "Speaker, type: Built-in speaker";

// A tile state with its content size. Aspects in the tables are width over height: 640 by 480
// gives 4/3, 480 by 640 gives 0.75 and 1280 by 720 gives 16/9.
meeting::VideoTileState tile(int tileId, bool isLocal, int width, int height,
                             bool isContent = false) {
  meeting::VideoTileState state;
  state.tileId = tileId;
  state.isLocalTile = isLocal;
  state.isContent = isContent;
  state.videoStreamContentWidth = width;
  state.videoStreamContentHeight = height;
  return state;
}

// Attendee infos for the ids, each with "user-" plus the id as its second field; the wrapper's
// list keeps the ids.
std::vector<meeting::AttendeeInfo> people(const Strings& ids) {
  std::vector<meeting::AttendeeInfo> out;
  for (const auto& id : ids) out.push_back({id, "user-" + id});
  return out;
}

// Casts a raw integer to the session status code so rows can name codes by number.
meeting::MeetingSessionStatus code(int raw) {
  return {static_cast<meeting::MeetingSessionStatusCode>(raw)};
}

// The wrapper's fields as the tables compare them.
struct Fields {
  // A default Fields means no aspects, no tiles and no attendees, which many rows expect as their
  // after state.
  std::optional<double> startingAspect;
  std::optional<double> startingRemoteAspect;
  std::optional<int> publisherTile;
  std::optional<int> subscriberTile;
  Strings attendees;

  // Each with-method sets one field and returns the same object so expectations chain, as in
  // Fields().withAspect(a).withPublisher(1).
  Fields& withAspect(double aspect) { return set(startingAspect, aspect); }
  Fields& withRemoteAspect(double aspect) { return set(startingRemoteAspect, aspect); }
  Fields& withPublisher(int tileId) { return set(publisherTile, tileId); }
  Fields& withSubscriber(int tileId) { return set(subscriberTile, tileId); }
  Fields& withAttendees(Strings ids) { return set(attendees, std::move(ids)); }

  // Defaulted equality compares every field, so an unexpected tile, aspect or attendee fails the
  // row.
  friend bool operator==(const Fields&, const Fields&) = default;
  template <class Field, class Value>
  Fields& set(Field& field, Value value) {
    field = std::move(value);
    return *this;
  }
  // Printing lets a failing EXPECT_EQ show the values; an empty optional prints as none.
  friend std::ostream& operator<<(std::ostream& out, const Fields& f) {
    const auto text = [](const auto& value) {
      return value ? std::to_string(*value) : std::string("none");
    };
    out << "{aspect " << text(f.startingAspect) << ", remote aspect "
        << text(f.startingRemoteAspect) << ", publisher " << text(f.publisherTile)
        << ", subscriber " << text(f.subscriberTile) << ", attendees";
    for (const auto& id : f.attendees) out << " " << id;
    return out << "}";
  }
};

// Reduces the wrapper to its two aspects, the tile ids of its publisher and subscriber streams,
// and its attendee list.
Fields fieldsOf(const HLVChime& chime) {
  const auto tileOf = [](const std::optional<VideoStream>& stream) -> std::optional<int> {
    return stream ? std::optional(stream->tile.tileId) : std::nullopt;
  };
  return {chime.startingAspect(), chime.startingRemoteAspect(), tileOf(chime.publisher()),
          tileOf(chime.subscriber()), chime.currentAttendeeList()};
}

// One row of a table: events that set the wrapper up, the event under test, and what follows it.
struct Case {
  const char* name;
  std::vector<Event> given;
  Event when;
  Strings journal;  // "listAudioDevices", "chooseAudioDevice:LABEL", "bindVideoView:ID", ...
  Strings reports;
  Strings debugLines;
  Fields after;
};

// A connected wrapper over the scripted client (delivering on the calling thread) with a speaker
// and a handset, the log at debug level and a recording HUD.
class MeetingEventsTest : public ::testing::Test {
 protected:
  // Connects the fixture's wrapper for the tests that fire events directly; run replaces it with a
  // fresh one for each row.
  MeetingEventsTest() {
    Client::Answers answers;
    answers.devices = {kHandset, kSpeaker};
    client->setAnswers(answers);
    chime->setDelegate(delegate);
    chime->connect();
    settle();
  }

  void settle() { env.runtime()->runUntilIdle(); }
  void clear() {
    client->clearJournal();
    log.clear();
    delegate->calls.clear();
    delegate->views.clear();
    delegate->connections.clear();
    hud->calls.clear();
  }
  // Renders each journal entry as its name, plus ":tileId" and ":label" when they are set, so
  // binding tile 7 reads "bindVideoView:7".
  Strings journal() const {
    Strings out;
    for (const auto& call : client->journal()) {
      std::string line = call.name;
      if (call.tileId) line += ":" + std::to_string(*call.tileId);
      if (call.device) line += ":" + call.device->label;
      out.push_back(line);
    }
    return out;
  }
  Strings debugLines() const {
    Strings out;
    for (const auto& record : log.records()) {
      if (record.severity == platform::LogSeverity::debug) out.push_back(bareMessage(record));
    }
    return out;
  }
  // Setup events run and settle before clear, so their calls, reports and lines don't count; only
  // what the when event causes is compared. Each row gets its own freshly connected wrapper, so
  // rows share no tiles or attendees.
  void run(const Case& c) {
    SCOPED_TRACE(c.name);
    chime = makeVisitChime();
    chime->setDelegate(delegate);
    chime->connect();
    settle();
    for (const auto& event : c.given) event(*client);
    settle();
    clear();
    c.when(*client);
    settle();
    EXPECT_EQ(journal(), c.journal);
    EXPECT_EQ(delegate->calls, c.reports);
    EXPECT_EQ(debugLines(), c.debugLines);
    EXPECT_EQ(fieldsOf(*chime), c.after);
    EXPECT_EQ(delegate->offMain, 0);
  }

  ui::test_support::UiEnvironment env;
  test_support::InstalledScriptedMeetingClient client;
  test_support::CapturedLog log{HalvoranLogLevel::debug};
  ui::test_support::InstalledRecordingHud hud;
  std::shared_ptr<RecordingChimeDelegate> delegate = std::make_shared<RecordingChimeDelegate>();
  // Initialized after the installed client declared above, which makeVisitChime relies on to make
  // its session.
  std::shared_ptr<HLVChime> chime = makeVisitChime();
};

// Short ways to write the events.
Event localTile(int id, int w, int h) {
  return [=](Client& c) { c.videoTileDidAdd(tile(id, true, w, h)); };
}
Event remoteTile(int id, int w, int h) {
  return [=](Client& c) { c.videoTileDidAdd(tile(id, false, w, h)); };
}
Event join(Strings ids) {
  return [=](Client& c) { c.attendeesDidJoin(people(ids)); };
}

// Rows cover how tiles become views. A content tile is only logged. The first local tile chooses
// the speaker, binds and reports its aspect, or none for a zero height. A later local or remote
// tile unbinds the old one, binds the new one and keeps the first aspect. A local resize replaces
// the stored aspect, while a remote resize only reports its new one. A removal unbinds the tile
// and clears the matching stored stream; a local removal also clears the local aspect.
TEST_F(MeetingEventsTest, TilesBecomeTheLocalAndTheRemoteView) {
  const auto removed = [](meeting::VideoTileState t) {
    return [t](Client& c) { c.videoTileDidRemove(t); };
  };
  const auto resized = [](meeting::VideoTileState t) {
    return [t](Client& c) { c.videoTileSizeDidChange(t); };
  };
  // Expected aspects as doubles: 640/480 and 1280/720.
  const double fourThirds = 4.0 / 3.0;
  const double wide = 16.0 / 9.0;
  const Case cases[] = {
      {"a content tile is not shown",
       {},
       [](Client& c) { c.videoTileDidAdd(tile(5, false, 640, 480, true)); },
       {},
       {},
       {"Video Tile did add 5"},
       {}},
      {"the first local tile: speaker, framed mirrored preview, its aspect",
       {},
       localTile(1, 640, 480),
       {"listAudioDevices", "chooseAudioDevice:Speaker", "bindVideoView:1"},
       {"status:Active audio device: " + kSpeakerText, "didAddLocalVideo:1.3333333333333333"},
       {"Video Tile did add 1", "Changed to audio device: " + kSpeakerText},
       Fields().withAspect(fourThirds).withPublisher(1)},
      {"a second local tile re-binds the same view and keeps the aspect",
       {localTile(1, 640, 480)},
       localTile(2, 480, 640),
       {"listAudioDevices", "chooseAudioDevice:Speaker", "unbindVideoView:1", "bindVideoView:2"},
       {"status:Active audio device: " + kSpeakerText},
       {"Video Tile did add 2", "Changed to audio device: " + kSpeakerText},
       Fields().withAspect(fourThirds).withPublisher(2)},
      {"the first remote tile",
       {},
       remoteTile(7, 1280, 720),
       {"bindVideoView:7"},
       {"didAddRemoteVideo", "status:Patient and provider joined the video session"},
       {"Video Tile did add 7"},
       Fields().withRemoteAspect(wide).withSubscriber(7)},
      {"a second remote tile re-binds and keeps the aspect",
       {remoteTile(7, 1280, 720)},
       remoteTile(8, 640, 480),
       {"unbindVideoView:7", "bindVideoView:8"},
       {},
       {"Video Tile did add 8"},
       Fields().withRemoteAspect(wide).withSubscriber(8)},
      {"the local tile turns to portrait",
       {localTile(1, 640, 480)},
       resized(tile(1, true, 480, 640)),
       {},
       {"didChangeAspect:local:0.75"},
       {"videoTileSizeDidChange", "New Aspect from calc: 0.75"},
       Fields().withAspect(0.75).withPublisher(1)},
      {"a remote resize keeps the starting remote aspect",
       {remoteTile(7, 1280, 720)},
       resized(tile(7, false, 640, 480)),
       {},
       {"didChangeAspect:remote:1.3333333333333333"},
       {"videoTileSizeDidChange", "New Aspect from calc for remote: 1.3333333333333333"},
       Fields().withRemoteAspect(wide).withSubscriber(7)},
      {"the local tile removed",
       {localTile(1, 640, 480)},
       removed(tile(1, true, 640, 480)),
       {"unbindVideoView:1"},
       {},
       {"Local Tile did remove"},
       {}},
      {"the remote tile removed keeps its starting aspect",
       {remoteTile(7, 1280, 720)},
       removed(tile(7, false, 1280, 720)),
       {"unbindVideoView:7"},
       {},
       {"Remote Tile did remove"},
       Fields().withRemoteAspect(wide)},
      {"pause and resume are only logged",
       {},
       [](Client& c) {
         // Both events carry tile 1 at 1 by 1; the row expects only their two log lines, no calls
         // and no state change.
         c.videoTileDidPause(tile(1, true, 1, 1));
         c.videoTileDidResume(tile(1, true, 1, 1));
       },
       {},
       {},
       {"videoTileDidPause", "videoTileDidResume"},
       {}},
      // A shared screen ending, or an old tile going, leaves the provider's video alone.
      {"a content tile's removal and resize",
       {remoteTile(7, 1280, 720)},
       [](Client& c) {
         // Tile 9 is content. Its removal leaves stored tile 7 bound with its aspect, and its
         // resize only logs, reporting no aspect.
         c.videoTileDidRemove(tile(9, false, 640, 480, true));
         c.videoTileSizeDidChange(tile(9, false, 300, 100, true));
       },
       {},
       {},
       {"videoTileSizeDidChange"},
       Fields().withRemoteAspect(wide).withSubscriber(7)},
      {"removing a tile other than the stored one only unbinds it",
       {remoteTile(7, 1280, 720)},
       removed(tile(6, false, 640, 480)),
       {"unbindVideoView:6"},
       {},
       {},
       Fields().withRemoteAspect(wide).withSubscriber(7)},
      {"a tile without height changes no aspect",
       {localTile(1, 640, 480)},
       resized(tile(1, true, 640, 0)),
       {},
       {},
       {"videoTileSizeDidChange"},
       Fields().withAspect(fourThirds).withPublisher(1)},
      {"a first local view without a size has no aspect",
       {},
       localTile(1, 640, 0),
       {"listAudioDevices", "chooseAudioDevice:Speaker", "bindVideoView:1"},
       {"status:Active audio device: " + kSpeakerText, "didAddLocalVideo:none"},
       {"Video Tile did add 1", "Changed to audio device: " + kSpeakerText},
       Fields().withPublisher(1)},
      {"a local view after a removal takes its own first aspect",
       {localTile(1, 640, 480), [](Client& c) { c.videoTileDidRemove(tile(1, true, 640, 480)); }},
       localTile(3, 480, 640),
       {"listAudioDevices", "chooseAudioDevice:Speaker", "bindVideoView:3"},
       {"status:Active audio device: " + kSpeakerText, "didAddLocalVideo:0.75"},
       {"Video Tile did add 3", "Changed to audio device: " + kSpeakerText},
       Fields().withAspect(0.75).withPublisher(3)},
  };
  for (const Case& c : cases) run(c);
}

// Checks the views handed to the delegate. The local one is mirrored, with corner radius 14,
// masked bounds, a white border 2 wide and a black background. The remote one is not mirrored and
// has no border, and both fit their content by aspect. Removing each tile takes its view out of
// the superview that holds it.
TEST_F(MeetingEventsTest, TheLocalPreviewIsFramedMirroredAndLeavesItsSuperviewWithItsTile) {
  client->videoTileDidAdd(tile(1, true, 640, 480));
  client->videoTileDidAdd(tile(2, false, 640, 480));
  settle();
  ASSERT_EQ(delegate->views.size(), 2U);
  // Views are recorded in arrival order, so index 0 is the local tile added first.
  const auto local = std::dynamic_pointer_cast<meeting::DefaultVideoRenderView>(delegate->views[0]);
  const auto remote =
      std::dynamic_pointer_cast<meeting::DefaultVideoRenderView>(delegate->views[1]);
  ASSERT_TRUE(local && remote);
  EXPECT_EQ(chime->publisher()->view, local);
  EXPECT_TRUE(local->mirror());
  EXPECT_EQ(local->layer().cornerRadius, 14);
  EXPECT_TRUE(local->layer().masksToBounds);
  EXPECT_EQ(local->layer().borderWidth, 2);
  EXPECT_EQ(local->layer().borderColor, ui::Color::white().cgColor());
  EXPECT_EQ(local->backgroundColor(), ui::Color::black());
  EXPECT_EQ(local->contentMode(), ui::ContentMode::scaleAspectFit);
  EXPECT_FALSE(remote->mirror());
  EXPECT_EQ(remote->layer().borderWidth, 0);
  EXPECT_EQ(remote->contentMode(), ui::ContentMode::scaleAspectFit);

  const auto screen = std::make_shared<ui::View>();
  screen->addSubview(local);
  screen->addSubview(remote);
  client->videoTileDidRemove(tile(1, true, 640, 480));
  client->videoTileDidRemove(tile(2, false, 640, 480));
  settle();
  EXPECT_TRUE(screen->subviews().empty());
}

// Leaving ids are removed from the attendee list, every copy of a repeated id included, while
// dropped ones stay listed. When a leave batch ends with one id left, even an empty batch, the
// wrapper removes the remote video and reports the provider ending the session. It clears the
// subscriber but keeps the starting remote aspect. With two ids left nothing is reported.
TEST_F(MeetingEventsTest, AttendeesJoinLeaveAndTheProviderGoes) {
  const auto leave = [](Strings ids) {
    return [=](Client& c) { c.attendeesDidLeave(people(ids)); };
  };
  const Strings providerGone = {"didRemoveRemoteVideo", "ended",
                                "status:Provider ended the video session"};
  const Case cases[] = {
      {"joined ids are appended",
       {join({"p"})},
       join({"d", "x"}),
       {},
       {},
       {"d joined the meeting", "x joined the meeting"},
       Fields().withAttendees({"p", "d", "x"})},
      {"the provider leaves patient and provider",
       {join({"p", "d"}), remoteTile(7, 640, 480)},
       leave({"d"}),
       {},
       providerGone,
       {"d left the meeting"},
       Fields().withRemoteAspect(4.0 / 3.0).withAttendees({"p"})},
      {"one of three leaves",
       {join({"p", "d", "x"})},
       leave({"x"}),
       {},
       {},
       {"x left the meeting"},
       Fields().withAttendees({"p", "d"})},
      {"an empty leave batch with one id",
       {join({"p"})},
       leave({}),
       {},
       providerGone,
       {},
       Fields().withAttendees({"p"})},
      {"an id joined twice leaves at once",
       {join({"p", "d", "d"})},
       leave({"d"}),
       {},
       providerGone,
       {"d left the meeting"},
       Fields().withAttendees({"p"})},
      {"a dropped attendee stays listed",
       {join({"p", "d"})},
       [](Client& c) { c.attendeesDidDrop(people({"d"})); },
       {},
       {"status:Attendee dropped: "},
       {"d dropped from the meeting"},
       Fields().withAttendees({"p", "d"})},
      {"mute, unmute and signal are logged, volume is not",
       {join({"p", "d"})},
       [](Client& c) {
         // Mute, unmute and signal changes each log one line; the volume change adds none.
         c.attendeesDidMute(people({"d"}));
         c.attendeesDidUnmute(people({"d"}));
         c.signalStrengthDidChange({});
         c.volumeDidChange({});
       },
       {},
       {},
       {"attendeesDidMute", "attendeesDidUnmute", "signalStrengthDidChange"},
       Fields().withAttendees({"p", "d"})},
  };
  for (const Case& c : cases) run(c);
}

// The ended report names the wrapper itself, and the subscriber's view leaves the superview that
// holds it.
TEST_F(MeetingEventsTest, TheProvidersEndNamesTheWrapperAndRemovesTheRemoteView) {
  client->attendeesDidJoin(people({"p", "d"}));
  client->videoTileDidAdd(tile(7, false, 640, 480));
  settle();
  const auto screen = std::make_shared<ui::View>();
  screen->addSubview(chime->subscriber()->view);
  client->attendeesDidLeave(people({"d"}));
  settle();
  ASSERT_EQ(delegate->connections.size(), 1U);
  EXPECT_EQ(delegate->connections[0], chime);
  EXPECT_TRUE(screen->subviews().empty());
}

// Each session event becomes a status text. Audio stopping with 63 and video stopping with 12 also
// remove the remote video, show the no-longer-valid message and clear the subscriber, keeping the
// starting remote aspect. These rows log no debug line. A repeat of 63 gives the same reports, so
// the handling does not need a remote view to be present. Other codes only report their status and
// log it.
TEST_F(MeetingEventsTest, SessionEventsBecomeStatusTextsAndAnInvalidSessionEndsTheRemoteVideo) {
  const auto audioStop = [](int raw) {
    return [raw](Client& c) { c.audioSessionDidStopWithStatus(code(raw)); };
  };
  const auto videoStop = [](int raw) {
    return [raw](Client& c) { c.videoSessionDidStopWithStatus(code(raw)); };
  };
  // The reports each invalid-session row expects after its status line.
  const Strings invalid = {"didRemoveRemoteVideo", "message:The video session is no longer valid."};
  // The setup tile is 640 by 480, so the starting remote aspect is 4/3 whether or not the
  // subscriber survives.
  const Fields remoteKept = Fields().withRemoteAspect(4.0 / 3.0).withSubscriber(7);
  const Fields remoteGone = Fields().withRemoteAspect(4.0 / 3.0);
  // Prefixes a row's status line to the shared invalid-session reports.
  const auto concat = [](Strings a, const Strings& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  const Case cases[] = {
      {"audio connecting, reconnecting",
       {},
       [](Client& c) { c.audioSessionDidStartConnecting(true); },
       {},
       {"status:Session audio started connecting: true"},
       {"audioSessionDidStartConnecting: true"},
       {}},
      {"audio started, both flags",
       {},
       [](Client& c) {
         // Each flag value gives its own status line, shown as true or false.
         c.audioSessionDidStart(true);
         c.audioSessionDidStart(false);
       },
       {},
       {"status:Session audio started: true", "status:Session audio started: false"},
       {"audioSessionDidStart", "audioSessionDidStart"},
       {}},
      {"audio dropped",
       {},
       [](Client& c) { c.audioSessionDidDrop(); },
       {},
       {"status:Session audio dropped"},
       {"audioSessionDidDrop"},
       {}},
      {"audio stops with 63",
       {remoteTile(7, 640, 480)},
       audioStop(63),
       {},
       concat({"status:Session audio disconnected: Audio session no longer valid"}, invalid),
       {},
       remoteGone},
      {"audio stops with 63 twice",
       {remoteTile(7, 640, 480), audioStop(63)},
       audioStop(63),
       {},
       concat({"status:Session audio disconnected: Audio session no longer valid"}, invalid),
       {},
       remoteGone},
      {"audio stops with another code",
       {remoteTile(7, 640, 480)},
       audioStop(12),
       {},
       {"status:Session audio disconnected: Video session no longer valid"},
       {"audioSessionDidStopWithStatus: Video session no longer valid"},
       remoteKept},
      {"video stops with 12",
       {remoteTile(7, 640, 480)},
       videoStop(12),
       {},
       concat({"status:Session video disconnected: Video session no longer valid"}, invalid),
       {},
       remoteGone},
      {"video stops with another code",
       {remoteTile(7, 640, 480)},
       videoStop(7),
       {},
       {"status:Session video disconnected: Status code 7"},
       {"videoSessionDidStopWithStatus: Status code 7"},
       remoteKept},
      {"reconnect cancelled",
       {},
       [](Client& c) { c.audioSessionDidCancelReconnect(); },
       {},
       {"status:Session audio failed to reconnect: ", "message:Failed to reconnect to video call."},
       {"audioSessionDidCancelReconnect"},
       {}},
      {"recovered and poor",
       {},
       [](Client& c) {
         c.connectionDidRecover();
         c.connectionDidBecomePoor();
       },
       {},
       {"status:Connection recovered", "status:Poor connection"},
       {"connectionDidRecover", "connectionDidBecomePoor"},
       {}},
      {"video connecting and started",
       {},
       [](Client& c) {
         c.videoSessionDidStartConnecting();
         c.videoSessionDidStartWithStatus(code(0));
       },
       {},
       {"status:Session video started connecting: ", "status:Session video started: OK"},
       {"videoSessionDidStartConnecting", "videoSessionDidStartWithStatus: OK"},
       {}},
      {"no remote sources",
       {},
       [](Client& c) { c.remoteVideoSourcesDidBecomeAvailable({}); },
       {},
       {"status:Remote video connected, attendee id: "},
       {"remoteVideoSourcesDidBecomeAvailable"},
       {}},
      {"two remote sources",
       {},
       [](Client& c) {
         // The source ids are joined with ", ", as joinedAttendeeIds does.
         c.remoteVideoSourcesDidBecomeAvailable({{"d"}, {"x"}});
       },
       {},
       {"status:Remote video connected, attendee id: d, x"},
       {"remoteVideoSourcesDidBecomeAvailable"},
       {}},
      {"camera availability is only logged",
       {},
       [](Client& c) { c.cameraSendAvailabilityDidChange(false); },
       {},
       {},
       {"cameraSendAvailabilityDidChange"},
       {}},
      {"the audio devices changed",
       {},
       [](Client& c) { c.audioDeviceDidChange({kSpeaker}); },
       {},
       {"audioDevicesDidChange"},
       {"audioDeviceDidChange called"},
       {}},
  };
  for (const Case& c : cases) run(c);
}

// The unavailable-sources notice is posted to the main queue. Nothing reaches the HUD before
// settle; afterwards there is one no-camera notice with interaction on and a 2 second delay.
TEST_F(MeetingEventsTest, LostRemoteSourcesShowTheHostVideoNotice) {
  clear();
  client->remoteVideoSourcesDidBecomeUnavailable({{"d"}});
  EXPECT_TRUE(hud->calls.empty());
  settle();
  EXPECT_EQ(delegate->calls, Strings{"status:Remote video disconnected, attendee id: d"});
  EXPECT_EQ(hud->calls, Strings{"icon.noCamera:Host video is unavailable"});
  EXPECT_EQ(hud->iconNotices, (std::vector<ui::test_support::RecordingHud::IconNotice>{
                                  {.interaction = true, .delaySeconds = 2.0}}));
  EXPECT_EQ(debugLines(), Strings{"remoteVideoSourcesDidBecomeUnavailable"});
}

// A started transcription status from the client lands in the captions model as one status message
// and turns live transcription on.
TEST_F(MeetingEventsTest, TranscriptsGoToTheCaptionsModel) {
  meeting::TranscriptionStatus status;
  status.type = meeting::TranscriptionStatusType::started;
  client->transcriptEventDidReceive(status);
  settle();
  EXPECT_EQ(chime->captionsModel()->statusMessages()->size(), 1U);
  EXPECT_TRUE(chime->captionsModel()->isLiveTranscriptionEnabled());
}

// With no delegate, events still choose the speaker, bind views, update the fields, log and show
// the HUD notice, and the former delegate hears nothing. After the provider leaves, the subscriber
// is cleared while both aspects stay.
TEST_F(MeetingEventsTest, WithoutADelegateTheEventsStillBindLogAndNotify) {
  chime->setDelegate(nullptr);
  clear();
  client->attendeesDidJoin(people({"p", "d"}));
  client->videoTileDidAdd(tile(1, true, 640, 480));
  client->videoTileDidAdd(tile(7, false, 640, 480));
  client->remoteVideoSourcesDidBecomeUnavailable({{"d"}});
  client->attendeesDidLeave(people({"d"}));
  settle();
  EXPECT_EQ(journal(), (Strings{"listAudioDevices", "chooseAudioDevice:Speaker", "bindVideoView:1",
                                "bindVideoView:7"}));
  EXPECT_EQ(
      fieldsOf(*chime),
      (Fields().withAspect(4.0 / 3.0).withRemoteAspect(4.0 / 3.0).withPublisher(1).withAttendees(
          {"p"})));
  EXPECT_EQ(hud->calls, Strings{"icon.noCamera:Host video is unavailable"});
  EXPECT_EQ(debugLines(),
            (Strings{"p joined the meeting", "d joined the meeting", "Video Tile did add 1",
                     "Changed to audio device: " + kSpeakerText, "Video Tile did add 7",
                     "remoteVideoSourcesDidBecomeUnavailable", "d left the meeting"}));
  EXPECT_TRUE(delegate->calls.empty());
}

TEST_F(MeetingEventsTest, NoLinesAtInfoLevel) {
  // A second capture at info level records nothing from these events, while the delegate still
  // gets every report. The fixture's connected status is included because nothing was cleared
  // first. Status code 0 reads as OK.
  const test_support::CapturedLog quiet(HalvoranLogLevel::info);
  client->attendeesDidJoin(people({"p", "d"}));
  client->videoTileDidAdd(tile(1, true, 640, 480));
  client->videoTileSizeDidChange(tile(1, true, 480, 640));
  client->audioSessionDidStopWithStatus(code(0));
  client->attendeesDidLeave(people({"d"}));
  settle();
  EXPECT_TRUE(quiet.records().empty());
  EXPECT_EQ(delegate->calls,
            (Strings{"status:Base Session connected", "status:Active audio device: " + kSpeakerText,
                     "didAddLocalVideo:1.3333333333333333", "didChangeAspect:local:0.75",
                     "status:Session audio disconnected: OK", "didRemoveRemoteVideo", "ended",
                     "status:Provider ended the video session"}));
}

// With worker-thread delivery, each event is handed to the main queue. Before settle nothing has
// been reported, bound or listed. After settle the reports follow the event order, and none
// arrived off the main thread.
TEST_F(MeetingEventsTest, EventsFromAWorkerThreadArriveOnTheMainQueueInOrder) {
  clear();
  client->setDelivery(Client::Delivery::workerThread);
  client->attendeesDidJoin(people({"p", "d"}));
  client->videoTileDidAdd(tile(7, false, 640, 480));
  client->attendeesDidLeave(people({"d"}));
  EXPECT_TRUE(delegate->calls.empty());
  EXPECT_TRUE(journal().empty());
  EXPECT_TRUE(chime->currentAttendeeList().empty());
  settle();
  EXPECT_EQ(delegate->calls,
            (Strings{"didAddRemoteVideo", "status:Patient and provider joined the video session",
                     "didRemoveRemoteVideo", "ended", "status:Provider ended the video session"}));
  EXPECT_EQ(delegate->offMain, 0);
}

}  // namespace meeting_events_test
}  // namespace halvoran::video
