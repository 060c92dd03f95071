/*
 * Runs the profile-update effect through the real store and REST client while holding its request
 * in the network layer. This checks that the shared HUD shows a loading animation for the
 * request's whole life and hides afterwards. The fake session scripts the answer, and the held
 * session keeps each request until answerAll, so the HUD can be inspected between sending and
 * answering. resetShared runs in the constructor, in the destructor and at the start of each case,
 * so no HUD state crosses from one test or case to the next.
 */
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <memory>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

#include "core/effects/EffectPorts.h"
#include "core/effects/ProfileEffects.h"
#include "core/state/MainStore.h"
#include "core/state/app/AppState.h"
#include "net/ApiService.h"
#include "net/NetworkApiGateway.h"
#include "platform/ui/view/Window.h"
#include "support/Layers.h"
#include "support/core/EffectContainer.h"
#include "support/model/Fixtures.h"
#include "support/net/FakeURLSession.h"
#include "support/net/HeldURLSession.h"
#include "support/ui/UiDriver.h"
#include "uikit/hud/HLVHud.h"

namespace halvoran::uikit {
namespace {

// The real store and REST client with the installed HUD as the effects' HUD.
class HudEffectsTest : public ::testing::Test {
 protected:
  HudEffectsTest() {
    HLVHud::resetShared();
    const auto& runtime = env_.runtime();
    fake_ = std::make_shared<testing_net::FakeURLSession>(runtime);
    // The held session wraps the fake one, so requests wait for answerAll before the scripted
    // answer reaches them.
    session_ = std::make_shared<testing_net::HeldURLSession>(fake_);
    store_ = std::make_shared<AppStore>(
        makeMainReducers(runtime->dateProvider()), App::State::initial(*runtime->dateProvider()),
        "halvoran.state.sync", std::vector<MiddlewarePtr>{}, false, runtime);
    auto service = std::make_shared<net::ApiService>(std::make_shared<net::NetworkApiGateway>(
        session_, runtime->scheduler(), runtime->globalQueue()));
    container_ = test_support::makeEffectContainer(runtime, store_, service);
    ports_.mainQueue = runtime->mainQueue();
    // Effects reach the HUD only through this port, which the installed HLVHud supplies.
    ports_.hud = HLVHud::port();
    ports_.animated = false;
  }
  ~HudEffectsTest() override { HLVHud::resetShared(); }

  const ui::test_support::UiEnvironment env_;
  // Gives the HUD a live window for its views. Without one, HudTest shows that the HUD builds a
  // hidden window of its own.
  const std::shared_ptr<ui::Window> window_ = ui::Window::make();
  std::shared_ptr<testing_net::FakeURLSession> fake_;
  std::shared_ptr<testing_net::HeldURLSession> session_;
  std::shared_ptr<AppStore> store_;
  std::unique_ptr<DI> container_;
  core::EffectPorts ports_;
};

TEST_F(HudEffectsTest, HudBracketsTheRequest) {
  struct Case {
    const char* name;
    net::DataResult answer;
    bool successShown;
  };
  const std::vector<Case> cases = {
      {"failure", testing_net::httpAnswer(422), false},
      {"success", testing_net::httpAnswer(200, std::string(fixtures::kPatient)), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HLVHud::resetShared();
    fake_->script(c.answer);
    bool done = false;
    core::ProfileAttributes attrs;
    attrs.fields =
        std::make_shared<const boost::json::object>(boost::json::object{{"first_name", "Ann"}});
    core::updateProfile(*container_, ports_, attrs, true,
                        [&](const std::variant<bool, net::CError>&) { done = true; });
    // On screen while the request is out.
    ui::test_support::pump();
    // Exactly one request is waiting, so the HUD checks below see it while the request is still
    // outstanding.
    ASSERT_EQ(session_->held(), 1U);
    EXPECT_EQ(HLVHud::shared().alpha(), 1);
    EXPECT_TRUE(HLVHud::shared().viewAnimation());
    EXPECT_FALSE(HLVHud::shared().isFadingOut());
    session_->answerAll();
    ui::test_support::pump();
    ASSERT_TRUE(done);
    if (c.successShown) {
      // The success notice replaces the loading animation and hides itself.
      EXPECT_TRUE(HLVHud::shared().viewAnimatedIcon());
      EXPECT_TRUE(HLVHud::shared().hasPendingHide());
      // Waits out the success notice's display time, by the end of which its fade has begun.
      ui::test_support::advance(2.0);
    }
    EXPECT_TRUE(HLVHud::shared().isFadingOut());
    // After the 0.15 s fade, alpha is 0 and the background view has been dropped.
    ui::test_support::advance(0.15);
    EXPECT_EQ(HLVHud::shared().alpha(), 0);
    EXPECT_FALSE(HLVHud::shared().viewBackground());
  }
}

}  // namespace
}  // namespace halvoran::uikit
