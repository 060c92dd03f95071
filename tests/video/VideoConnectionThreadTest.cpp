#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "platform/dispatch/Runtime.h"
#include "platform/foundation/TestSuite.h"
#include "platform/ui/app/UiThread.h"
#include "support/meeting/ScriptedMeetingClient.h"
#include "support/ui/RecordingHud.h"
#include "support/ui/ValueDriver.h"
#include "video/ChimeTesting.h"
#include "video/VideoSessionFixture.h"
#include "video/pool/VideoConnectionPool.h"

namespace halvoran::video {
namespace video_connection_thread_test {

using namespace chime_testing;

constexpr int kEvents = 30;
constexpr int kToggles = 40;

// Events of every observer kind, delivered on the client's worker threads.
void injectEvents(test_support::ScriptedMeetingClient& client) {
  for (int i = 0; i < kEvents; ++i) {
    client.attendeesDidJoin({{"attendee-" + std::to_string(i), "user"}});
    meeting::VideoTileState tile;
    tile.tileId = i;
    tile.videoStreamContentWidth = 640;
    tile.videoStreamContentHeight = 480;
    client.videoTileDidAdd(tile);
    client.audioSessionDidStart(i % 2 == 0);
    client.remoteVideoSourcesDidBecomeAvailable({{"attendee-" + std::to_string(i)}});
    client.transcriptEventDidReceive(meeting::UnknownTranscriptEvent{});
    client.audioDeviceDidChange({});
  }
}

// On a threaded runtime: the session starts on the global queue, the client delivers events on
// worker threads and the provider's end reaches the pool from another thread, while the main queue
// (pumped by this thread, the UI thread) toggles the microphone and the camera and reads the
// flags. Every report reaches the delegate on the main thread, and the sanitizer sees no race.
TEST(VideoConnectionThreads, WorkerEventsAndStartsMeetMainQueueToggles) {
  ui::claimUiThread();
  const auto runtime = platform::Runtime::makeThreaded(3);
  const auto before = platform::Runtime::install(runtime);
  {
    const test_support::InstalledScriptedMeetingClient client;
    const ui::test_support::InstalledRecordingHud hud;
    client->setDelivery(test_support::ScriptedMeetingClient::Delivery::workerThread);
    const auto pool = std::make_shared<VideoConnectionPool>(nullptr, runtime->mainQueue());
    const auto delegate = std::make_shared<RecordingChimeDelegate>();
    const auto connection = pool->makeConnection("meeting-1", "attendee-2", "user-3", "token-4",
                                                 visitURLs(), HLVChime::make, std::nullopt, {});
    connection->setDelegate(delegate);
    connection->connect();

    std::atomic<int> togglesDone{0};
    std::atomic<int> cameraReadings{0};
    for (int i = 0; i < kToggles; ++i) {
      runtime->mainQueue()->async([&connection, &togglesDone, &cameraReadings] {
        connection->toggleMute();
        connection->toggleVideo();
        cameraReadings += connection->isCameraOn() ? 1 : 0;
        ++togglesDone;
      });
    }
    std::thread events([&client] { injectEvents(*client); });
    std::thread ending([&pool, &connection] {
      std::this_thread::yield();
      pool->providerDidEndSession(connection);
    });

    const auto connected = [&delegate] {
      return std::count(delegate->calls.begin(), delegate->calls.end(),
                        "status:Base Session connected") == 1;
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    bool done = false;
    while (!done && std::chrono::steady_clock::now() < deadline) {
      runtime->pumpMain();
      done = togglesDone == kToggles && connected() && pool->pool().empty();
      std::this_thread::yield();
    }
    events.join();
    ending.join();
    runtime->stop();

    EXPECT_TRUE(done);
    EXPECT_EQ(delegate->offMain, 0);
    const auto calls = client->calls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "start"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "realtimeLocalMute") +
                  std::count(calls.begin(), calls.end(), "realtimeLocalUnmute"),
              kToggles);
    EXPECT_TRUE(connection->isMicEnabled());  // an even number of accepted toggles
    EXPECT_LE(cameraReadings, kToggles);
  }
  platform::Runtime::install(before);
}

// Tile and attendee events from two of the client's threads at once, while the main queue (pumped
// by this thread) reads the fields those events change: every change happens on the main queue.
TEST(VideoConnectionThreads, TileAndAttendeeEventsFromTwoThreadsMeetMainQueueReads) {
  ui::claimUiThread();
  const auto runtime = platform::Runtime::makeThreaded(3);
  const auto before = platform::Runtime::install(runtime);
  {
    const test_support::InstalledScriptedMeetingClient client;
    const auto chime = makeVisitChime();
    const auto delegate = std::make_shared<RecordingChimeDelegate>();
    chime->setDelegate(delegate);
    chime->connect();
    const auto inject = [&client](bool local, const std::string& who) {
      for (int i = 0; i < kEvents; ++i) {
        meeting::VideoTileState tile;
        tile.tileId = i;
        tile.isLocalTile = local;
        tile.videoStreamContentWidth = 640 + i;
        tile.videoStreamContentHeight = 480;
        client->videoTileDidAdd(tile);
        client->videoTileSizeDidChange(tile);
        client->attendeesDidJoin({{who + std::to_string(i), "user"}});
        if (i % 2 == 1) client->attendeesDidLeave({{who + std::to_string(i - 1), "user"}});
      }
    };
    std::thread local([&inject] { inject(true, "local-"); });
    std::thread remote([&inject] { inject(false, "remote-"); });
    std::atomic<bool> stop{false};
    std::thread closer([&] {
      local.join();
      remote.join();
      runtime->mainQueue()->async([&stop] { stop = true; });  // behind every event
    });
    std::size_t longest = 0;
    bool coherent = true;  // a local view always comes with its aspect
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!stop && std::chrono::steady_clock::now() < deadline) {
      runtime->pumpMain();
      longest = std::max(longest, chime->currentAttendeeList().size());
      coherent = coherent && (!chime->publisher() || chime->startingAspect());
      std::this_thread::yield();
    }
    closer.join();
    runtime->stop();

    EXPECT_TRUE(stop);
    EXPECT_EQ(delegate->offMain, 0);
    EXPECT_EQ(chime->currentAttendeeList().size(), static_cast<std::size_t>(kEvents));
    ASSERT_TRUE(chime->publisher() && chime->subscriber());
    EXPECT_EQ(chime->publisher()->tile.tileId, kEvents - 1);
    EXPECT_EQ(chime->subscriber()->tile.tileId, kEvents - 1);
    EXPECT_LE(longest, static_cast<std::size_t>(2 * kEvents));
    EXPECT_TRUE(coherent);
  }
  platform::Runtime::install(before);
}

// The visit screen of a signed-in patient in a key window on a threaded runtime: this thread is
// the UI thread and pumps the main queue, while the store reduces and the session starts on the
// runtime's pool. The pool takes a connection over as soon as its screen hangs up.
class ThreadedVisitScreen {
 public:
  ThreadedVisitScreen() {
    platform::ResourceBundle::setPath(std::filesystem::path(HALVORAN_TEST_SUPPORT_DIR) / ".." /
                                      ".." / "resources");
    uikit::registerBundleImages();
    uikit::registerIconFont();
    uikit::ThemeConfiguration::useContainer(container.get());
    core::EffectPorts ports;
    ports.mainQueue = runtime->mainQueue();
    ports.delegate = [weak = std::weak_ptr(host)] { return weak.lock(); };
    previousPorts_ = uikit::installEffectPorts(ports);
    platform::setRunningTestSuite(true);
    // The pool ends every visit while nobody is signed in.
    main.store->dispatch(core::App::Action::accessGranted(test_support::makePatient(1)));
    pumpUntil(
        [this] { return main.store->state()->access.value() == core::App::Access::authenticated; });
  }
  ~ThreadedVisitScreen() {
    runtime->stop();
    platform::setRunningTestSuite(false);
    uikit::installEffectPorts(previousPorts_);
    uikit::ThemeConfiguration::useContainer(nullptr);
    platform::Runtime::install(before_);
    platform::ResourceBundle::setPath(std::nullopt);
  }
  ThreadedVisitScreen(const ThreadedVisitScreen&) = delete;
  ThreadedVisitScreen& operator=(const ThreadedVisitScreen&) = delete;

  // Pumps the main queue until `done`, for ten seconds at most; whether it is done.
  bool pumpUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      runtime->pumpMain();
      std::this_thread::yield();
    }
    return done();
  }
  // How often the meeting client's journal has `name`.
  long journaled(const std::string& name) const {
    const auto calls = client->calls();
    return std::count(calls.begin(), calls.end(), name);
  }
  // How often the host heard that the visit connected.
  long connectedReports() const {
    return std::count_if(host->calls.begin(), host->calls.end(), [](const std::string& call) {
      return call.find(HLVChime::kConnectedStatus) != std::string::npos;
    });
  }
  std::shared_ptr<VideoConnectionPool> pool() const {
    return container->resolve(videoConnectionPoolKey);
  }
  std::shared_ptr<VideoSessionViewController> pushScreen() {
    const auto session = video_session_fixture::shared(video_session_fixture::completeSession());
    auto screen = VideoSessionViewController::make(session, ui::Application::shared(), "stream-7",
                                                   video_session_fixture::visitEncounter(),
                                                   session->attendees);
    navigation->pushViewController(screen, false);
    return screen;
  }
  // Taps the screen's control as the patient does: a touch handled on the main queue.
  void tapOnMain(const std::shared_ptr<ui::Button>& button) {
    runtime->mainQueue()->async([button] { EXPECT_TRUE(ui::test_support::tap(*button)); });
  }
  void chooseOnMain(const std::shared_ptr<ui::Button>& button, std::string title) {
    runtime->mainQueue()->async([button, title = std::move(title)] {
      EXPECT_TRUE(ui::test_support::tap(*button));
      EXPECT_TRUE(ui::test_support::chooseMenuAction(*button, title));
    });
  }

  const ui::test_support::UiEnvironment env;
  const ui::test_support::ScopedFakeImageLoader loader;
  const std::shared_ptr<platform::Runtime> runtime = platform::Runtime::makeThreaded(3);

 private:
  std::shared_ptr<platform::Runtime> before_ = platform::Runtime::install(runtime);

 public:
  const test_support::InstalledScriptedMeetingClient client;
  const ui::test_support::InstalledRecordingHud hud;
  const std::shared_ptr<video_session_fixture::RecordingHost> host =
      std::make_shared<video_session_fixture::RecordingHost>();
  core::MainStore main = core::makeMainStore(runtime);
  std::unique_ptr<core::DI> container = test_support::makeEffectContainer(
      runtime, main.store,
      std::make_shared<net::ApiService>(std::make_shared<net::NetworkApiGateway>(
          std::make_shared<testing_net::FakeURLSession>(runtime), runtime->scheduler(),
          runtime->globalQueue())),
      {videoConnectionPoolRegistration()});
  const std::shared_ptr<ui::ViewController> home = std::make_shared<ui::ViewController>();
  const std::shared_ptr<ui::NavigationController> navigation = ui::NavigationController::make(home);
  const std::shared_ptr<ui::Window> window = ui::test_support::makeKeyWindow(navigation);

 private:
  core::EffectPorts previousPorts_;
};

// The patient taps end call while the meeting client is still starting something (each start
// takes 300 ms), or as soon as the screen shows. The stop wins: the screen closes, the camera is
// off, nothing more reports a connection, and the pool lets the connection go once a start it
// overtook has wound down. The client's start blocks and cannot be interrupted, and the wrapper's
// check that no stop came cannot be one step with its call into the client unless the hang-up
// waited on the main thread for a whole start. So one start whose check passed just before the
// stop may reach the client just after it; that start is stopped as soon as it returns, and no
// other start follows: the best this client allows.
TEST(VideoConnectionThreads, AnEndCallTapWinsOverEveryStartOnItsWay) {
  struct Case {
    const char* name;
    // Whether the patient turns the camera off and on again once connected; the tap comes when
    // the client's journal has `waitFor` `times` times (at once when `waitFor` is empty).
    bool cameraAgain;
    std::string waitFor;
    long times;
  };
  const Case cases[] = {
      {"as the screen shows", false, "", 0},
      {"during the start", false, "start", 1},
      {"right after turning the camera on", true, "startLocalVideo", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ThreadedVisitScreen visit;
    auto answers = visit.client->answers();
    answers.startDuration = std::chrono::milliseconds(300);
    visit.client->setAnswers(answers);
    const auto screen = visit.pushScreen();
    const auto connection = screen->connection();
    const auto& bar = *screen->controlBar();
    if (c.cameraAgain) {
      ASSERT_TRUE(visit.pumpUntil([&] { return visit.connectedReports() == 1; }));
      visit.chooseOnMain(bar.settingsButton(), "Turn video on or off");  // off at once
      visit.chooseOnMain(bar.settingsButton(), "Turn video on or off");  // on, in the background
    }
    ASSERT_TRUE(visit.pumpUntil([&] { return visit.journaled(c.waitFor) == c.times; }));
    visit.tapOnMain(bar.dismissButton());
    EXPECT_TRUE(visit.pumpUntil([&] {
      return visit.navigation->topViewController() == visit.home;
    })) << "the screen closes";
    if (c.times > 0) {
      EXPECT_TRUE(visit.pumpUntil([&] { return visit.pool()->pool().empty(); }))
          << "the pool lets it go";
    }
    visit.runtime->stop();  // waits for the work on the runtime's threads: every start came back

    const auto calls = visit.client->calls();
    const auto hangUp = std::find(calls.begin(), calls.end(), "stop");
    ASSERT_NE(hangUp, calls.end());
    const auto late = std::find_if(hangUp, calls.end(),
                                   [](const auto& call) { return call.starts_with("start"); });
    if (late != calls.end()) {
      EXPECT_TRUE(std::all_of(std::next(late), calls.end(), [](const auto& call) {
        return call.starts_with("stop");
      })) << "only the start past its check reaches the client after the stop, stopped again";
      EXPECT_NE(std::next(late), calls.end());
    }
    EXPECT_EQ(calls.back(), "stop");
    EXPECT_FALSE(connection->isCameraOn());
    EXPECT_EQ(visit.connectedReports(), c.cameraAgain ? 1 : 0);
    EXPECT_EQ(connection->delegate(), visit.pool());
  }
}

}  // namespace video_connection_thread_test
}  // namespace halvoran::video
