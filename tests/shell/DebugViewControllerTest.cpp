/*
 * Tests the debug screen. The tests cover how it opens inside or outside a navigation controller,
 * its ordered views and button titles, the four session labels, long-press copying with HUD
 * messages, the two action buttons, and the decoding of the test API answer. Each test builds a
 * DebugScreenFixture from a SessionLook, which sets the user, stream, push token, session token
 * and socket that the screen reads. It then loads the screen alone in a key window or inside a
 * navigation controller. settle and pump run the manual UI runtime before assertions, and the
 * recording HUD and the general pasteboard show what a press produced.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/state/app/AppAction.h"
#include "core/state/app/AppState.h"
#include "core/storage/HexTokenString.h"
#include "model/json/Decode.h"
#include "platform/foundation/TestSuite.h"
#include "platform/ui/app/Pasteboard.h"
#include "platform/ui/control/Switch.h"
#include "platform/ui/controller/NavigationController.h"
#include "shell/DebugScreenFixture.h"
#include "shell/debug/DebugCertPinningViewController.h"
#include "shell/debug/DebugViewController.h"
#include "shell/debug/GetDebugTestApiResponse.h"
#include "support/core/CapturedLog.h"
#include "support/ui/ControllerDriver.h"
#include "support/ui/GestureDriver.h"
#include "support/ui/UiDriver.h"
#include "uikit/theme/HexColor.h"

namespace halvoran::shell {
namespace debug_view_controller_test {

using namespace ui;
using namespace ui::test_support;
using namespace shell::debug_screen_support;
using halvoran::test_support::CapturedLog;

// Tests compare against core::hexTokenString of these bytes rather than a written-out string.
const std::vector<std::uint8_t> kPushToken{0xde, 0xad, 0xbe, 0xef, 0x01, 0x02, 0x03, 0x04, 0x05};

SessionLook signedInLook() {
  // The fields in order are user 7, open stream "stream-primary", the push token, a session token
  // and a socket.
  return SessionLook{7, "stream-primary", kPushToken, true, true};
}

std::vector<std::string> labelTexts(DebugViewController& screen) {
  std::vector<std::string> out;
  for (const auto& label : {screen.patientIdLabel(), screen.selectedChannelLabel(),
                            screen.pushTokenLabel(), screen.jwtLabel()}) {
    out.push_back(label->text().value_or("<none>"));
  }
  return out;
}

// A debug screen loaded in a window of its own (no navigation controller).
std::shared_ptr<DebugViewController> loadedAlone(std::shared_ptr<Window>& window) {
  auto screen = std::make_shared<DebugViewController>();
  window = makeKeyWindow(screen);
  settle();
  return screen;
}

// Returns the label's first long-press recognizer, or null when it has none.
std::shared_ptr<LongPressGestureRecognizer> longPressOf(const Label& label) {
  for (const auto& recognizer : label.gestureRecognizers()) {
    if (auto press = std::dynamic_pointer_cast<LongPressGestureRecognizer>(recognizer))
      return press;
  }
  return nullptr;
}

// ---- opening

TEST(DebugScreenOpening, RootOfANavigationControllerHasADoneItemThatDismissesIt) {
  DebugScreenFixture fixture;
  auto base = std::make_shared<ViewController>();
  const auto window = makeKeyWindow(base);
  auto screen = std::make_shared<DebugViewController>();
  base->present(NavigationController::make(screen), false);
  settle();
  // As the root of a presented navigation controller, the screen gets a system Done item, and
  // tapping it dismisses the whole presentation from base.
  const auto done = screen->navigationItem()->rightBarButtonItem();
  ASSERT_NE(done, nullptr);
  EXPECT_EQ(done->systemItem(), BarButtonSystemItem::done);
  ASSERT_TRUE(tap(*done));
  settle();
  EXPECT_EQ(base->presentedViewController(), nullptr);
}

TEST(DebugScreenOpening, PushedScreenShowsTheBackButtonAndNoDoneItem) {
  DebugScreenFixture fixture;
  auto first = std::make_shared<ViewController>();
  auto navigation = NavigationController::make(first);
  const auto window = makeKeyWindow(navigation);
  auto screen = std::make_shared<DebugViewController>();
  navigation->pushViewController(screen, false);
  settle();
  ASSERT_TRUE(screen->isViewLoaded());
  // A screen pushed onto another one has no Done item, and the navigation bar supplies a back
  // item.
  EXPECT_EQ(screen->navigationItem()->rightBarButtonItem(), nullptr);
  EXPECT_NE(navigation->navigationBar()->backItem(), nullptr);
}

TEST(DebugScreenOpening, CertPinningIsPushedInsideANavigationController) {
  DebugScreenFixture fixture;
  auto screen = std::make_shared<DebugViewController>();
  auto navigation = NavigationController::make(screen);
  const auto window = makeKeyWindow(navigation);
  settle();
  ASSERT_TRUE(tap(*screen->certPinningButton()));
  settle();
  // Inside a navigation controller the pinning screen is pushed on top, giving two controllers,
  // rather than presented, and it carries no Done item.
  ASSERT_EQ(navigation->viewControllers().size(), 2U);
  const auto pinning =
      std::dynamic_pointer_cast<DebugCertPinningViewController>(navigation->topViewController());
  ASSERT_NE(pinning, nullptr);
  EXPECT_EQ(pinning->navigationItem()->rightBarButtonItem(), nullptr);
  EXPECT_EQ(screen->presentedViewController(), nullptr);
}

TEST(DebugScreenOpening, CertPinningWithoutANavigationControllerIsPresentedInANewOne) {
  DebugScreenFixture fixture;
  std::shared_ptr<Window> window;
  const auto screen = loadedAlone(window);
  ASSERT_TRUE(tap(*screen->certPinningButton()));
  settle();
  const auto navigation =
      std::dynamic_pointer_cast<NavigationController>(screen->presentedViewController());
  ASSERT_NE(navigation, nullptr);
  ASSERT_EQ(navigation->viewControllers().size(), 1U);
  const auto pinning =
      std::dynamic_pointer_cast<DebugCertPinningViewController>(navigation->topViewController());
  ASSERT_NE(pinning, nullptr);
  const auto done = pinning->navigationItem()->rightBarButtonItem();
  ASSERT_NE(done, nullptr);
  EXPECT_EQ(done->systemItem(), BarButtonSystemItem::done);
  ASSERT_TRUE(tap(*done));
  settle();
  EXPECT_EQ(screen->presentedViewController(), nullptr);
}

// The presentation animates by the switch every screen follows, which the test suite turns off.
TEST(DebugScreenOpening, CertPinningPresentationAnimatesUnlessTransitionsAreOff) {
  // The global test-suite flag is saved and restored around the loop, and each round builds its
  // fixture only after setting the flag.
  const bool wasTestSuite = platform::isRunningTestSuite();
  for (const bool testSuite : {true, false}) {
    SCOPED_TRACE(testSuite);
    platform::setRunningTestSuite(testSuite);
    DebugScreenFixture fixture;
    std::shared_ptr<Window> window;
    const auto screen = loadedAlone(window);
    ASSERT_TRUE(tap(*screen->certPinningButton()));
    settle();
    const auto presented = screen->presentedViewController();
    ASSERT_NE(presented, nullptr);
    // Expected to be animated exactly when the suite flag is off.
    EXPECT_EQ(presented->wasPresentedAnimated(), !testSuite);
  }
  platform::setRunningTestSuite(wasTestSuite);
}

TEST(DebugScreenOpening, ViewsAreSetUpInOrderWithTheirTitlesAndColour) {
  DebugScreenFixture fixture;
  std::shared_ptr<Window> window;
  const auto screen = loadedAlone(window);
  const std::vector<ViewPtr> expected{screen->patientIdLabel(),    screen->selectedChannelLabel(),
                                      screen->pushTokenLabel(),    screen->jwtLabel(),
                                      screen->certPinningButton(), screen->webSocketErrorButton(),
                                      screen->btnTestAPIEndpoint()};
  EXPECT_EQ(screen->stackView()->arrangedSubviews(), expected);
  // Compared with the colour parsed from the same hex string rather than with fixed components.
  EXPECT_EQ(screen->quenorBlue(), uikit::colorFromHexString("#232ED1"));
  const std::vector<std::pair<std::shared_ptr<Button>, std::string>> buttons{
      {screen->certPinningButton(), "Cert Pinning >"},
      {screen->webSocketErrorButton(), "Simulate WebSocket Error"},
      {screen->btnTestAPIEndpoint(), "Test Get API Endpoint"}};
  for (const auto& [button, title] : buttons) {
    EXPECT_EQ(button->title(controlStateNormal), title);
    EXPECT_EQ(button->titleColor(controlStateNormal), screen->quenorBlue()) << title;
  }
  for (const auto& label : {screen->patientIdLabel(), screen->selectedChannelLabel(),
                            screen->pushTokenLabel(), screen->jwtLabel()}) {
    EXPECT_EQ(label->numberOfLines(), 0);
    // User interaction must be on for the attached long press to reach the label.
    EXPECT_TRUE(label->isUserInteractionEnabled());
    EXPECT_NE(longPressOf(*label), nullptr);
  }
}

// ---- labels

TEST(DebugScreenLabels, ShowTheSessionAsItWasWhenTheViewLoaded) {
  struct Case {
    const char* name;
    SessionLook look;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases{
      {"signed out",
       {std::nullopt, std::nullopt, std::nullopt, false, true},
       {"Patient ID: 0", "Selected Channel ID: ", "Push Token: Not set.",
        "Session Token: Not set."}},
      {"signed in",
       signedInLook(),
       {"Patient ID: 7", "Selected Channel ID: stream-primary",
        "Push Token: " + core::hexTokenString(kPushToken),
        "Session Token: " + DebugScreenFixture::tokenText()}},
      {"a stream with an empty id",
       {7, "", std::nullopt, false, true},
       {"Patient ID: 7", "Selected Channel ID: ", "Push Token: Not set.",
        "Session Token: Not set."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DebugScreenFixture fixture(c.look);
    CapturedLog log(HalvoranLogLevel::verbose);
    std::shared_ptr<Window> window;
    const auto screen = loadedAlone(window);
    EXPECT_EQ(labelTexts(*screen), c.expected);
    // Verbose logging is captured while the screen loads, and no logged line may contain the raw
    // session token.
    for (const auto& line : log.messages()) {
      EXPECT_EQ(line.find(DebugScreenFixture::tokenText()), std::string::npos) << line;
    }
    // The screen does not follow the state.
    fixture.store()->dispatch(App::Action::updateCurrentUser(nullptr));
    // settle runs any updates from the dispatch before the second comparison.
    settle();
    EXPECT_EQ(labelTexts(*screen), c.expected);
  }
}

TEST(DebugScreenLabels, ValueChangedRewritesTheFourLabelsFromTheStateOfNow) {
  DebugScreenFixture fixture(signedInLook());
  std::shared_ptr<Window> window;
  const auto screen = loadedAlone(window);
  for (const auto& label : {screen->patientIdLabel(), screen->selectedChannelLabel(),
                            screen->pushTokenLabel(), screen->jwtLabel()}) {
    label->setText("stale");
  }
  // The user is cleared and the secure store's token removed before valueChanged, so the rewritten
  // labels reflect the current state. The expected result is patient 0 and no session token, while
  // the stream and the push token, which this action leaves alone, stay.
  fixture.store()->dispatch(App::Action::updateCurrentUser(nullptr));
  fixture.secStore()->setJwt(nullptr);
  settle();
  Switch anySender;
  // A sender that is none of the screen's controls still triggers the rewrite, and nothing is
  // copied or shown.
  screen->valueChanged(anySender);
  EXPECT_EQ(labelTexts(*screen),
            (std::vector<std::string>{"Patient ID: 0", "Selected Channel ID: stream-primary",
                                      "Push Token: " + core::hexTokenString(kPushToken),
                                      "Session Token: Not set."}));
  EXPECT_EQ(screen->certPinningButton()->title(controlStateNormal), "Cert Pinning >");
  EXPECT_TRUE(fixture.hud->calls.empty());
  EXPECT_EQ(Pasteboard::general().string(), std::nullopt);
}

// ---- long presses

enum class Pressed { patientId, channel, pushToken, jwt };

std::shared_ptr<Label> labelOf(DebugViewController& screen, Pressed which) {
  switch (which) {
    case Pressed::patientId:
      return screen.patientIdLabel();
    case Pressed::channel:
      return screen.selectedChannelLabel();
    case Pressed::pushToken:
      return screen.pushTokenLabel();
    case Pressed::jwt:
      return screen.jwtLabel();
  }
  return nullptr;
}

TEST(DebugScreenLongPress, CopiesWhatTheLabelStandsForAtEveryCallbackOfOnePress) {
  struct Case {
    const char* name;
    Pressed label;
    SessionLook look;
    std::optional<std::string> copied;  // none: the pasteboard is left alone
    std::vector<std::string> messages;  // one per callback of the press
  };
  const SessionLook signedOut{std::nullopt, std::nullopt, std::nullopt, false, true};
  // These are the expected HUD calls as the recording HUD writes them down.
  const std::string id = "icon.copy:Patient ID Copied to Clipboard!";
  const std::string channel = "icon.copy:Channel ID Copied to Clipboard!";
  const std::string jwt = "icon.copy:Session Token Copied to Clipboard!";
  const std::vector<Case> cases{
      {"patient id", Pressed::patientId, signedInLook(), "7", {id, id, id}},
      {"patient id, signed out", Pressed::patientId, signedOut, std::nullopt, {}},
      {"channel", Pressed::channel, signedInLook(), "stream-primary", {channel, channel, channel}},
      {"channel, none open", Pressed::channel, signedOut, std::nullopt, {}},
      {"channel, empty id", Pressed::channel, {7, "", kPushToken, true, true}, std::nullopt, {}},
      {"push token", Pressed::pushToken, signedInLook(), std::nullopt, {}},
      {"push token, none", Pressed::pushToken, signedOut, std::nullopt, {}},
      {"session token",
       Pressed::jwt,
       signedInLook(),
       DebugScreenFixture::tokenText(),
       {jwt, jwt, jwt}},
      {"session token, none", Pressed::jwt, signedOut, std::nullopt, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DebugScreenFixture fixture(c.look);
    std::shared_ptr<Window> window;
    const auto screen = loadedAlone(window);
    const auto before = labelTexts(*screen);
    const auto press = longPressOf(*labelOf(*screen, c.label));
    ASSERT_NE(press, nullptr);
    // Copying cases expect three identical messages for one fired press, one per callback that
    // fireLongPress delivers, with the value left on the pasteboard.
    ASSERT_TRUE(fireLongPress(*press));
    // The messages come from the main queue.
    EXPECT_TRUE(fixture.hud->calls.empty());
    // Only after pump runs the queued work do the pasteboard and the HUD show the result.
    pump();
    EXPECT_EQ(Pasteboard::general().string(), c.copied);
    EXPECT_EQ(fixture.hud->calls, c.messages);
    // A press never changes any label's text in these cases.
    EXPECT_EQ(labelTexts(*screen), before);
  }
}

TEST(DebugScreenLongPress, PushTokenPressRewritesOnlyItsLabel) {
  DebugScreenFixture fixture(signedInLook());
  std::shared_ptr<Window> window;
  const auto screen = loadedAlone(window);
  screen->pushTokenLabel()->setText("stale");
  screen->patientIdLabel()->setText("stale");
  // A push-token press rereads the token into its own label, overwriting "stale", and leaves the
  // patient label stale.
  ASSERT_TRUE(fireLongPress(*longPressOf(*screen->pushTokenLabel())));
  pump();
  EXPECT_EQ(screen->pushTokenLabel()->text(), "Push Token: " + core::hexTokenString(kPushToken));
  EXPECT_EQ(screen->patientIdLabel()->text(), "stale");
  EXPECT_EQ(Pasteboard::general().string(), std::nullopt);
  EXPECT_TRUE(fixture.hud->calls.empty());
}

TEST(DebugScreenLongPress, AnotherViewDoesNothing) {
  DebugScreenFixture fixture(signedInLook());
  std::shared_ptr<Window> window;
  const auto screen = loadedAlone(window);
  // A view with nothing to copy, and also null, leads to no copy and no message.
  screen->handleLongPress(screen->certPinningButton());
  screen->handleLongPress(nullptr);
  pump();
  EXPECT_EQ(Pasteboard::general().string(), std::nullopt);
  EXPECT_TRUE(fixture.hud->calls.empty());
}

// ---- actions

TEST(DebugScreenActions, TestGetApiEndpointDispatchesACountOf99UnderTheUser) {
  struct Case {
    const char* name;
    std::optional<std::int64_t> user;
    std::string key;
  };
  for (const auto& c :
       std::vector<Case>{{"signed out", std::nullopt, "1006928"}, {"signed in as 7", 7, "7"}}) {
    SCOPED_TRACE(c.name);
    DebugScreenFixture fixture({c.user, std::nullopt, std::nullopt, true, true});
    CapturedLog log(HalvoranLogLevel::debug);
    std::shared_ptr<Window> window;
    const auto screen = loadedAlone(window);
    ASSERT_TRUE(tap(*screen->btnTestAPIEndpoint()));
    settle();
    // The store's counts hold exactly one entry: 99 under the case's key.
    EXPECT_EQ(*fixture.store()->state()->notificationCounts, (UnreadCounts{{c.key, 99}}));
    const auto lines = log.records();
    // Captured at debug level from before the screen loaded, exactly one record is expected, and
    // it names testGetAPIEndpointNow().
    ASSERT_EQ(lines.size(), 1U);
    EXPECT_NE(lines.front().message.find("testGetAPIEndpointNow()"), std::string::npos);
  }
}

TEST(DebugScreenActions, SimulateWebSocketErrorClosesTheSocketWith1006) {
  DebugScreenFixture fixture;
  std::shared_ptr<Window> window;
  const auto screen = loadedAlone(window);
  // There is no settle here, because the close code is expected to be recorded during the tap
  // itself.
  ASSERT_TRUE(tap(*screen->webSocketErrorButton()));
  EXPECT_EQ(fixture.connection()->closeCodes, std::vector<int>{1006});
}

TEST(DebugScreenActions, SimulateWebSocketErrorWithoutASocketMonitorDoesNothing) {
  DebugScreenFixture fixture({std::nullopt, std::nullopt, std::nullopt, false, false});
  std::shared_ptr<Window> window;
  const auto screen = loadedAlone(window);
  // The tap still reports success even though there is no socket to close.
  EXPECT_TRUE(tap(*screen->webSocketErrorButton()));
  EXPECT_EQ(fixture.connection(), nullptr);
}

TEST(DebugScreenActions, TestAnswerIgnoresItsBody) {
  // An empty object, an object with unrelated fields and an array all decode to the same answer:
  // no current user and type "test".
  for (const std::string body : {"{}", R"({"type":"patient","id":5})", "[1,2]"}) {
    const auto decoded = model::json::decode<GetDebugTestApiResponse>(body);
    ASSERT_TRUE(decoded) << body;
    EXPECT_EQ(decoded->currentUser, nullptr);
    EXPECT_EQ(decoded->type, "test");
  }
}

}  // namespace debug_view_controller_test
}  // namespace halvoran::shell
