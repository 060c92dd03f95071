#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/di/DI.h"
#include "core/state/MainStore.h"
#include "core/state/app/AppAction.h"
#include "core/state/video/VideoAction.h"
#include "net/ApiService.h"
#include "net/NetworkApiGateway.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/view/Window.h"
#include "support/Layers.h"
#include "support/core/CapturedLog.h"
#include "support/core/EffectContainer.h"
#include "support/core/SilentHostDelegate.h"
#include "support/meeting/ScriptedMeetingClient.h"
#include "support/net/FakeURLSession.h"
#include "support/state/StateFixtures.h"
#include "support/ui/ControllerDriver.h"
#include "support/ui/RecordingHud.h"
#include "support/ui/UiDriver.h"
#include "uikit/helpers/InstalledEffectPorts.h"
#include "uikit/theme/ThemeConfiguration.h"
#include "video/ChimeTesting.h"
#include "video/VideoViewsFixture.h"
#include "video/pool/VideoConnectionPool.h"
#include "video/screen/VideoSessionViewController.h"

// The visit screen over the real main store, the container's pool and a REST client over a
// scripted session, with the scripted meeting client, a recording host and HUD in the effect ports,
// in a key window whose navigation stack it is pushed on.
namespace halvoran::video::video_session_fixture {

using SessionPtr = VideoSessionViewController::SessionPtr;

inline model::VideoSession completeSession() {
  model::VideoSession session;
  session.id = 41;
  session.type = model::VideoType::chime;
  session.meetingId = "meeting-1";
  session.attendeeId = "attendee-2";
  session.externalUserId = "user-3";
  session.joinToken = "token-4";
  session.videoURLs = chime_testing::visitURLs();
  session.streamId = "stream-7";
  session.attendees = {chime_testing::visitAttendee(5, "provider-1", "Dr Who")};
  return session;
}

inline SessionPtr shared(model::VideoSession session) {
  return std::make_shared<const model::VideoSession>(std::move(session));
}

inline model::Encounter visitEncounter() {
  model::Encounter encounter;
  encounter.uuid = "encounter-9";
  return encounter;
}

// The host's delegate, writing down every report in order: "status {ATTRIBUTES}" and
// "error DOMAIN/CODE {ATTRIBUTES}", the attributes as "key=value" joined with ", ".
class RecordingHost final : public test_support::SilentHostDelegate {
 public:
  void errorReceived(const NSError& error, const std::optional<Attributes>& attributes) override {
    calls.push_back("error " + error.domain + "/" + std::to_string(error.code) + " " +
                    text(attributes));
  }
  void videoSessionConnectionStatus(const std::optional<Attributes>& attributes) override {
    calls.push_back("status " + text(attributes));
  }
  static std::string text(const std::optional<Attributes>& attributes) {
    if (!attributes) return "none";
    std::string out = "{";
    for (const auto& [key, value] : *attributes) {
      if (out.size() > 1) out += ", ";
      out += key + "=" + value;
    }
    return out + "}";
  }
  std::vector<std::string> calls;
};

class VideoSessionTest : public video_views::VideoViewsTest {
 protected:
  // The safe area of a phone with a notch.
  static constexpr ui::EdgeInsets kSafeArea{44, 0, 34, 0};

  VideoSessionTest() {
    uikit::ThemeConfiguration::useContainer(container.get());
    core::EffectPorts ports;
    ports.mainQueue = env.runtime()->mainQueue();
    ports.delegate = [weak = std::weak_ptr(host)] { return weak.lock(); };
    previousPorts_ = uikit::installEffectPorts(ports);
    HalvoranConfig::Values values;
    values.logLevel = HalvoranLogLevel::debug;  // the store keeps the logger at this level
    dispatch(App::Action::configUpdated(std::make_shared<const HalvoranConfig>(values)));
    // The pool ends every visit while nobody is signed in.
    dispatch(App::Action::accessGranted(test_support::makePatient(1)));
    window->setSafeAreaInsets(kSafeArea);
  }
  ~VideoSessionTest() override {
    uikit::installEffectPorts(previousPorts_);
    uikit::ThemeConfiguration::useContainer(nullptr);
  }

  void settle() { ui::test_support::settle(); }
  template <class Action>
  void dispatch(Action action) {
    main.store->dispatch(std::move(action));
    settle();
  }

  std::shared_ptr<VideoSessionViewController> makeScreen(
      const SessionPtr& session = shared(completeSession())) {
    return VideoSessionViewController::make(
        session, ui::Application::shared(), "stream-7", visitEncounter(),
        session ? session->attendees : std::vector<model::VideoAttendee>{});
  }
  // A screen pushed over the home screen, appeared and connected.
  std::shared_ptr<VideoSessionViewController> pushScreen(
      const SessionPtr& session = shared(completeSession())) {
    auto screen = makeScreen(session);
    navigation->pushViewController(screen, false);
    settle();
    return screen;
  }
  const std::shared_ptr<VideoConnectionPool>& pool() const {
    return container->resolve(videoConnectionPoolKey);
  }
  // The requests sent so far as "METHOD path body", the path under the API root.
  std::vector<std::string> sent() const {
    std::vector<std::string> lines;
    for (const auto& request : rest->requests()) {
      const auto& body = request.httpBody;
      lines.push_back(request.httpMethod + " " + request.url + " " +
                      (body ? std::string(body->begin(), body->end()) : std::string()));
    }
    return lines;
  }

  test_support::InstalledScriptedMeetingClient client;
  test_support::CapturedLog log{HalvoranLogLevel::debug};
  ui::test_support::InstalledRecordingHud hud;
  std::shared_ptr<RecordingHost> host = std::make_shared<RecordingHost>();
  core::MainStore main = core::makeMainStore(env.runtime());
  std::shared_ptr<testing_net::FakeURLSession> rest =
      std::make_shared<testing_net::FakeURLSession>(env.runtime());
  std::unique_ptr<core::DI> container = test_support::makeEffectContainer(
      env.runtime(), main.store,
      std::make_shared<net::ApiService>(std::make_shared<net::NetworkApiGateway>(
          rest, env.runtime()->scheduler(), env.runtime()->globalQueue())),
      {videoConnectionPoolRegistration()});
  std::shared_ptr<ui::ViewController> home = std::make_shared<ui::ViewController>();
  std::shared_ptr<ui::NavigationController> navigation = ui::NavigationController::make(home);
  std::shared_ptr<ui::Window> window = ui::test_support::makeKeyWindow(navigation);

 private:
  core::EffectPorts previousPorts_;
};

}  // namespace halvoran::video::video_session_fixture
