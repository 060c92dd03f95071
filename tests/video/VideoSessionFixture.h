/*
 * Sets up the visit-screen tests: one fixture wires the real main store into a DI container next
 * to the video connection pool registration. It also installs a scripted meeting client and a
 * debug-level captured log, and hosts a navigation controller over a plain home screen in a key
 * window. The constructor configures logging and signs a patient in through the store before any
 * test builds a screen. Each helper dispatch settles the UI, so tests read results straight after
 * a call. Free helpers build a session record with every joining field filled, wrap it as a const
 * shared pointer and make an encounter.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/di/DI.h"
#include "core/state/MainStore.h"
#include "core/state/app/AppAction.h"
#include "core/state/video/VideoAction.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/view/Window.h"
#include "support/Layers.h"
#include "support/core/CapturedLog.h"
#include "support/meeting/ScriptedMeetingClient.h"
#include "support/state/StateFixtures.h"
#include "support/ui/ControllerDriver.h"
#include "support/ui/UiDriver.h"
#include "uikit/theme/ThemeConfiguration.h"
#include "video/ChimeTesting.h"
#include "video/VideoViewsFixture.h"
#include "video/pool/VideoConnectionPool.h"
#include "video/screen/VideoSessionViewController.h"

// The visit screen over the real main store and the container's pool, with the scripted meeting
// client, in a key window whose navigation stack it is pushed on.
namespace halvoran::video::video_session_fixture {

using SessionPtr = VideoSessionViewController::SessionPtr;

// Every field the screen needs to join is filled; tests drop single fields from this record to
// make incomplete ones, and read id 41 and stream-7 back from the screen.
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

// Takes the record by value and moves it into the const shared form the screen's factory accepts.
inline SessionPtr shared(model::VideoSession session) {
  return std::make_shared<const model::VideoSession>(std::move(session));
}

inline model::Encounter visitEncounter() {
  model::Encounter encounter;
  encounter.uuid = "encounter-9";
  return encounter;
}

class VideoSessionTest : public video_views::VideoViewsTest {
 protected:
  // The safe area of a phone with a notch.
  static constexpr ui::EdgeInsets kSafeArea{44, 0, 34, 0};

  // The store handle and theme container are set before anything dispatches or builds views, so
  // later steps resolve against this fixture's store and container.
  VideoSessionTest() {
    context_.mainStoreHandle->set(main.store);
    uikit::ThemeConfiguration::useContainer(container.get());
    HalvoranConfig::Values values;
    values.logLevel = HalvoranLogLevel::debug;  // the store keeps the logger at this level
    dispatch(App::Action::configUpdated(std::make_shared<const HalvoranConfig>(values)));
    // The pool ends every visit while nobody is signed in.
    dispatch(App::Action::accessGranted(test_support::makePatient(1)));
    // Set before any screen is pushed, so layout tests see these insets on the root view.
    window->setSafeAreaInsets(kSafeArea);
  }
  // The container is a member destroyed with the fixture, so the theme must not keep pointing at
  // it.
  ~VideoSessionTest() override { uikit::ThemeConfiguration::useContainer(nullptr); }

  void settle() { ui::test_support::settle(); }
  template <class Action>
  void dispatch(Action action) {
    // Each dispatch is followed by settle, so work triggered by the action has run before the test
    // checks state.
    main.store->dispatch(std::move(action));
    settle();
  }

  std::shared_ptr<VideoSessionViewController> makeScreen(
      const SessionPtr& session = shared(completeSession())) {
    // Only builds the screen; it is neither loaded nor pushed. A null session gives an empty
    // attendee list, and the stream id matches the complete record.
    return VideoSessionViewController::make(
        session, ui::Application::shared(), "stream-7", visitEncounter(),
        session ? session->attendees : std::vector<model::VideoAttendee>{});
  }
  // A screen pushed over the home screen, appeared and connected.
  std::shared_ptr<VideoSessionViewController> pushScreen(
      const SessionPtr& session = shared(completeSession())) {
    auto screen = makeScreen(session);
    // Pushed without animation, then settled, so the screen has appeared and started connecting
    // before it is returned.
    navigation->pushViewController(screen, false);
    settle();
    return screen;
  }
  const std::shared_ptr<VideoConnectionPool>& pool() const {
    // Resolves the pool from the container, so tests see the same pool the screen would draw from.
    return container->resolve(videoConnectionPoolKey);
  }

  test_support::InstalledScriptedMeetingClient client;
  test_support::CapturedLog log{HalvoranLogLevel::debug};
  // Declared before the container, whose registration captures main.store; members initialise in
  // declaration order.
  core::MainStore main = core::makeMainStore(env.runtime());

 private:
  core::DI::Context context_{env.runtime(), nullptr};

 protected:
  // Registers the main store as a service that returns this fixture's store, plus the pool, built
  // from the context above.
  std::unique_ptr<core::DI> container = std::make_unique<core::DI>(
      std::vector<core::DI::Registration>{
          core::DI::service<core::AppStore>(core::DI::Name::mainStore,
                                            [store = main.store](const auto&) { return store; }),
          videoConnectionPoolRegistration(),
      },
      context_);
  std::shared_ptr<ui::ViewController> home = std::make_shared<ui::ViewController>();
  std::shared_ptr<ui::NavigationController> navigation = ui::NavigationController::make(home);
  // The navigation controller is the key window's root, with home at the bottom of its stack.
  std::shared_ptr<ui::Window> window = ui::test_support::makeKeyWindow(navigation);
};

}  // namespace halvoran::video::video_session_fixture
