/*
 * Tests how the conversation screen handles a video-now invitation and the camera and microphone
 * gate it runs when a session arrives in the store. ScriptedCapture is installed as the capture
 * host: it reports scripted statuses and answers prompts on a joined thread. StatusHost records
 * the connection statuses reported through the effect-port delegate. The invitation tests dispatch
 * notices and tap the alert. The gate tests run every pair of device kinds from kinds(), build the
 * expected Outcome with expectedOutcome, and compare it with what readScreen and reportedRefusals
 * observe. VideoGateThreadTest repeats that matrix with the main queue on its own thread, so every
 * UI read goes through onMain or eventually.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "ConversationCellsFixture.h"
#include "OnboardingFixture.h"
#include "conversation/EncounterViewController.h"
#include "conversation/eventtable/EventStreamViewController.h"
#include "core/state/MainStore.h"
#include "core/state/app/AppState.h"
#include "core/state/conversation/EventStreamState.h"
#include "core/state/models/Models.h"
#include "core/state/video/VideoAction.h"
#include "core/state/video/VideoNowData.h"
#include "core/versions/Version.h"
#include "model/VideoSession.h"
#include "platform/dispatch/Runtime.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/controller/AlertController.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/media/CaptureDevice.h"
#include "support/core/EffectContainer.h"
#include "support/core/SilentHostDelegate.h"
#include "support/core/StateWaiter.h"
#include "support/net/FakeURLSession.h"
#include "support/state/StateFixtures.h"
#include "support/ui/ControllerDriver.h"
#include "support/ui/UiDriver.h"
#include "uikit/helpers/InstalledEffectPorts.h"
#include "uikit/theme/ThemeConfiguration.h"
#include "video/screen/VideoSessionViewController.h"

namespace halvoran::conversation {
namespace video_invitation_test {

using Status = ui::AuthorizationStatus;
using ui::MediaType;
namespace drive = ui::test_support;

// One device as the patient has left it: its status and, when undecided, the answer to the prompt.
struct Device {
  // The status the gate reads first.
  Status status;
  // Consulted only when the device is prompted: it is the answer requestAccess gives.
  bool grants = false;
};

// Capture permission as the test scripts it; answers on a thread of its own.
class ScriptedCapture final : public ui::CaptureAccessHost {
 public:
  ScriptedCapture(Device camera, Device microphone) : camera_(camera), microphone_(microphone) {}
  Status authorizationStatus(MediaType type) override { return device(type).status; }
  // Records the prompt under the lock, because the threaded fixture reads prompts() from the test
  // thread while the gate may still be asking.
  void requestAccess(MediaType type, std::function<void(bool)> answer) override {
    {
      const std::lock_guard lock(mutex_);
      prompts_.push_back(type);
    }
    const bool grants = device(type).grants;
    // The answer runs on a new thread, but join makes requestAccess wait for it, so the callback
    // has finished before the gate's call returns.
    std::thread([answer = std::move(answer), grants] { answer(grants); }).join();
  }
  std::vector<MediaType> prompts() const {
    const std::lock_guard lock(mutex_);
    return prompts_;
  }

 private:
  // Video maps to the camera; every other media type maps to the microphone.
  const Device& device(MediaType type) const {
    return type == MediaType::video ? camera_ : microphone_;
  }
  const Device camera_;
  const Device microphone_;
  // Mutable so that the const prompts() can lock it.
  mutable std::mutex mutex_;
  std::vector<MediaType> prompts_;
};

// A host that records the connection statuses it is told of, from any thread.
struct StatusHost final : halvoran::test_support::SilentHostDelegate {
  // Called from whichever thread reports; a missing attribute map is stored as an empty one, so
  // every report keeps a slot.
  void videoSessionConnectionStatus(const std::optional<Attributes>& attributes) override {
    const std::lock_guard lock(mutex);
    statuses.push_back(attributes.value_or(Attributes{}));
  }
  // Returns a copy taken under the lock, so callers can iterate over it while reports keep
  // arriving.
  std::vector<Attributes> seen() {
    const std::lock_guard lock(mutex);
    return statuses;
  }
  void clear() {
    const std::lock_guard lock(mutex);
    statuses.clear();
  }
  std::mutex mutex;
  std::vector<Attributes> statuses;
};

// Onboarding fixture with the conversation screen at the root of a navigation controller; the
// status host is wired in as the effect delegate for every test.
class VideoInvitationTest : public test_support::OnboardingTest {
 protected:
  VideoInvitationTest() {
    auto ports = uikit::installedEffectPorts();
    // The delegate provider returns the same host each time, so reports from any effect land in
    // host_.
    ports.delegate = [host = host_] { return host; };
    uikit::installEffectPorts(ports);
    auto& application = ui::Application::shared();
    application.reset();
    // Only the app-settings scheme is openable and the opener reports success, so tapping Settings
    // leaves its URL in openedURLs.
    application.setOpenableSchemes({"app-settings"});
    application.setURLOpener([](const std::string&) { return true; });
  }
  // The application and the capture host are shared across tests, so each is reset here rather
  // than carried into the next test.
  ~VideoInvitationTest() override {
    ui::CaptureDevice::setHost(nullptr);
    ui::Application::shared().setURLOpener(nullptr);
    ui::Application::shared().reset();
  }

  void show() {
    screen_->eventStream()->setRequests({});
    screen_->loadViewIfNeeded();
    drive::settle();
    window_ = drive::makeKeyWindow(navigation_);
    drive::settle();
  }

  // Without a patient the notice names the signed-in user, which gives the message for the user's
  // own visit; settling afterwards lets the alert appear before the caller looks for it.
  void invite(const std::string& streamId, const std::string& provider,
              const std::optional<std::string>& patient = std::nullopt) {
    store_->dispatch(core::Video::Action::videoNowInitiated(
        {streamId, provider, patient.value_or(currentUser()->name)}));
    drive::settle();
  }

  // A session of "stream-1" with two attendees arrives in the state.
  void sessionArrives() {
    // Dispatching createSession makes the screen run the camera and microphone gate; the settle
    // lets prompts, the alert and the push finish before the caller reads them.
    auto session = std::make_shared<model::VideoSession>();
    session->streamId = "stream-1";
    session->attendees = {model::VideoAttendee{}, model::VideoAttendee{}};
    session->attendees[0].name = "Dr Who";
    session->attendees[1].name = "Ada";
    store_->dispatch(core::Video::Action::createSession(std::move(session)));
    drive::settle();
  }

  bool sessionActive() const { return store_->state()->activeVideoSession.has_value(); }
  bool invitationKept() const {
    // The invitation is held in the models as a versioned optional; NO clears it.
    return store_->state()->models->videoNowSession.value().has_value();
  }
  std::shared_ptr<video::VideoSessionViewController> videoScreen() const {
    return std::dynamic_pointer_cast<video::VideoSessionViewController>(
        navigation_->topViewController());
  }
  // Counts the logged request lines that start this stream's session; one YES should add exactly
  // one.
  int startRequests() const {
    int count = 0;
    for (const auto& line : sent())
      count += line.starts_with("POST streams/stream-1/video_sessions");
    return count;
  }

  const std::shared_ptr<StatusHost> host_ = std::make_shared<StatusHost>();
  // The conversation screen is the navigation root, so a pushed video screen becomes
  // topViewController.
  const std::shared_ptr<EncounterViewController> screen_ = EncounterViewController::make();
  const std::shared_ptr<ui::NavigationController> navigation_ =
      ui::NavigationController::make(screen_);
};

// ---- the invitation

TEST_F(VideoInvitationTest, TheInvitationNamesTheProviderAndTheDependentAndTakesNamesLiterally) {
  struct Case {
    const char* what;
    std::string provider;
    std::optional<std::string> patient;
    std::string message;
  };
  // The third case expects the placeholder-like provider name to appear unchanged in the message.
  const std::vector<Case> cases{
      {"own visit", "Dr Who", std::nullopt,
       "Dr Who wants to start a video call. Do you want to join?"},
      {"a dependent's visit", "Dr Who", "Tom",
       "Dr Who wants to start a video call about Tom. Do you want to join?"},
      {"a name holding a placeholder", "Dr %@ %n", std::nullopt,
       "Dr %@ %n wants to start a video call. Do you want to join?"},
  };
  show();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    invite("stream-1", c.provider, c.patient);
    const auto alert = drive::presentedAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "Incoming Video Call");
    EXPECT_EQ(alert->message(), c.message);
    ASSERT_EQ(alert->actions().size(), 2U);
    EXPECT_EQ(alert->actions()[0]->title(), "NO");
    EXPECT_EQ(alert->actions()[0]->style(), ui::AlertActionStyle::cancel);
    EXPECT_EQ(alert->actions()[1]->title(), "YES");
    EXPECT_EQ(alert->actions()[1]->style(), ui::AlertActionStyle::defaultStyle);
    // NO dismisses the alert; an alert still up would block the next invitation, as
    // ABlockedInvitationShowsNothing checks.
    ASSERT_TRUE(drive::tapAlertAction(*alert, "NO"));
    drive::settle();
  }
}

TEST_F(VideoInvitationTest, NoEndsTheSessionAndYesAsksForTheNoticesStreamOnce) {
  show();
  invite("stream-1", "Dr Who");
  ASSERT_TRUE(drive::tapAlertAction("NO"));
  drive::settle();
  EXPECT_FALSE(invitationKept()) << "NO ends the session";
  EXPECT_EQ(startRequests(), 0);

  // The session start is answered with 404; only the number of requests is checked, not how the
  // start ends.
  session_->script(testing_net::httpAnswer(404, "{}"));
  invite("stream-1", "Dr Who");
  ASSERT_TRUE(drive::tapAlertAction("YES"));
  drive::settle();
  EXPECT_EQ(startRequests(), 1) << testing::PrintToString(sent());
}

TEST_F(VideoInvitationTest, ABlockedInvitationShowsNothing) {
  struct Case {
    const char* what;
    std::string streamId = "stream-1";
    bool signedIn = true;
    bool alertUp = false;
    bool sessionActive = false;
  };
  // Each case changes one default: a stream other than the one open, an alert already presented, a
  // session already active, or no signed-in user.
  const std::vector<Case> cases{
      {.what = "another stream", .streamId = "stream-2"},
      {.what = "an alert up", .alertUp = true},
      {.what = "a session active", .sessionActive = true},
      {.what = "no patient", .signedIn = false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Restarts the fixture for each case with that case's sign-in flag.
    restart(nullptr, c.signedIn);
    // Installed before the screen exists, so the session that arrives in the active-session case
    // runs the gate against this host.
    ui::CaptureDevice::setHost(
        std::make_shared<ScriptedCapture>(Device{Status(9)}, Device{Status(9)}));
    const auto screen = EncounterViewController::make();
    const auto navigation = ui::NavigationController::make(screen);
    screen->eventStream()->setRequests({});
    window_ = drive::makeKeyWindow(navigation);
    drive::settle();
    if (c.alertUp) screen->presentPermissionDeniedAlert();
    if (c.sessionActive) sessionArrives();
    drive::settle();
    // Whatever was presented before the notice, possibly the permission alert, must still be what
    // is presented after it, so the notice presented nothing.
    const auto before = screen->presentedViewController();
    store_->dispatch(core::Video::Action::videoNowInitiated({c.streamId, "Dr Who", "Ada"}));
    drive::settle();
    EXPECT_EQ(screen->presentedViewController(), before);
    // The permission alert is dismissed so it is not up when the next case builds its screen.
    if (c.alertUp) {
      ASSERT_TRUE(drive::tapAlertAction("Cancel"));
    }
    drive::settle();
  }
}

TEST_F(VideoInvitationTest, AnEmptyStreamIdStartsNothing) {
  show();
  // With an empty id no stream is open, so the notice shows no alert.
  invite("", "Dr Who");
  EXPECT_FALSE(drive::presentedAlert()) << "no stream open with an empty id";
  // Accepting directly, without the alert, must still send no request.
  screen_->acceptVideoInvitation();
  drive::settle();
  EXPECT_TRUE(sent().empty());
}

// ---- the camera and microphone gate

struct Outcome {
  // Media types prompted for, in order; reasons holds the refusal reasons the host heard.
  std::vector<MediaType> prompts;
  std::vector<std::string> reasons;
  bool alert = false;
  bool pushed = false;
  bool ended = false;
  // Defaulted equality compares all five fields, so EXPECT_EQ catches a difference in any of them.
  friend bool operator==(const Outcome&, const Outcome&) = default;
};

// gtest uses this to print an Outcome in a failure message; prompts are shown by count only.
void PrintTo(const Outcome& o, std::ostream* os) {
  *os << "prompts " << o.prompts.size() << " reasons";
  for (const auto& r : o.reasons) *os << " '" << r << "'";
  *os << " alert " << o.alert << " pushed " << o.pushed << " ended " << o.ended;
}

// One kind of device in the matrix and what the gate makes of it.
struct Kind {
  const char* name;
  Device device;
  // go lets the gate move on; refusedInPrompt and blocked both end the session and show the alert;
  // stops ends the check with nothing shown and the session kept.
  enum { go, refusedInPrompt, blocked, stops } result;
};

const std::vector<Kind>& kinds() {
  // Built once; its six kinds make 36 camera and microphone pairs in each matrix test.
  static const std::vector<Kind> all{
      {"authorised", {Status::authorized}, Kind::go},
      {"granted in a prompt", {Status::notDetermined, true}, Kind::go},
      {"refused in a prompt", {Status::notDetermined, false}, Kind::refusedInPrompt},
      {"denied", {Status::denied}, Kind::blocked},
      {"restricted", {Status::restricted}, Kind::blocked},
      {"another value", {Status(7)}, Kind::stops},
  };
  return all;
}

// What the gate does with a camera and a microphone as they are.
Outcome expectedOutcome(const Kind& camera, const Kind& microphone) {
  Outcome expected;
  // A prompt is expected exactly when the status is notDetermined. Only a refusal in a prompt adds
  // a reason, while a refusal or a block sets both alert and ended. The return value tells whether
  // the gate goes on.
  const auto apply = [&expected](const Kind& kind, MediaType type, const char* reason) {
    if (kind.device.status == Status::notDetermined) expected.prompts.push_back(type);
    if (kind.result == Kind::refusedInPrompt) expected.reasons.push_back(reason);
    if (kind.result == Kind::refusedInPrompt || kind.result == Kind::blocked) {
      expected.alert = expected.ended = true;
    }
    return kind.result == Kind::go;
  };
  // && skips the microphone when the camera does not go, so the camera is checked first. Example:
  // a denied camera with an undetermined microphone gives no prompts, no reasons, alert and ended,
  // and no push. A camera granted in a prompt with a microphone refused in one gives prompts video
  // then audio, the reason "Audio permissions denied", alert and ended.
  if (apply(camera, MediaType::video, "Video permissions denied") &&
      apply(microphone, MediaType::audio, "Audio permissions denied")) {
    // Pushed only when both devices go.
    expected.pushed = true;
  }
  return expected;
}

// The refusals the host heard of, checking the attributes of each against "stream-1".
std::vector<std::string> reportedRefusals(StatusHost& host) {
  std::vector<std::string> reasons;
  // Iterates a copy taken under the host's lock.
  for (const auto& attributes : host.seen()) {
    // The video screen reports its own connection as well.
    if (!attributes.at("Reason").ends_with("permissions denied")) continue;
    // Each refusal carries exactly three attributes: the reason, the encounter id and the stream
    // id.
    EXPECT_EQ(attributes.size(), 3U);
    EXPECT_EQ(attributes.at("Encounter ID"), "enc-stream-1");
    EXPECT_EQ(attributes.at("Stream ID"), "stream-1");
    reasons.push_back(attributes.at("Reason"));
  }
  return reasons;
}

// What the screen shows: the permission alert, or the video screen of "stream-1" on top.
void readScreen(const EncounterViewController& screen, const ui::NavigationController& navigation,
                Outcome& seen) {
  // Only an alert titled Permission Denied counts; an invitation alert or no alert leaves this
  // false.
  const auto alert =
      std::dynamic_pointer_cast<ui::AlertController>(screen.presentedViewController());
  seen.alert = alert && alert->title() == "Permission Denied";
  const auto video =
      std::dynamic_pointer_cast<video::VideoSessionViewController>(navigation.topViewController());
  // Pushed means the top of the navigation stack is a video screen, and that screen must belong to
  // stream-1 and its encounter.
  seen.pushed = static_cast<bool>(video);
  if (video) {
    EXPECT_EQ(video->streamId(), "stream-1");
    EXPECT_EQ(video->encounterId(), "enc-stream-1");
  }
}

TEST_F(VideoInvitationTest, TheGateAsksInOrderReportsRefusalsAndPushesOrExplains) {
  for (const auto& camera : kinds()) {
    for (const auto& microphone : kinds()) {
      SCOPED_TRACE(std::string("camera ") + camera.name + ", microphone " + microphone.name);
      // A fresh fixture store for each pair; the reports the host kept from the previous pair are
      // cleared too.
      restart(nullptr);
      host_->clear();
      const auto capture = std::make_shared<ScriptedCapture>(camera.device, microphone.device);
      // The host is installed before the screen is made and before the session arrives.
      ui::CaptureDevice::setHost(capture);
      const auto screen = EncounterViewController::make();
      const auto navigation = ui::NavigationController::make(screen);
      screen->eventStream()->setRequests({});
      window_ = drive::makeKeyWindow(navigation);
      drive::settle();
      sessionArrives();

      Outcome seen;
      seen.prompts = capture->prompts();
      seen.reasons = reportedRefusals(*host_);
      readScreen(*screen, *navigation, seen);
      // The gate ends the session on a refusal or a block, so no active session counts as ended.
      seen.ended = !sessionActive();
      EXPECT_EQ(seen, expectedOutcome(camera, microphone));
      if (seen.alert) {
        // The alert is cancelled so the next pair starts with nothing presented.
        ASSERT_TRUE(drive::tapAlertAction("Cancel"));
      }
      drive::settle();
    }
  }
}

TEST_F(VideoInvitationTest, TheAlertAndThePushWaitForTheNextMainQueueTurn) {
  struct Case {
    const char* what;
    Device camera;
    Device microphone;
    bool pushed;
  };
  const std::vector<Case> cases{
      {"both authorised", {Status::authorized}, {Status::authorized}, true},
      {"the camera denied", {Status::denied}, {Status::authorized}, false},
      {"the microphone restricted", {Status::authorized}, {Status::restricted}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    restart(nullptr);
    ui::CaptureDevice::setHost(std::make_shared<ScriptedCapture>(c.camera, c.microphone));
    const auto screen = EncounterViewController::make();
    const auto navigation = ui::NavigationController::make(screen);
    screen->eventStream()->setRequests({});
    window_ = drive::makeKeyWindow(navigation);
    drive::settle();
    // A state with a new session, delivered to the screen inside one turn of the main queue.
    auto state = std::make_shared<core::App::State>(*store_->state());
    auto session = std::make_shared<model::VideoSession>();
    session->streamId = "stream-1";
    state->activeVideoSession = core::Version<std::shared_ptr<const model::VideoSession>>(session);
    const std::shared_ptr<const core::App::State> next = state;
    Outcome inTurn;
    // Delivery and the first read happen in one task; the alert and the push are expected only in
    // a later turn, so inTurn must stay empty.
    platform::Runtime::shared()->mainQueue()->async([&] {
      screen->stateDidChange(store_->state(), next);
      readScreen(*screen, *navigation, inTurn);
    });
    // Runs the queued turns, including the screen's deferred alert or push.
    drive::settle();
    EXPECT_FALSE(inTurn.alert || inTurn.pushed) << "shown within the delivering turn";
    Outcome after;
    readScreen(*screen, *navigation, after);
    EXPECT_EQ(after.pushed, c.pushed);
    // Exactly one of the two shows: both devices authorised pushes, while a denied camera or a
    // restricted microphone shows the alert.
    EXPECT_EQ(after.alert, !c.pushed);
    if (after.alert) {
      ASSERT_TRUE(drive::tapAlertAction("Cancel"));
    }
    drive::settle();
  }
}

TEST_F(VideoInvitationTest, AfterARefusalANewNoticeForTheSameStreamShowsTheInvitationAgain) {
  // The camera is undetermined and refused in the prompt while the microphone is authorised, so
  // the session's arrival ends in a refusal and the permission alert.
  ui::CaptureDevice::setHost(std::make_shared<ScriptedCapture>(Device{Status::notDetermined, false},
                                                               Device{Status::authorized}));
  show();
  sessionArrives();
  // Cancelling the alert clears the screen; the notice that follows for the same stream must bring
  // the invitation alert back.
  ASSERT_TRUE(drive::tapAlertAction("Cancel"));
  drive::settle();
  invite("stream-1", "Dr Who");
  const auto alert = drive::presentedAlert();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->title(), "Incoming Video Call");
}

TEST_F(VideoInvitationTest, SettingsOpensTheApplicationsPageAndCancelOnlyCloses) {
  show();
  // Presented directly, without a session or a capture host.
  screen_->presentPermissionDeniedAlert();
  drive::settle();
  auto alert = drive::presentedAlert();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->message(),
            "We don't have permission to access your microphone or camera.\n\n You can grant this "
            "permission in iOS settings.");
  ASSERT_EQ(alert->actions().size(), 2U);
  EXPECT_EQ(alert->actions()[0]->title(), "Cancel");
  EXPECT_EQ(alert->actions()[1]->title(), "Settings");
  ASSERT_TRUE(drive::tapAlertAction(*alert, "Cancel"));
  drive::settle();
  EXPECT_FALSE(drive::presentedAlert());
  // Cancel must close the alert without opening any URL.
  EXPECT_TRUE(ui::Application::shared().openedURLs().empty());

  screen_->presentPermissionDeniedAlert();
  drive::settle();
  ASSERT_TRUE(drive::tapAlertAction("Settings"));
  drive::settle();
  // Settings opens the bare scheme that the fixture registered as openable.
  EXPECT_EQ(ui::Application::shared().openedURLs(), std::vector<std::string>{"app-settings:"});
}

// ---- the gate on a threaded runtime

// The real store and the screens on a threaded runtime whose main queue runs on a thread of its
// own; the capture answers come on threads of their own.
class VideoGateThreadTest : public test_support::ConversationCellsTest {
 protected:
  // The runtime is installed before the store is made on it, and the effect ports point at its
  // main queue, so the screen's deferred work runs on that thread.
  VideoGateThreadTest() {
    runtime_->runMainOnOwnThread();
    previousRuntime_ = platform::Runtime::install(runtime_);
    // Patient 101, given a first name, is signed in with stream-1, made with the same id 101, as
    // the active stream.
    auto patient = *halvoran::test_support::makePatient(101);
    patient.firstName = "Ada";
    auto state = halvoran::test_support::signedIn(
        std::make_shared<const model::Patient>(std::move(patient)));
    state.activeStream = EventStream::State(halvoran::test_support::makeStream("stream-1", 101));
    auto made = halvoran::test_support::makeStoreContainer(
        runtime_, std::move(state), std::make_shared<testing_net::FakeURLSession>(runtime_));
    store_ = std::move(made.store);
    container_ = std::move(made.container);
    uikit::ThemeConfiguration::useContainer(container_.get());
    waiter_.emplace(*store_);
    core::EffectPorts ports;
    ports.mainQueue = runtime_->mainQueue();
    ports.animated = false;
    ports.delegate = [host = host_] { return host; };
    previousPorts_ = uikit::installEffectPorts(ports);
  }
  ~VideoGateThreadTest() override {
    // Screens are released on the main thread first; the runtime is stopped only after the waiter,
    // ports, theme and capture host are reset, and then the previous runtime is put back.
    onMain([this] { closeScreen(); });
    waiter_.reset();
    uikit::installEffectPorts(previousPorts_);
    uikit::ThemeConfiguration::useContainer(nullptr);
    ui::CaptureDevice::setHost(nullptr);
    runtime_->stop();
    platform::Runtime::install(previousRuntime_);
  }

  // Locals are captured by reference because the caller blocks until the task has signalled done;
  // a task that does not finish within 30 seconds fails the test.
  void onMain(const std::function<void()>& work) {
    std::promise<void> done;
    runtime_->mainQueue()->async([&] {
      work();
      done.set_value();
    });
    ASSERT_EQ(done.get_future().wait_for(std::chrono::seconds(30)), std::future_status::ready);
  }
  // Each check runs on the main queue, so UI state is read on its own thread; polling stops at the
  // first true result or after ten seconds.
  bool eventually(const std::function<bool()>& check) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
      bool holds = false;
      onMain([&] { holds = check(); });
      if (holds) return true;
      std::this_thread::yield();
    }
    return false;
  }
  bool sessionActive() const { return store_->state()->activeVideoSession.has_value(); }
  // Waits until the store has no active session, so the next round's createSession starts from
  // none.
  void endSession() {
    store_->dispatch(core::Video::Action::endSession());
    ASSERT_TRUE(waiter_->waitFor([](const core::App::State& s) { return !s.activeVideoSession; }));
  }

  // A conversation screen in a key window, observing the store; main thread.
  void openScreen() {
    screen_ = EncounterViewController::make();
    navigation_ = ui::NavigationController::make(screen_);
    screen_->eventStream()->setRequests({});
    window_ = drive::makeKeyWindow(navigation_);
  }
  // Main thread.
  void closeScreen() {
    // An alert still up is cancelled before the window, navigation and screen are released.
    if (drive::presentedAlert()) drive::tapAlertAction("Cancel");
    window_.reset();
    navigation_.reset();
    screen_.reset();
  }

  const std::shared_ptr<platform::Runtime> runtime_ = platform::Runtime::makeThreaded(2);
  std::shared_ptr<platform::Runtime> previousRuntime_;
  std::shared_ptr<core::AppStore> store_;
  std::unique_ptr<core::DI> container_;
  std::optional<halvoran::test_support::StateWaiter> waiter_;
  core::EffectPorts previousPorts_;
  const std::shared_ptr<StatusHost> host_ = std::make_shared<StatusHost>();
  std::shared_ptr<EncounterViewController> screen_;
  std::shared_ptr<ui::NavigationController> navigation_;
  std::shared_ptr<ui::Window> window_;
};

TEST_F(VideoGateThreadTest, TheGateGivesTheSameAnswersWithTheMainQueueOnItsOwnThread) {
  // Counts rounds so that each marker notice gets its own stream id.
  int round = 0;
  for (const auto& camera : kinds()) {
    for (const auto& microphone : kinds()) {
      SCOPED_TRACE(std::string("camera ") + camera.name + ", microphone " + microphone.name);
      host_->clear();
      const auto capture = std::make_shared<ScriptedCapture>(camera.device, microphone.device);
      ui::CaptureDevice::setHost(capture);
      // The screen is built on the main thread and observes the store before the session is
      // dispatched.
      onMain([this] { openScreen(); });
      auto session = std::make_shared<model::VideoSession>();
      session->streamId = "stream-1";
      // Dispatched from the test thread; the screen receives it through the store's delivery on
      // the main queue.
      store_->dispatch(core::Video::Action::createSession(std::move(session)));
      const auto expected = expectedOutcome(camera, microphone);

      // Waits for the expected number of prompts, for example two when the camera is granted in a
      // prompt and the microphone is refused in one.
      ASSERT_TRUE(eventually([&] { return capture->prompts().size() == expected.prompts.size(); }));
      Outcome seen;
      // The test waits for a screen change only when one is expected; for a stops pair nothing
      // appears.
      if (expected.pushed || expected.alert) {
        ASSERT_TRUE(eventually([&] {
          readScreen(*screen_, *navigation_, seen);
          return seen.pushed || seen.alert;
        }));
        if (expected.ended) {
          ASSERT_TRUE(
              waiter_->waitFor([](const core::App::State& s) { return !s.activeVideoSession; }));
        }
      }
      // The store reduces and publishes in order: once a later state is out, the screen's
      // delivery of the session has run on the main queue before the next turn queued there.
      const auto marker = "elsewhere-" + std::to_string(++round);
      // The stream id differs each round, so the wait below cannot match an earlier round's
      // notice.
      store_->dispatch(core::Video::Action::videoNowInitiated({marker, "Dr Who", "Ada"}));
      ASSERT_TRUE(waiter_->waitFor([&marker](const core::App::State& s) {
        const auto& invitation = s.models->videoNowSession.value();
        return invitation && invitation->streamId == marker;
      }));
      onMain([&] {
        seen.ended = !sessionActive();
        // A stops pair is read only now, after the marker shows that the session was delivered, so
        // a late push or alert would still be caught.
        if (!expected.pushed && !expected.alert) readScreen(*screen_, *navigation_, seen);
      });
      // Prompts and reports are read from the test thread, each under its own lock.
      seen.prompts = capture->prompts();
      seen.reasons = reportedRefusals(*host_);
      EXPECT_EQ(seen, expected);
      // Work still queued may hold the screen a moment; it must go before the next session.
      const std::weak_ptr<EncounterViewController> closed = screen_;
      onMain([this] { closeScreen(); });
      // The weak pointer expires only once queued work has let go of the screen.
      ASSERT_TRUE(eventually([&closed] { return closed.expired(); }));
      // The session is ended in every round, including the pushed and stops pairs where the gate
      // kept it.
      endSession();
    }
  }
}

}  // namespace video_invitation_test
}  // namespace halvoran::conversation
