/*
 * Tests the visit screen over the fixture. It covers how the screen takes a pooled connection, or
 * an unpooled empty one when the record lacks a joining field, and its six-view layout checked
 * through constraint descriptions. It also covers the captions table fed by the connection's
 * captions model, tap-driven fading of controls and status bar, and sizing of the preview and the
 * provider's window. The last tests cover switching between large and transcript layouts,
 * tear-down and closing. Helpers filter error log lines, count scripted client calls and gather
 * active constraints by description prefix once views are named.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "core/state/models/Models.h"
#include "platform/foundation/TestSuite.h"
#include "platform/ui/animation/Animator.h"
#include "platform/ui/app/Screen.h"
#include "support/ui/GestureDriver.h"
#include "support/ui/TreeDump.h"
#include "uikit/theme/Styles.h"
#include "video/CaptionsEvents.h"
#include "video/VideoSessionFixture.h"
#include "video/captions/CaptionCell.h"
#include "video/captions/CaptionsModel.h"

namespace halvoran::video {
namespace video_session_screen_test {

using namespace video_session_fixture;
using chime_testing::bareMessage;
using ::testing::HasSubstr;
using video_views::painted;
using Strings = std::vector<std::string>;

// The single error expected when a record cannot be joined; tests compare the whole list of error
// lines against it.
const std::string kUnjoinableLine = "unable to join video session: halvoran::model::VideoSession";

// Keeps only error-severity records, each reduced by bareMessage, in log order.
Strings errorLines(const test_support::CapturedLog& log) {
  Strings out;
  for (const auto& record : log.records()) {
    if (record.severity == platform::LogSeverity::error) out.push_back(bareMessage(record));
  }
  return out;
}

// Counts exact matches only: calls {"start", "stop", "start"} with name "start" give 2.
std::size_t countOf(const Strings& calls, const std::string& name) {
  return static_cast<std::size_t>(std::count(calls.begin(), calls.end(), name));
}

// Names the screen's views, so that constraint texts tell them apart.
void nameViews(VideoSessionViewController& screen) {
  // The identifiers appear after '#' in constraint descriptions, such as View#remote.left, which
  // is how the layout tests tell the views apart.
  screen.view()->setAccessibilityIdentifier("root");
  screen.remoteContainer()->setAccessibilityIdentifier("remote");
  screen.loader()->setAccessibilityIdentifier("loader");
  screen.publisherContainer()->setAccessibilityIdentifier("preview");
  screen.controlBar()->view()->setAccessibilityIdentifier("bar");
  screen.gapView()->setAccessibilityIdentifier("gap");
  screen.tableView()->setAccessibilityIdentifier("captions");
}

// Walks the view tree depth first; inactive constraints are skipped, so constraints switched off
// by the other layout never show up.
void collectConstraints(const ui::View& view, const std::string& prefix, Strings& out) {
  for (const auto& constraint : view.constraints()) {
    const auto text = constraint->description();
    if (constraint->isActive() && text.starts_with(prefix)) out.push_back(text);
  }
  for (const auto& child : view.subviews()) collectConstraints(*child, prefix, out);
}

// The active constraints of the screen whose text starts with `prefix`, sorted.
Strings constraintsStartingWith(VideoSessionViewController& screen, const std::string& prefix) {
  Strings out;
  collectConstraints(*screen.view(), prefix, out);
  // Sorted because collection order follows the tree and each view's constraint list, which the
  // tests do not pin.
  std::sort(out.begin(), out.end());
  return out;
}

class VideoSessionScreenTest : public VideoSessionTest {};

// Making the screen alone, without loading or pushing it, already takes one pooled connection
// configured from the record; nothing is started and no delegate is set until it appears.
TEST_F(VideoSessionScreenTest, ACompleteRecordTakesItsConnectionFromThePoolWithItsCredentials) {
  const auto screen = makeScreen();
  EXPECT_EQ(pool()->pool(), std::vector{screen->connection()});
  ASSERT_EQ(client->sessions().size(), 1U);
  const auto configuration = client->sessions()[0].configuration;
  EXPECT_EQ(configuration.meetingId, "meeting-1");
  EXPECT_EQ(configuration.credentials,
            (meeting::MeetingSessionCredentials{"attendee-2", "user-3", "token-4"}));
  EXPECT_EQ(configuration.urls.signalingUrl, "wss://signal.example.test");
  EXPECT_EQ(configuration.urls.turnControlUrl, "https://turn.example.test");
  EXPECT_EQ(screen->sessionId(), "meeting-1");
  EXPECT_EQ(screen->sessionObjectId(), 41);
  EXPECT_EQ(screen->streamId(), "stream-7");
  EXPECT_EQ(screen->encounterId(), "encounter-9");
  EXPECT_TRUE(screen->hidesBottomBarWhenPushed());
  EXPECT_EQ(screen->transcriptMode(), VideoChatMode::largeView);
  EXPECT_FALSE(screen->statusBarHidden() || screen->askedForAudio() || screen->transcriptionIsOn());
  EXPECT_EQ(screen->reuseID, "NoteEventCell");
  EXPECT_FALSE(screen->isViewLoaded());
  EXPECT_TRUE(client->calls().empty()) << "not connected before it appears";
  EXPECT_EQ(screen->connection()->delegate(), nullptr);
  EXPECT_TRUE(errorLines(log).empty());
}

// Each case drops one joining field from an otherwise complete record.
TEST_F(VideoSessionScreenTest, AnIncompleteRecordOpensWithAnUnpooledConnectionAndOneErrorLine) {
  struct Case {
    const char* missing;
    std::function<void(model::VideoSession&)> drop;
  };
  const Case cases[] = {
      {"join token", [](auto& s) { s.joinToken.reset(); }},
      {"meeting id", [](auto& s) { s.meetingId.reset(); }},
      {"attendee id", [](auto& s) { s.attendeeId.reset(); }},
      {"external user id", [](auto& s) { s.externalUserId.reset(); }},
      {"media addresses", [](auto& s) { s.videoURLs.reset(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.missing);
    // The log is cleared per case, but client sessions accumulate, so the session count is taken
    // relative to before.
    log.clear();
    auto record = completeSession();
    c.drop(record);
    const auto before = client->sessions().size();
    const auto screen = makeScreen(shared(record));
    EXPECT_EQ(errorLines(log), Strings{kUnjoinableLine});
    EXPECT_EQ(screen->sessionId(), "");
    EXPECT_EQ(screen->sessionObjectId(), 41);
    // The pool stays empty and unsubscribed, because the connection is built without it.
    EXPECT_TRUE(pool()->pool().empty());
    EXPECT_EQ(pool()->subscriptionCount(), 0U) << "the pool was never asked";
    // The client still receives a session, but its configuration is empty: no meeting id, default
    // credentials and no signalling address.
    ASSERT_EQ(client->sessions().size(), before + 1) << "a session like any other";
    const auto configuration = client->sessions().back().configuration;
    EXPECT_EQ(configuration.meetingId, "");
    EXPECT_EQ(configuration.credentials, meeting::MeetingSessionCredentials{});
    EXPECT_EQ(configuration.urls.signalingUrl, "");
    EXPECT_TRUE(screen->hidesBottomBarWhenPushed());
  }
}

// Even without a join token the screen pushes, becomes its connection's delegate and starts once,
// and no log message carries the meeting or attendee id.
TEST_F(VideoSessionScreenTest, AnIncompleteScreenStillOpensAndConnectsItsEmptySession) {
  auto record = completeSession();
  record.joinToken.reset();
  const auto screen = pushScreen(shared(record));
  EXPECT_EQ(navigation->topViewController(), screen);
  EXPECT_EQ(screen->connection()->delegate(), screen);
  EXPECT_EQ(countOf(client->calls(), "start"), 1U);
  for (const auto& message : log.messages()) {
    EXPECT_THAT(message, ::testing::Not(HasSubstr("meeting-1")));
    EXPECT_THAT(message, ::testing::Not(HasSubstr("attendee-2")));
  }
}

TEST_F(VideoSessionScreenTest, LaysItsSixViewsOutOverTheSafeArea) {
  const auto screen = pushScreen();
  nameViews(*screen);
  const auto& root = screen->view();
  EXPECT_EQ(root->safeAreaInsets(), kSafeArea);
  EXPECT_EQ(painted(root->backgroundColor()), "#000000");
  // Subview order is back to front: the remote video is at the bottom and the captions table on
  // top.
  const std::vector<ui::ViewPtr> order = {
      screen->remoteContainer(),    screen->loader(),  screen->publisherContainer(),
      screen->controlBar()->view(), screen->gapView(), screen->tableView()};
  EXPECT_EQ(root->subviews(), order);
  EXPECT_EQ(screen->children(), std::vector<ui::ViewControllerPtr>{screen->controlBar()});
  const auto dump = ui::test_support::dumpViewTree(*root, {.constraints = true});
  SCOPED_TRACE(dump);
  // Each row must appear as a whole dump line, prefixed by "| " and ended by a newline. The
  // loader's 0.6 × width rules have priority 999, so the required 300 caps win: a root 600 wide
  // asks for 360 and gets 300.
  const Strings rows = {
      "View#remote.left == View#root.left",
      "View#remote.top == View#root.top",
      "View#remote.right == View#root.right",
      "View#remote.bottom == View#root.safeArea.bottom",
      "PulsatingLoaderView#loader.width == 0.6 * View#root.width @999",
      "PulsatingLoaderView#loader.height == 0.6 * View#root.width @999",
      "PulsatingLoaderView#loader.width <= 300",
      "PulsatingLoaderView#loader.height <= 300",
      "PulsatingLoaderView#loader.centerX == View#root.centerX",
      "PulsatingLoaderView#loader.centerY == View#root.centerY",
      "View#preview.top == View#root.safeArea.top + 8",
      "View#preview.trailing == View#root.safeArea.trailing - 8",
      "View#preview.height == 162.4",
      "View#preview.width == 75",
      "VisualEffectView#bar.height == 70",
      "VisualEffectView#bar.bottom == View#root.safeArea.bottom",
      "VisualEffectView#gap.top == VisualEffectView#bar.bottom",
      "VisualEffectView#gap.bottom == View#root.bottom",
      "TableView#captions.bottom == VisualEffectView#bar.top - 8",
      "TableView#captions.leading == View#root.leading + 8",
      "TableView#captions.trailing == View#root.trailing - 8",
      "TableView#captions.height == 150",
  };
  for (const auto& row : rows) EXPECT_THAT(dump, HasSubstr("| " + row + "\n"));
  // In the large layout the constraint held as publisherBottom is the preview's top one.
  EXPECT_EQ(screen->publisherBottom()->description(),
            "View#preview.top == View#root.safeArea.top + 8");
  EXPECT_EQ(screen->tableView()->alpha(), 0) << "captions start hidden";
  // The preview is transparent black, while the remote container is opaque black.
  EXPECT_EQ(painted(screen->publisherContainer()->backgroundColor()), "#000000@0.000000");
  EXPECT_EQ(painted(screen->remoteContainer()->backgroundColor()), "#000000");
}

TEST_F(VideoSessionScreenTest,
       LoadingMakesTheScreenTheDelegateKeepsTheDeviceAwakeAndFlipsTheTable) {
  // Only loads the view, which sets delegates, the tap recognizer and the table's setup, and turns
  // off the idle timer without connecting.
  const auto screen = makeScreen();
  EXPECT_FALSE(ui::Application::shared().isIdleTimerDisabled());
  screen->loadViewIfNeeded();
  EXPECT_TRUE(ui::Application::shared().isIdleTimerDisabled());
  EXPECT_EQ(screen->connection()->delegate(), screen);
  EXPECT_EQ(screen->controlBar()->delegate(), screen);
  ASSERT_EQ(screen->view()->gestureRecognizers().size(), 1U);
  const auto& table = *screen->tableView();
  // The table is flipped vertically; the caption test shows cells carry the same flip, so their
  // text reads upright.
  EXPECT_EQ(table.transform(), ui::AffineTransform::scale(1, -1));
  EXPECT_FALSE(table.scrollsToTop());
  EXPECT_FALSE(table.allowsSelection() || table.allowsMultipleSelection());
  EXPECT_EQ(table.separatorStyle(), ui::TableViewSeparatorStyle::none);
  EXPECT_EQ(table.rowHeight(), ui::TableView::automaticDimension);
  EXPECT_EQ(table.estimatedRowHeight(), 100);
  EXPECT_EQ(table.dataSource(), screen);
  EXPECT_EQ(table.delegate(), screen);
  EXPECT_TRUE(client->calls().empty()) << "loading does not connect";
}

TEST_F(VideoSessionScreenTest, TheScreenIsHeldWeaklyByItsConnectionBarAndCaptionsRefresh) {
  auto screen = pushScreen();
  const auto connection = screen->connection();
  const auto bar = screen->controlBar();
  // Popped and settled, then the last strong reference is dropped; the connection and bar must not
  // have kept the screen alive.
  navigation->popViewController(false);
  settle();
  const std::weak_ptr<VideoSessionViewController> gone = screen;
  screen.reset();
  EXPECT_TRUE(gone.expired());
  EXPECT_EQ(connection->delegate(), nullptr);
  EXPECT_EQ(bar->delegate(), nullptr);
  // A caption delivered after the screen is gone schedules a refresh that finds no screen, and the
  // model still records the caption.
  connection->captionsModel()->addTranscriptEvent(
      captions_events::transcript({captions_events::result("r1", "hello", false)}));
  settle();  // the refresh finds no screen
  EXPECT_EQ(connection->captionsModel()->captions()->size(), 1U);
}

// Sections, rows and which caption each row shows, per layout and number of captions.
TEST_F(VideoSessionScreenTest, TheCaptionsTableShowsTheNewestAloneOrAllNewestFirst) {
  // Large layout shows one section with the newest caption, or the empty caption when there are
  // none. Transcript layout shows one section per caption, newest first, with 4-point headers.
  struct Case {
    VideoChatMode mode;
    int captions;
    Strings shown;  // the rows' texts, section by section
    ui::CGFloat headerHeight;
  };
  const Case cases[] = {
      {VideoChatMode::largeView, 0, {""}, 0},
      {VideoChatMode::largeView, 3, {"third"}, 0},
      {VideoChatMode::transcriptMode, 0, {}, 4},
      {VideoChatMode::transcriptMode, 3, {"third", "second", "first"}, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.mode == VideoChatMode::largeView ? "large" : "transcript") +
                 " with " + std::to_string(c.captions));
    // A fresh screen per case; captions are added after loading and settled before the mode is
    // set.
    const auto screen = makeScreen();
    screen->loadViewIfNeeded();
    const Strings texts = {"first", "second", "third"};
    for (int i = 0; i < c.captions; ++i) {
      screen->connection()->captionsModel()->addTranscriptEvent(captions_events::transcript(
          {captions_events::result("r" + std::to_string(i), texts[i], false)}));
    }
    settle();
    screen->setTranscriptMode(c.mode);
    auto& table = *screen->tableView();
    // Each section holds exactly one row.
    ASSERT_EQ(screen->numberOfSections(table), c.shown.size());
    for (std::size_t s = 0; s < c.shown.size(); ++s) {
      EXPECT_EQ(screen->numberOfRowsInSection(table, s), 1U);
      const auto cell = std::dynamic_pointer_cast<CaptionCell>(screen->cellForRowAt(table, {s, 0}));
      ASSERT_NE(cell, nullptr);
      EXPECT_EQ(cell->messageTextView()->text(), c.shown[s]) << "section " << s;
      // The header names the speaker from the session's attendee list; the empty caption has no
      // name.
      EXPECT_EQ(cell->headerLabel()->text(), c.captions > 0 ? "Dr Who" : "");
      EXPECT_EQ(cell->transform(), ui::AffineTransform::scale(1, -1)) << "reads upright";
      EXPECT_EQ(cell->reuseIdentifier(), "NoteEventCell");
    }
    // Headers are 0 high in the large layout and 4 in the transcript layout; either way the header
    // view is an empty transparent view.
    EXPECT_EQ(screen->heightForHeaderInSection(table, 0), c.headerHeight);
    const auto header = screen->viewForHeaderInSection(table, 0);
    ASSERT_NE(header, nullptr);
    EXPECT_TRUE(header->subviews().empty());
    EXPECT_EQ(painted(header->backgroundColor()), "#000000@0.000000");
  }
}

TEST_F(VideoSessionScreenTest, TheEmptyCaptionIsNobodySayingNothing) {
  // This is the caption the large layout shows when the model has none, as the zero-caption case
  // above shows.
  const auto caption = VideoSessionViewController::emptyCaption();
  EXPECT_EQ(caption.speaker.id, 0);
  EXPECT_EQ(caption.speaker.attendeeId, "0");
  EXPECT_EQ(caption.speaker.name + caption.speaker.initials + caption.speaker.profileImageUrl, "");
  EXPECT_FALSE(caption.speaker.pronouns.has_value());
  EXPECT_EQ(caption.speaker.role, model::ProviderRole::none);
  EXPECT_EQ(caption.speaker.type, model::UserType::system);
  EXPECT_FALSE(caption.isPartial);
  EXPECT_EQ(caption.content, "");
  EXPECT_FALSE(caption.entities.has_value() || caption.items.has_value());
}

// One event with two results, one of them partial, reaches the table as two sections in the
// transcript layout once settled.
TEST_F(VideoSessionScreenTest, EachDeliveryOfCaptionsReloadsTheTable) {
  const auto screen = pushScreen();
  screen->setTranscriptMode(VideoChatMode::transcriptMode);
  // Reloaded first so the count starts from the empty model rather than from stale table state.
  screen->tableView()->reloadData();
  EXPECT_EQ(screen->tableView()->numberOfSections(), 0U);
  screen->connection()->captionsModel()->addTranscriptEvent(captions_events::transcript(
      {captions_events::result("r1", "one", false), captions_events::result("r2", "two", true)}));
  settle();
  EXPECT_EQ(screen->tableView()->numberOfSections(), 2U);
}

TEST_F(VideoSessionScreenTest, ATapFadesTheControlsAndTheStatusBarHidesOnlyOnCompactWidth) {
  struct Case {
    ui::SizeClass width;
    int taps;
    bool statusBarHidden;
    ui::CGFloat controlsAlpha;
  };
  // On compact width an odd number of taps hides the status bar and fades the controls to 0, and
  // an even number restores them. On regular width the controls fade the same way, but the status
  // bar is never preferred hidden.
  const Case cases[] = {
      {ui::SizeClass::compact, 0, false, 1}, {ui::SizeClass::compact, 1, true, 0},
      {ui::SizeClass::compact, 2, false, 1}, {ui::SizeClass::regular, 0, false, 1},
      {ui::SizeClass::regular, 1, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.width == ui::SizeClass::compact ? "compact" : "regular") + ", " +
                 std::to_string(c.taps) + " taps");
    // The width class is set before the screen is made, so each case's screen sees its own width.
    ui::test_support::setSizeClasses(c.width, ui::SizeClass::regular);
    const auto screen = makeScreen();
    screen->loadViewIfNeeded();
    const auto updates = screen->statusBarAppearanceUpdates();
    for (int tap = 0; tap < c.taps; ++tap) {
      // Each tap fires exactly one recognizer and records a 0.3-second basic animation.
      EXPECT_EQ(ui::test_support::fireTap(*screen->view()).size(), 1U);
      const auto last = ui::Animator::records().back();
      EXPECT_EQ(last.duration, 0.3);
      EXPECT_EQ(last.kind, ui::AnimationRecord::Kind::basic);
    }
    settle();
    // The hidden flag follows tap parity on any width; only prefersStatusBarHidden depends on the
    // width class.
    EXPECT_EQ(screen->statusBarHidden(), c.taps % 2 == 1);
    EXPECT_EQ(screen->prefersStatusBarHidden(), c.statusBarHidden);
    EXPECT_EQ(screen->controlBar()->view()->alpha(), c.controlsAlpha);
    EXPECT_EQ(screen->gapView()->alpha(), c.controlsAlpha);
    // Each tap asks for exactly one status bar appearance update, which fades.
    EXPECT_EQ(screen->statusBarAppearanceUpdates(), updates + c.taps);
    EXPECT_EQ(screen->preferredStatusBarUpdateAnimation(), ui::StatusBarAnimation::fade);
  }
}

// The preview of a 450 × 750 screen starts 90 wide and 150 high.
TEST_F(VideoSessionScreenTest, ThePreviewKeepsItsLongerSideWhateverTheCameraTurnsTo) {
  struct Case {
    const char* name;
    std::vector<double> aspects;
    ui::Size size;
  };
  // Zero, negative and NaN aspects are ignored, leaving the starting size.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // The longer side stays 150: aspect 0.75 gives 150 × 0.75 = 112.5 wide, aspect 1.5 gives 150 /
  // 1.5 = 100 high, and aspect 1 gives 150 square.
  const Case cases[] = {
      {"portrait", {0.75}, {112.5, 150}},
      {"landscape", {1.5}, {150, 100}},
      {"landscape twice", {1.5, 1.5}, {150, 100}},
      {"portrait after landscape", {1.5, 0.75}, {112.5, 150}},
      {"square", {1}, {150, 150}},
      {"no picture size", {0, -1, nan}, {90, 150}},
  };
  // Set once before the loop, at scale 3, so every case's screen starts from the same preview
  // size.
  ui::test_support::setScreen({0, 0, 450, 750}, 3);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto screen = makeScreen();
    screen->loadViewIfNeeded();
    ASSERT_EQ(screen->publisherSize(), (ui::Size{90, 150}));
    // Aspects apply in order and each resize starts from the longer side, so a repeated or
    // reversed aspect ends at the size of the last one.
    for (const double aspect : c.aspects) screen->resizePublisher(aspect);
    EXPECT_EQ(screen->publisherSize(), c.size);
  }
}

TEST_F(VideoSessionScreenTest, AppearingAgainAfterAFullScreenModalDoesNotConnectAgain) {
  const auto screen = pushScreen();
  EXPECT_EQ(countOf(client->calls(), "start"), 1U);
  EXPECT_TRUE(navigation->isNavigationBarHidden());
  // The loader's circle is inside the loader view once the screen has appeared.
  EXPECT_EQ(screen->loader()->circle1()->superview(), screen->loader()) << "the loader pulses";

  const auto modal = std::make_shared<ui::ViewController>();
  modal->setModalPresentationStyle(ui::ModalPresentationStyle::fullScreen);
  screen->present(modal, false);
  settle();
  // A full-screen modal makes the screen disappear, which shows the navigation bar again;
  // dismissing it hides the bar again.
  EXPECT_EQ(screen->appearance(), ui::ViewController::Appearance::disappeared);
  EXPECT_FALSE(navigation->isNavigationBarHidden()) << "shown again on leaving";
  modal->dismiss(false);
  settle();
  EXPECT_EQ(screen->appearance(), ui::ViewController::Appearance::appeared);
  EXPECT_TRUE(navigation->isNavigationBarHidden());
  EXPECT_EQ(countOf(client->calls(), "start"), 1U);
  // Calling connectOnce directly after appearing also leaves a single start.
  screen->connectOnce();
  settle();
  EXPECT_EQ(countOf(client->calls(), "start"), 1U);
}

TEST_F(VideoSessionScreenTest, TheTranscriptionLayoutFramesTheProviderAndGoesBack) {
  const auto screen = pushScreen();
  nameViews(*screen);
  const auto& root = *screen->view();
  const auto& remote = *screen->remoteContainer();
  const Strings fullScreen = {
      "View#remote.bottom == View#root.safeArea.bottom",
      "View#remote.left == View#root.left",
      "View#remote.right == View#root.right",
      "View#remote.top == View#root.top",
  };
  // Asserted so that the rest starts from the full-screen large layout.
  ASSERT_EQ(constraintsStartingWith(*screen, "View#remote."), fullScreen);

  screen->showTranscriptMode();
  EXPECT_EQ(screen->transcriptMode(), VideoChatMode::transcriptMode);
  // The switch animates as a 0.4-second spring with damping 1 and no initial velocity, beginning
  // from the current state.
  const auto spring = ui::Animator::records().back();
  EXPECT_EQ(spring.kind, ui::AnimationRecord::Kind::spring);
  EXPECT_EQ(spring.duration, 0.4);
  EXPECT_EQ(spring.delay, 0);
  EXPECT_EQ(spring.damping, 1.0);
  EXPECT_EQ(spring.velocity, 0);
  EXPECT_EQ(spring.options, ui::animationBeginFromCurrentState);
  // The remote video shrinks to a 75 × 162.4 window inset 8 from the top-leading safe corner, and
  // the captions now run from below the preview down to the bar.
  EXPECT_EQ(constraintsStartingWith(*screen, "View#remote."),
            (Strings{"View#remote.height == 162.4",
                     "View#remote.leading == View#root.safeArea.leading + 8",
                     "View#remote.top == View#root.safeArea.top + 8", "View#remote.width == 75"}));
  EXPECT_EQ(constraintsStartingWith(*screen, "TableView#captions."),
            (Strings{"TableView#captions.bottom == VisualEffectView#bar.top - 8",
                     "TableView#captions.leading == View#root.leading + 8",
                     "TableView#captions.top == View#preview.bottom + 8",
                     "TableView#captions.trailing == View#root.trailing - 8"}));
  // The transcript layout greys the root, rounds the remote window to 14 with a 2-point white
  // border and shows the captions.
  EXPECT_EQ(painted(root.backgroundColor()), painted(Styles::color(Styles::Color::coal_80)));
  EXPECT_EQ(remote.layer().cornerRadius, 14);
  EXPECT_TRUE(remote.clipsToBounds());
  EXPECT_EQ(remote.layer().borderWidth, 2);
  EXPECT_EQ(remote.layer().borderColor, ui::Color::white().cgColor());
  EXPECT_EQ(screen->tableView()->alpha(), 1);

  // Passing false restores the full-screen remote video and its plain styling but keeps captions
  // visible, now 100 high rather than the initial 150.
  screen->restoreLargeView(false);
  EXPECT_EQ(constraintsStartingWith(*screen, "View#remote."), fullScreen);
  EXPECT_EQ(constraintsStartingWith(*screen, "TableView#captions."),
            (Strings{"TableView#captions.bottom == VisualEffectView#bar.top - 8",
                     "TableView#captions.height == 100",
                     "TableView#captions.leading == View#root.leading + 8",
                     "TableView#captions.trailing == View#root.trailing - 8"}));
  EXPECT_EQ(painted(root.backgroundColor()), "#000000");
  EXPECT_EQ(remote.layer().cornerRadius, 0);
  EXPECT_TRUE(remote.clipsToBounds());
  EXPECT_EQ(remote.layer().borderWidth, 0);
  EXPECT_EQ(remote.layer().borderColor, ui::Color::clear().cgColor());
  EXPECT_EQ(screen->tableView()->alpha(), 1) << "captions kept";
  EXPECT_EQ(screen->remoteWindowSize(), std::nullopt);
  // Restoring the layout does not reset the mode; that is left to the caller.
  EXPECT_EQ(screen->transcriptMode(), VideoChatMode::transcriptMode) << "the caller's to change";

  // Passing true hides the captions as well.
  screen->restoreLargeView(true);
  EXPECT_EQ(screen->tableView()->alpha(), 0);
}

// With the provider's picture known (1280 × 720), the window keeps the preview's longer side.
TEST_F(VideoSessionScreenTest, TheProvidersWindowFollowsTheProvidersPicture) {
  const auto screen = pushScreen();
  meeting::VideoTileState tile;
  tile.tileId = 7;
  tile.videoStreamContentWidth = 1280;
  tile.videoStreamContentHeight = 720;
  // A 1280 × 720 tile gives the connection a starting remote aspect, used once the transcript
  // layout makes a window.
  client->videoTileDidAdd(tile);
  settle();
  ASSERT_TRUE(screen->connection()->startingRemoteAspect().has_value());
  EXPECT_EQ(screen->remoteWindowSize(), std::nullopt);
  screen->resizeRemoteWindow(0.75);  // no window in the large layout
  EXPECT_EQ(screen->remoteWindowSize(), std::nullopt);

  screen->showTranscriptMode();
  // A landscape picture keeps the longer side as width: 162.4 wide and 162.4 × 720 / 1280 = 91.35
  // high.
  const auto size = screen->remoteWindowSize().value();
  EXPECT_DOUBLE_EQ(size.width, 162.4);
  EXPECT_DOUBLE_EQ(size.height, 162.4 * 720 / 1280);
  // Portrait 0.75 keeps 162.4 as height and gives 162.4 × 0.75 = 121.8 wide; a repeated 1.5 ends
  // at 162.4 wide and 162.4 / 1.5 high.
  screen->resizeRemoteWindow(0.75);
  EXPECT_EQ(screen->remoteWindowSize(), (ui::Size{162.4 * 0.75, 162.4}));
  screen->resizeRemoteWindow(1.5);
  screen->resizeRemoteWindow(1.5);
  EXPECT_EQ(screen->remoteWindowSize(), (ui::Size{162.4, 162.4 / 1.5}));
}

TEST_F(VideoSessionScreenTest, TearingDownStopsTheMeetingAndEndsTheVisitInTheMainStore) {
  // The store is given an active session and a video-now session before the screen exists, so
  // tear-down has a visit to end.
  dispatch(Video::Action::createSession(shared(completeSession())));
  dispatch(Video::Action::videoNowInitiated({"stream-7", "Dr Who", "Pat"}));
  const auto before = main.store->state();
  ASSERT_TRUE(before->activeVideoSession.has_value());
  const auto screen = pushScreen();
  EXPECT_TRUE(ui::Application::shared().isIdleTimerDisabled());
  // The journal is cleared so the stop count covers only tear-down.
  client->clearJournal();

  screen->tearDownSession();
  settle();
  EXPECT_FALSE(ui::Application::shared().isIdleTimerDisabled());
  EXPECT_EQ(countOf(client->calls(), "stop"), 1U);
  const auto after = main.store->state();
  EXPECT_FALSE(after->activeVideoSession.has_value());
  EXPECT_FALSE(after->models->videoNowSession.value().has_value());
  // The video-now value is emptied and its identity changes, so it was replaced rather than left
  // as it was.
  EXPECT_NE(after->models->videoNowSession.identity(), before->models->videoNowSession.identity());
  EXPECT_EQ(navigation->topViewController(), screen) << "tearing down does not close";
}

TEST_F(VideoSessionScreenTest, ClosingPopsOrDismissesAndActsOnlyOnce) {
  // Transitions animate, so the second close lands while the first is still in flight.
  platform::setRunningTestSuite(false);  // transitions animate, as on a device
  struct Case {
    const char* name;
    // Shows the screen; answers the controller that presents the screen's stack (or the screen).
    std::function<void(const std::shared_ptr<VideoSessionViewController>&)> show;
    std::function<void(const std::shared_ptr<VideoSessionViewController>&)> check;
  };
  // The root of the stack presented in the third case.
  const auto first = std::make_shared<ui::ViewController>();
  std::shared_ptr<ui::NavigationController> presentedStack;
  const Case cases[] = {
      {"on top of the window's stack",
       [&](const auto& screen) { navigation->pushViewController(screen, false); },
       [&](const auto&) {
         EXPECT_EQ(navigation->viewControllers(), std::vector<ui::ViewControllerPtr>{home});
       }},
      {"presented by itself", [&](const auto& screen) { navigation->present(screen, false); },
       [&](const auto&) { EXPECT_EQ(navigation->presentedViewController(), nullptr); }},
      {"on top of a presented stack",
       [&](const auto& screen) {
         presentedStack = ui::NavigationController::make(first);
         navigation->present(presentedStack, false);
         presentedStack->pushViewController(screen, false);
       },
       [&](const auto&) {
         EXPECT_EQ(presentedStack->viewControllers(), std::vector<ui::ViewControllerPtr>{first});
         EXPECT_EQ(navigation->presentedViewController(), presentedStack) << "left as it is";
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto screen = makeScreen();
    c.show(screen);
    settle();
    // Two closes are issued before settling, then endSessionAndClose after; each check expects the
    // stack exactly one level below the screen, or no presentation left.
    screen->closeScreen();
    screen->closeScreen();
    settle();
    screen->endSessionAndClose();
    settle();
    c.check(screen);
    // Any leftover presentation is dismissed so the next case starts from the window's own stack.
    if (navigation->presentedViewController()) navigation->dismiss(false);
    settle();
  }
}

}  // namespace video_session_screen_test
}  // namespace halvoran::video
