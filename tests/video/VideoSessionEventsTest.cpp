/*
 * Tests for the video session screen: the captions and layout controls and the one transcription
 * request they send, each way a visit ends, failures reported to the store and the recording host,
 * video view placement and the audio-device menu. The VideoSessionTest fixture supplies the host,
 * meeting client, scripted REST service, HUD, navigation stack and log capture, plus helpers to
 * push a screen, settle queued work and list sent requests. connected() pushes a screen and clears
 * the host calls, client journal and log, so each test sees only what it triggers. A REST answer
 * must be scripted before a control that sends a request.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/foundation/TestSuite.h"
#include "platform/ui/animation/Animator.h"
#include "platform/ui/controller/AlertController.h"
#include "support/ui/ValueDriver.h"
#include "uikit/theme/Styles.h"
#include "video/VideoSessionFixture.h"

namespace halvoran::video {
namespace video_session_events_test {

using namespace video_session_fixture;
using chime_testing::bareMessage;
using video_views::painted;
using Strings = std::vector<std::string>;
using Screen = std::shared_ptr<VideoSessionViewController>;

// A successful transcription answer; its id 41 reappears in the debug line "This session Id is
// 41".
const std::string kSessionAnswer = R"({"id":41,"stream_id":"stream-7"})";
// The only request the captions and layout controls send, whichever of them first turns
// transcription on.
const std::string kTranscriptionRequest =
    R"(PUT https://api.example.test/sdk/v2/video_sessions/41 {"video_session":{"transcription":true}})";
// The HUD entry recorded when the transcription request fails.
const std::string kNotice = "failed:Live captions are not available right now.";

// The four attributes of a report with `reason`, as the recording host writes them.
std::string attributes(const std::string& reason, const std::string& meeting = "meeting-1") {
  // Encounter and stream ids are fixed to the fixture's session; meeting defaults to meeting-1,
  // and an empty meeting gives "Video Meeting ID=}".
  return "{Encounter ID=encounter-9, Reason=" + reason +
         ", Stream ID=stream-7, Video Meeting ID=" + meeting + "}";
}
std::string status(const std::string& reason, const std::string& meeting = "meeting-1") {
  return "status " + attributes(reason, meeting);
}

class VideoSessionEventsTest : public VideoSessionTest {
 protected:
  // A pushed, connected screen with the host's earlier reports and the journal cleared.
  Screen connected() {
    auto screen = pushScreen();
    // The connect reports and journal entries are cleared so later comparisons hold only what the
    // test caused.
    host->calls.clear();
    client->clearJournal();
    log.clear();
    return screen;
  }
  // Keeps only records of exactly this severity, stripped by bareMessage, so debug and info lines
  // are checked apart.
  Strings lines(platform::LogSeverity severity) const {
    Strings out;
    for (const auto& record : log.records()) {
      if (record.severity == severity) out.push_back(bareMessage(record));
    }
    return out;
  }
  static std::string tint(const VideoSessionViewController& screen) {
    // Reads the captions button's explicit tint, painted as a hex string.
    return painted(screen.controlBar()->closedCapButton()->explicitTintColor());
  }
};

// ---- captions and layouts

// Where the captions and the layout stand: transcription on, mode, captions visible.
struct Standing {
  bool transcriptionIsOn;
  VideoChatMode mode;
  bool visible;
  // Defaulted equality compares all three fields; the printer below makes gtest failures readable.
  friend bool operator==(const Standing&, const Standing&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Standing& s) {
    return out << "(" << s.transcriptionIsOn << ", "
               << (s.mode == VideoChatMode::largeView ? "large" : "transcript") << ", "
               << (s.visible ? "visible" : "hidden") << ")";
  }
};

Standing standingOf(const VideoSessionViewController& screen) {
  // Captions count as visible whenever the table's alpha is not zero.
  return {screen.transcriptionIsOn(), screen.transcriptMode(), screen.tableView()->alpha() != 0};
}

using Control = std::function<void(VideoSessionViewController&)>;
const Control captions = [](VideoSessionViewController& s) {
  // Calls the bar's handler directly rather than tapping the button.
  s.controlBar()->didTapClosedCapButton();
};
const Control layout = [](VideoSessionViewController& s) { s.toggleTranscriptionMode(); };

TEST_F(VideoSessionEventsTest, EachControlMovesTheCaptionsAndLayoutAsTheTableSays) {
  const std::string white = "#FFFFFF";
  // The tint the captions button takes while captions are shown.
  const std::string success = painted(Styles::color(Styles::Color::success));
  struct Case {
    const char* name;
    std::vector<Control> given;
    Control when;
    Standing after;
    std::string tint;
    // For example "start, captions" gives transcription on, large view, visible, success tint,
    // height 150 and one request; a second captions tap hides the captions and turns the tint
    // white, and entering and leaving the transcription layout leaves the strip at 100 instead of
    // 150.
    std::string
        tableHeight;  // the strip's height constraint, or "none" in the transcription layout
    std::size_t requests;
  };
  using M = VideoChatMode;
  const Case cases[] = {
      {"start, captions", {}, captions, {true, M::largeView, true}, success, "150", 1},
      {"start, transcription view",
       {},
       layout,
       {true, M::transcriptMode, true},
       success,
       "none",
       1},
      {"visible, captions", {captions}, captions, {true, M::largeView, false}, white, "150", 1},
      {"visible, transcription view",
       {captions},
       layout,
       {true, M::transcriptMode, true},
       success,
       "none",
       1},
      {"hidden, captions",
       {captions, captions},
       captions,
       {true, M::largeView, true},
       success,
       "150",
       1},
      {"hidden, transcription view",
       {captions, captions},
       layout,
       {true, M::transcriptMode, true},
       success,
       "none",
       1},
      {"transcript, captions", {layout}, captions, {true, M::largeView, false}, white, "100", 1},
      {"transcript, transcription view",
       {layout},
       layout,
       {true, M::largeView, true},
       success,
       "100",
       1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Scripted per case, since each fresh screen sends its own request.
    rest->script(testing_net::httpAnswer(200, kSessionAnswer));
    const auto screen = connected();
    // Requests are counted from here, so the pushed screen's own traffic is left out.
    const auto before = sent().size();
    for (const auto& control : c.given) {
      control(*screen);
      // Each earlier step settles so the next starts from a finished animation.
      settle();
    }
    c.when(*screen);
    settle();
    EXPECT_EQ(standingOf(*screen), c.after);
    EXPECT_EQ(tint(*screen), c.tint);
    std::string height = "none";
    // The last active height constraint wins; "none" stays when the layout has no active one.
    for (const auto& constraint : screen->tableView()->constraints()) {
      if (constraint->isActive() && constraint->firstAttribute() == ui::LayoutAttribute::height) {
        height = std::to_string(static_cast<int>(constraint->constant()));
      }
    }
    EXPECT_EQ(height, c.tableHeight);
    // Every case sends exactly one request, however many controls ran before.
    EXPECT_EQ(sent().size() - before, c.requests);
    // Every change ends with a 0.4-second spring animation.
    EXPECT_EQ(ui::Animator::records().back().kind, ui::AnimationRecord::Kind::spring);
    EXPECT_EQ(ui::Animator::records().back().duration, 0.4);
    // Popping to the root releases this screen before the next case pushes another.
    navigation->popToRootViewController(false);
    settle();
  }
}

TEST_F(VideoSessionEventsTest, CaptionsOnOffOnAskTheServiceOnce) {
  rest->script(testing_net::httpAnswer(200, kSessionAnswer));
  const auto screen = connected();
  // On, hidden, visible again: three taps but only the first sends.
  for (int tap = 0; tap < 3; ++tap) {
    captions(*screen);
    settle();
  }
  EXPECT_EQ(sent(), Strings{kTranscriptionRequest});
  EXPECT_EQ(lines(platform::LogSeverity::debug), Strings{"This session Id is 41"});
  // Into the transcription layout and back, with transcription already on.
  layout(*screen);
  layout(*screen);
  settle();
  EXPECT_EQ(sent().size(), 1U) << "never sent again";
  EXPECT_EQ(standingOf(*screen), (Standing{true, VideoChatMode::largeView, true}));
}

TEST_F(VideoSessionEventsTest, AnAnimationCutShortChangesNoModeAndReloadsNothing) {
  rest->script(testing_net::httpAnswer(200, kSessionAnswer));
  const auto screen = connected();
  layout(*screen);
  settle();
  // Reloaded first so the section count below reflects the transcription layout.
  screen->tableView()->reloadData();
  const auto sections = screen->tableView()->numberOfSections();
  layout(*screen);  // back to large, cut short
  // Cancelling the animation to the large layout must keep the transcription mode and leave the
  // table as it was.
  ui::Animator::cancelAll();
  settle();
  EXPECT_EQ(screen->transcriptMode(), VideoChatMode::transcriptMode);
  EXPECT_EQ(screen->tableView()->numberOfSections(), sections);
}

TEST_F(VideoSessionEventsTest, AFailedTranscriptionRequestTellsThePatientAndIsAskedAgain) {
  struct Case {
    const char* name;
    net::DataResult answer;
    Strings debugLines;
    bool on;
    Strings hud;
  };
  // A 200 leaves transcription on with no HUD entry; a 404 turns it off, logs a different debug
  // line and shows the notice for 2 seconds.
  const Case cases[] = {
      {"answered with a session",
       testing_net::httpAnswer(200, kSessionAnswer),
       Strings{"This session Id is 41"},
       true,
       {}},
      {"answered with nothing",
       testing_net::httpAnswer(404),
       Strings{"No Session on transcription start"},
       false,
       {kNotice}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    rest->script(c.answer);
    const auto screen = connected();
    hud->calls.clear();
    hud->delays.clear();
    const auto before = sent().size();
    captions(*screen);
    // On as soon as the request leaves, before any answer.
    EXPECT_TRUE(screen->transcriptionIsOn()) << "a request that is out counts as on";
    // Changing layout while the request is pending must not send a second one.
    layout(*screen);  // while the request is out
    settle();
    EXPECT_EQ(sent().size(), before + 1);
    EXPECT_EQ(screen->transcriptionIsOn(), c.on);
    EXPECT_EQ(lines(platform::LogSeverity::debug), c.debugLines);
    EXPECT_EQ(hud->calls, c.hud);
    if (!c.hud.empty()) {
      EXPECT_EQ(hud->delays, std::vector<double>{2});
    }
    EXPECT_EQ(screen->transcriptMode(), VideoChatMode::transcriptMode) << "the layout changed";
    // The retry after a failure needs an answer of its own.
    if (!c.on) rest->script(testing_net::httpAnswer(200, kSessionAnswer));
    layout(*screen);  // back to the large layout
    settle();
    layout(*screen);
    settle();
    // For the 404 case: before + 2, since returning to the transcription layout asks again; for
    // the 200 case still before + 1.
    EXPECT_EQ(sent().size(), before + (c.on ? 1 : 2)) << "asked again only after a failure";
    navigation->popToRootViewController(false);
    settle();
  }
}

// ---- how a visit ends

TEST_F(VideoSessionEventsTest, EndingTheCallClosesAtOnceAndHandsTheConnectionToThePoolLater) {
  // The store holds the complete session record, so ending the call has an active session to
  // clear.
  dispatch(Video::Action::createSession(shared(completeSession())));
  const auto screen = connected();
  const auto connection = screen->connection();
  screen->controlBar()->didTapDismissButton();
  EXPECT_EQ(navigation->topViewController(), home) << "closed at once";
  // Ending the call reports the disconnect to the host twice.
  EXPECT_EQ(host->calls,
            (Strings{status("Base Session disconnected"), status("Base Session disconnected")}));
  EXPECT_FALSE(ui::Application::shared().isIdleTimerDisabled());
  EXPECT_EQ(client->calls(), Strings{"stop"});
  // The store's active session clears only once queued work is pumped.
  ui::test_support::pump();
  EXPECT_FALSE(main.store->state()->activeVideoSession.has_value());
  EXPECT_EQ(connection->delegate(), screen);
  // The connection stays with the screen at 2.9 seconds and passes to the pool by 3.1, so the
  // handover happens between them.
  ui::test_support::advance(2.9);
  EXPECT_EQ(connection->delegate(), screen);
  ui::test_support::advance(0.2);
  EXPECT_EQ(connection->delegate(), pool());
  EXPECT_EQ(navigation->viewControllers(), std::vector<ui::ViewControllerPtr>{home})
      << "the second close does nothing";
  // No further host reports came with the later handover.
  EXPECT_EQ(host->calls.size(), 2U);
}

// Only the navigation stack holds the screen: once popped it is gone, and the connection still
// reaches the pool.
TEST_F(VideoSessionEventsTest, TheConnectionReachesThePoolOnceTheClosedScreenIsGone) {
  dispatch(Video::Action::createSession(shared(completeSession())));
  // Only a weak reference is kept; the navigation stack holds the screen's sole strong reference.
  std::weak_ptr<VideoSessionViewController> weak = connected();
  const auto connection = weak.lock()->connection();
  weak.lock()->controlBar()->didTapDismissButton();
  settle();
  EXPECT_TRUE(weak.expired()) << "popped and released";
  // Past the handover delay, even though the screen itself no longer exists.
  ui::test_support::advance(3.1);
  EXPECT_EQ(connection->delegate(), pool());
}

// An ending alert that waits behind another when the visit ends has nothing left to end.
TEST_F(VideoSessionEventsTest, AnEndingAlertStillWaitingWhenTheVisitEndsIsDropped) {
  dispatch(Video::Action::createSession(shared(completeSession())));
  const auto screen = connected();
  screen->providerDidEndSession(screen->connection());
  // Shown while the provider's alert is up, so this one waits.
  screen->showMessage("This session is no longer valid.");
  settle();
  const auto first = ui::test_support::presentedAlert();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->message(), "Provider ended video call");
  ASSERT_TRUE(ui::test_support::tapAlertAction("OK"));
  settle();
  EXPECT_EQ(navigation->viewControllers(), std::vector<ui::ViewControllerPtr>{home});
  // OK on the first alert ended the visit, and the waiting alert is dropped rather than shown.
  EXPECT_EQ(ui::test_support::presentedAlert(), nullptr) << "the second alert never shows";
  EXPECT_EQ(client->calls(), Strings{"stop"});
}

TEST_F(VideoSessionEventsTest, UnderTheTestSuiteThePoolTakesOverAtOnce) {
  // Under the test suite the pool takes the connection after a pump, without advancing time; the
  // flag is switched back at the end for later tests.
  platform::setRunningTestSuite(true);
  const auto screen = connected();
  screen->didTapDismiss();
  ui::test_support::pump();
  EXPECT_EQ(screen->connection()->delegate(), pool());
  platform::setRunningTestSuite(false);
}

// The patient taps end call while a start the wrapper queued in the background has not begun: the
// manual runtime runs that start only after the tap. Nothing but the stop reaches the meeting
// client, the camera stays off and the host hears of no connection.
TEST_F(VideoSessionEventsTest, AnEndCallTapBeforeAQueuedStartBeganKeepsItFromTheClient) {
  struct Case {
    const char* name;
    bool cameraAgain;  // connected first, the patient turns the camera off and on again
  };
  const Case cases[] = {
      {"before the session's start", false},
      {"after the camera was turned on, before its start", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto screen = makeScreen();
    // No settle, so the session's start stays queued.
    navigation->pushViewController(screen, false);  // appears and queues the session's start
    const auto& bar = *screen->controlBar();
    if (c.cameraAgain) {
      settle();
      // The first choice turns the camera off at once, the second queues turning it on.
      for (int turn = 0; turn < 2; ++turn) {  // off at once, then on in the background
        ASSERT_TRUE(ui::test_support::tap(*bar.settingsButton()));
        ASSERT_TRUE(
            ui::test_support::chooseMenuAction(*bar.settingsButton(), "Turn video on or off"));
      }
    }
    // Setup traffic is cleared so only the end-call tap's effects are compared.
    client->clearJournal();
    host->calls.clear();
    // The tap comes before settle, so the queued starts run after the call has ended.
    ASSERT_TRUE(ui::test_support::tap(*bar.dismissButton()));
    settle();
    EXPECT_EQ(navigation->topViewController(), home);
    EXPECT_EQ(client->calls(), Strings{"stop"});
    EXPECT_FALSE(screen->connection()->isCameraOn());
    EXPECT_EQ(host->calls,
              (Strings{status("Base Session disconnected"), status("Base Session disconnected")}));
  }
}

TEST_F(VideoSessionEventsTest, AnAlertsOKEndsTheVisitAndClosesTheScreen) {
  struct Case {
    const char* name;
    std::function<void(VideoSessionViewController&)> report;
    std::string message;
  };
  const Case cases[] = {
      {"provider ended", [](auto& s) { s.providerDidEndSession(s.connection()); },
       "Provider ended video call"},
      {"invalid session", [](auto& s) { s.showMessage("This session is no longer valid."); },
       "This session is no longer valid."},
      {"failed reconnect",
       [](auto& s) { s.showMessage("Unable to reconnect to the video session."); },
       "Unable to reconnect to the video session."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    dispatch(Video::Action::createSession(shared(completeSession())));
    const auto screen = connected();
    c.report(*screen);
    settle();
    const auto alert = ui::test_support::presentedAlert();
    ASSERT_NE(alert, nullptr);
    // Each alert has an empty title and the reported text as its message.
    EXPECT_EQ(alert->title().value_or(""), "");
    EXPECT_EQ(alert->message(), c.message);
    ASSERT_EQ(alert->actions().size(), 1U);
    // Until OK, the screen stays open and the client is not stopped.
    EXPECT_EQ(navigation->topViewController(), screen) << "open until OK";
    EXPECT_TRUE(client->calls().empty()) << "still connected";
    ASSERT_TRUE(ui::test_support::tapAlertAction("OK"));
    settle();
    EXPECT_EQ(navigation->viewControllers(), std::vector<ui::ViewControllerPtr>{home});
    EXPECT_EQ(client->calls(), Strings{"stop"});
    EXPECT_FALSE(main.store->state()->activeVideoSession.has_value());
    // One disconnect report here, against two when the patient ends the call.
    EXPECT_EQ(host->calls, Strings{status("Base Session disconnected")});
  }
}

TEST_F(VideoSessionEventsTest, AFailureRaisesTheErrorAndTellsTheHostOnlyWithAnError) {
  struct Case {
    const char* name;
    std::optional<platform::NSError> error;
    Strings host;
  };
  // Domain and code appear in the host's error line as "MeetingError/7".
  const platform::NSError failure{"MeetingError", 7, {}};
  const Case cases[] = {
      {"with an error",
       failure,
       {"error MeetingError/7 " + attributes("Session error"), status("Session error")}},
      {"without", std::nullopt, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto screen = connected();
    screen->didFail(c.error, "Session error");
    settle();
    // With an error the host gets an error line and then a status; without one it hears nothing.
    EXPECT_EQ(host->calls, c.host);
    // The store gets the same error title in both cases.
    const auto error = main.store->state()->error;
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->value().title, "Failed to Connect Video");
    EXPECT_EQ(navigation->topViewController(), screen) << "stays open";
  }
}

TEST_F(VideoSessionEventsTest, WithTheUnavailableMeetingClientTheScreenReportsItsFailureAndStays) {
  // Returns the previous factory; passing nullptr leaves no meeting client for the next push, and
  // the scripted one is put back at once for later tests.
  const auto scripted = meeting::installMeetingSessionFactory(nullptr);
  const auto screen = pushScreen();
  meeting::installMeetingSessionFactory(scripted);
  const auto error = main.store->state()->error;
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->value().title, "Failed to Connect Video");
  ASSERT_EQ(host->calls.size(), 2U);
  // Checked twice: the prefix first, then the full line with the session attributes.
  EXPECT_THAT(host->calls[0], ::testing::StartsWith("error com.halvoran.meeting/1 "));
  EXPECT_EQ(host->calls[0], "error com.halvoran.meeting/1 " + attributes("Session error"));
  EXPECT_EQ(host->calls[1], status("Session error"));
  EXPECT_EQ(navigation->topViewController(), screen) << "open until the patient ends the call";
}

// ---- the video views and the audio devices

TEST_F(VideoSessionEventsTest, VideoViewsArePinnedAndTheLoaderWaitsForTheProvider) {
  const auto screen = connected();
  const auto preview = std::make_shared<ui::View>();
  // An aspect of 1.5 gives a width of 162.4 and a height of 162.4 / 1.5, about 108.3.
  screen->didAddLocalVideo(preview, 1.5);
  EXPECT_EQ(preview->superview(), screen->publisherContainer());
  // Four edge constraints plus width and height.
  EXPECT_EQ(screen->publisherContainer()->constraints().size(), 4U + 2U) << "four edges and size";
  EXPECT_EQ(screen->publisherSize(), (ui::Size{162.4, 162.4 / 1.5}));
  // A null view leaves the size as it was.
  screen->didAddLocalVideo(nullptr, 0.5);
  EXPECT_EQ(screen->publisherSize(), (ui::Size{162.4, 162.4 / 1.5})) << "without a view, nothing";

  const auto first = std::make_shared<ui::View>();
  screen->didAddRemoteVideo(first);
  EXPECT_TRUE(screen->loader()->isHidden());
  EXPECT_TRUE(screen->loader()->subviews().empty()) << "circles removed";
  EXPECT_EQ(first->superview(), screen->remoteContainer());
  const auto second = std::make_shared<ui::View>();
  // One removal after two additions leaves the second view and brings the pulsing loader back with
  // its two circles.
  screen->didAddRemoteVideo(second);
  screen->didRemoveRemoteVideo();
  EXPECT_FALSE(screen->loader()->isHidden());
  EXPECT_EQ(screen->loader()->subviews().size(), 2U) << "pulsing again";
  EXPECT_EQ(screen->remoteContainer()->subviews(), std::vector<ui::ViewPtr>{second});
  EXPECT_TRUE(ui::test_support::constraintsOf(*second, ui::LayoutAttribute::top).empty())
      << "the remaining view loses its constraints";
}

TEST_F(VideoSessionEventsTest, TheAudioMenuIsOfferedWithThreeDevicesOnceAndAtEveryChange) {
  const meeting::MediaDevice handset{"Receiver", meeting::MediaDeviceType::audioHandset};
  const meeting::MediaDevice speaker{"Speaker", meeting::MediaDeviceType::audioBuiltInSpeaker};
  const meeting::MediaDevice buds{"Buds", meeting::MediaDeviceType::audioBluetooth};
  struct Case {
    const char* name;
    std::vector<meeting::MediaDevice> devices;
    std::function<void(VideoSessionViewController&)> report;
    bool offered;
  };
  // The menu from the first preview is dismissed so a second one could be presented; the case
  // expects none.
  const auto localTwice = [](VideoSessionViewController& s) {
    s.didAddLocalVideo(std::make_shared<ui::View>(), std::nullopt);
    if (const auto shown = s.presentedViewController()) shown->dismiss(false);
    s.didAddLocalVideo(std::make_shared<ui::View>(), std::nullopt);
  };
  const Case cases[] = {
      {"two devices at the first preview",
       {handset, speaker},
       [](auto& s) { s.didAddLocalVideo(std::make_shared<ui::View>(), std::nullopt); },
       false},
      {"three devices at the first preview",
       {handset, speaker, buds},
       [](auto& s) { s.didAddLocalVideo(std::make_shared<ui::View>(), std::nullopt); },
       true},
      {"three devices, second preview", {handset, speaker, buds}, localTwice, false},
      {"a change with one device", {handset}, [](auto& s) { s.audioDevicesDidChange(); }, true},
      {"the menu item", {handset}, [](auto& s) { s.didTapChangeAudioDevice(); }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Copy, change the devices, then store the answers back for the connecting screen.
    auto answers = client->answers();
    answers.devices = c.devices;
    client->setAnswers(answers);
    const auto screen = connected();
    c.report(*screen);
    settle();
    const auto menu =
        std::dynamic_pointer_cast<ui::AlertController>(screen->presentedViewController());
    EXPECT_EQ(menu != nullptr, c.offered);
    if (menu) {
      const auto popover = menu->popoverPresentationController();
      // A popover exists only on some devices; when it does, it is anchored to the settings
      // button.
      if (popover) {
        EXPECT_EQ(popover->sourceView(), screen->controlBar()->settingsButton());
      }
      menu->dismiss(false);
    }
    // Tied to the case names: only the cases with "preview" in the name expect the screen to have
    // asked for audio.
    EXPECT_EQ(screen->askedForAudio(), std::string(c.name).find("preview") != std::string::npos);
    navigation->popToRootViewController(false);
    settle();
  }
}

TEST_F(VideoSessionEventsTest, MuteCameraAndVideoWriteTheirInfoLines) {
  auto answers = client->answers();
  // The back camera gives "cameraPosition: back" in the swap line.
  answers.activeCamera = meeting::MediaDevice{"Back", meeting::MediaDeviceType::videoBackCamera};
  client->setAnswers(answers);
  const auto screen = connected();
  // The screen's description is the prefix of each info line.
  const auto me = screen->description();
  EXPECT_FALSE(screen->controlBar()->delegate() == nullptr);
  // The first toggle mutes and returns false, the second unmutes and returns true; the log lines
  // state the muted state, the reverse of the answers.
  EXPECT_FALSE(screen->didToggleMute());
  EXPECT_TRUE(screen->didToggleMute());
  screen->didSwapCamera();
  // Returns false because the video is off, matching "isVideoOn: false".
  EXPECT_FALSE(screen->didToggleVideo());
  settle();
  EXPECT_EQ(lines(platform::LogSeverity::info),
            (Strings{me + ": Toggled mute, isMuted: true", me + ": Toggled mute, isMuted: false",
                     me + ": Camera position changed, cameraPosition: back",
                     me + ": Toggled video, isVideoOn: false"}));
  EXPECT_THAT(me, ::testing::StartsWith("<VideoSessionViewController: 0x"));
}

TEST_F(VideoSessionEventsTest, AnIncompleteRecordReportsAnEmptyMeetingId) {
  auto record = completeSession();
  // With the meeting id cleared, the connected status carries an empty meeting id.
  record.meetingId.reset();
  const auto screen = pushScreen(shared(record));
  EXPECT_EQ(host->calls, Strings{status("Base Session connected", "")});
}

}  // namespace video_session_events_test
}  // namespace halvoran::video
