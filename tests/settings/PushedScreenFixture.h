/*
 * Gives each test a UI environment, the main store built on that environment's runtime, an effect
 * container over that store, and a key window whose navigation controller starts at a blank home
 * controller. The constructor points theme lookups at the container, signs in patient 1 and pumps.
 * After that, open<Screen>() pushes a freshly made screen onto the stack. The destructor clears
 * the theme container before the members holding it are destroyed.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "core/di/DI.h"
#include "core/state/MainStore.h"
#include "core/state/app/AppAction.h"
#include "platform/ui/controller/NavigationController.h"
#include "support/Layers.h"
#include "support/core/EffectContainer.h"
#include "support/state/StateFixtures.h"
#include "support/ui/ControllerDriver.h"
#include "support/ui/UiDriver.h"
#include "uikit/theme/ThemeConfiguration.h"

namespace halvoran::settings::pushed_screen_fixture {

// A settings screen pushed onto a navigation stack in a key window, with the real main store and a
// signed-in patient.
class PushedScreenTest : public ::testing::Test {
 protected:
  PushedScreenTest() {
    // Theme lookups resolve through this fixture's container until the destructor resets them to
    // null, so no later test reaches a container destroyed with this fixture.
    uikit::ThemeConfiguration::useContainer(container_.get());
    store_->dispatch(core::App::Action::updateCurrentUser(test_support::makePatient(1)));
    ui::test_support::pump();
  }
  ~PushedScreenTest() override { uikit::ThemeConfiguration::useContainer(nullptr); }

  template <typename Screen>
  std::shared_ptr<Screen> open() {
    auto screen = Screen::make();
    // The push is not animated, and the pump lets it take effect before the screen is handed back.
    navigation_->pushViewController(screen, false);
    ui::test_support::pump();
    return screen;
  }

  ui::test_support::UiEnvironment env;
  // Members initialize in declaration order: env must stay above store_, store_ above container_,
  // and home_ above navigation_ above window_.
  std::shared_ptr<core::AppStore> store_ = core::makeMainStore(env.runtime()).store;
  std::unique_ptr<core::DI> container_ =
      test_support::makeEffectContainer(env.runtime(), store_, nullptr);
  std::shared_ptr<ui::ViewController> home_ = std::make_shared<ui::ViewController>();
  std::shared_ptr<ui::NavigationController> navigation_ = ui::NavigationController::make(home_);
  std::shared_ptr<ui::Window> window_ = ui::test_support::makeKeyWindow(navigation_);
};

}  // namespace halvoran::settings::pushed_screen_fixture
