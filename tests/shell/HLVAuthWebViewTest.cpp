/*
 * Exercises the signed-in web screen through a real navigation stack, store, request environment
 * and HUD. The fixture's members build in declaration order: runtime, store, DI container, then a
 * key window around a navigation controller rooted at `home_`. The constructor installs the HUD
 * and theme and signs in a patient before any test runs, and the destructor undoes those steps in
 * reverse. Each test pushes the screen with `open()`, drives its fake web view (finish, fail,
 * follow link), and compares the loaded requests, toolbar items and HUD against the same REST
 * header builder and store the app uses.
 */
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <memory>
#include <string>
#include <vector>

#include "core/di/LiveServices.h"
#include "core/state/MainStore.h"
#include "core/state/app/AppAction.h"
#include "core/storage/SecStore.h"
#include "net/HalvoranApiRequest.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/values/Image.h"
#include "shell/web/HLVAuthWebView.h"
#include "support/Layers.h"
#include "support/core/EffectContainer.h"
#include "support/net/PythonPeer.h"
#include "support/net/TokenFixtures.h"
#include "support/state/StateFixtures.h"
#include "support/ui/ControllerDriver.h"
#include "support/ui/UiDriver.h"
#include "uikit/helpers/InstalledHud.h"
#include "uikit/hud/HLVHud.h"
#include "uikit/theme/Styles.h"
#include "uikit/theme/ThemeConfiguration.h"

namespace halvoran::shell {
namespace hlv_auth_web_view_test {

namespace driver = ui::test_support;
namespace bj = boost::json;

// Default address: an https page, so it qualifies for the bearer token, with a query string that
// must survive unchanged into the request URL.
constexpr const char* kPage = "https://care.example.test/sso?plan=7";

std::string header(const ui::UrlRequest& request, const std::string& name) {
  const auto found = request.headers.find(name);
  return found == request.headers.end() ? std::string("<none>") : found->second;
}

// The screen pushed onto a navigation stack in a key window, with the real store, the real
// request environment signed in on the manual runtime's clock, and the library's HUD.
class HLVAuthWebViewTest : public ::testing::Test {
 protected:
  // The shared HUD is reset before installing so an earlier test's fade state cannot leak in, and
  // the previous one is kept for the destructor. Dispatching a current user and pumping leaves the
  // request environment signed in before any screen is opened.
  HLVAuthWebViewTest() {
    uikit::HLVHud::resetShared();
    previousHud_ = uikit::installHud(uikit::HLVHud::port());
    uikit::ThemeConfiguration::useContainer(container_.get());
    store()->dispatch(core::App::Action::updateCurrentUser(test_support::makePatient(1)));
    driver::pump();
  }
  // Restores in reverse order of the constructor: theme container first, then the previous HUD,
  // then a fresh shared HUD for the next test.
  ~HLVAuthWebViewTest() override {
    uikit::ThemeConfiguration::useContainer(nullptr);
    uikit::installHud(previousHud_);
    uikit::HLVHud::resetShared();
  }

  const std::shared_ptr<core::AppStore>& store() const {
    return container_->resolve(core::DI::Name::mainStore);
  }
  // Pushed without animation and pumped so the screen's first load has been issued by the time the
  // caller looks at the web view.
  std::shared_ptr<HLVAuthWebView> open(const std::string& url = kPage) {
    auto screen = HLVAuthWebView::make(url);
    navigation_->pushViewController(screen, false);
    driver::pump();
    return screen;
  }
  // The headers of a REST call made now.
  net::HeaderFields restHeaders() const {
    // Builds headers the way a REST GET for the profile would, right now, on the manual clock.
    // Equality with a web request made earlier holds only while the clock has not moved; the
    // refresh test shows the token changes after it advances.
    const net::HalvoranApiRequest rest(net::HTTPMethod::get, net::Endpoint::profile(), nullptr,
                                       std::nullopt, core::liveRequestEnvironment(*container_));
    return rest.headersForSend();
  }
  // A HUD that is fully opaque but already fading counts as hidden.
  static bool hudShown() {
    return uikit::HLVHud::shared().alpha() == 1 && !uikit::HLVHud::shared().isFadingOut();
  }

  // Member order matters: `store_` needs `env`'s runtime and `container_` needs `store_`, and all
  // of them exist before the constructor body uses the container.
  driver::UiEnvironment env;
  std::shared_ptr<core::AppStore> store_ = core::makeMainStore(env.runtime()).store;
  std::unique_ptr<core::DI> container_ =
      test_support::makeEffectContainer(env.runtime(), store_, nullptr);
  std::shared_ptr<core::Hud> previousHud_;
  std::shared_ptr<ui::ViewController> home_ = std::make_shared<ui::ViewController>();
  std::shared_ptr<ui::NavigationController> navigation_ = ui::NavigationController::make(home_);
  std::shared_ptr<ui::Window> window_ = driver::makeKeyWindow(navigation_);
};

TEST_F(HLVAuthWebViewTest, TheFirstRequestCarriesTheHeadersOfARestCallMadeThen) {
  const auto screen = open();
  const auto rest = restHeaders();
  const auto& history = screen->webView()->history();
  // Exactly one entry proves the screen loads once on appearing, not once per layout pass.
  ASSERT_EQ(history.size(), 1U);
  const auto& request = history[0];
  EXPECT_EQ(request.url, kPage);
  EXPECT_EQ(request.timeoutInterval, 60);
  // Exactly three headers, so nothing beyond the three REST headers checked below is added.
  EXPECT_EQ(request.headers.size(), 3U);
  for (const char* name : {"Authorization", "User-Agent", "X-IOS-BUILD-NUMBER"}) {
    ASSERT_NE(rest.find(name), nullptr) << name;
    EXPECT_EQ(header(request, name), *rest.find(name)) << name;
  }
  EXPECT_EQ(screen->webView()->customUserAgent(), *rest.find("User-Agent"));

  // The bearer token is a request token that an independent JWT library accepts.
  ASSERT_TRUE(testing_net::pythonAvailable()) << testing_net::kPython << " is missing";
  const auto bearer = header(request, "Authorization");
  // "Bearer " is seven characters, which is why `substr(7)` below leaves only the raw token for
  // the script.
  ASSERT_TRUE(bearer.starts_with("Bearer "));
  // The peer script receives the token and the fixture's shared secret as JSON and exits with 0
  // only when the token verifies; its output carries the decoded claims.
  const auto run = testing_net::runPeerScript(
      "verify_request_token.py",
      bj::serialize(
          bj::object{{"token", bearer.substr(7)}, {"secret", testing_net::fixtureSharedSecret()}}));
  ASSERT_EQ(run.exitCode, 0) << "PyJWT refused " << bearer;
  const auto claims = bj::parse(run.output).at("claims").as_object();
  const auto& secStore = container_->resolve(core::DI::Name::secStore);
  EXPECT_EQ(claims.at("token").as_string(), secStore->jwt()->token());
  const auto now = std::chrono::duration_cast<std::chrono::seconds>(
      env.runtime()->dateProvider()->now().time_since_epoch());
  // The token expires 120 seconds after the manual clock's current time, e.g. a clock at 1000 s
  // gives an `exp` of 1120.
  EXPECT_EQ(claims.at("exp").to_number<std::int64_t>(), now.count() + 120);
}

TEST_F(HLVAuthWebViewTest, OnlyAnHttpsAddressReceivesTheBearerToken) {
  struct Case {
    const char* url;
    bool authorized;
  };
  // The scheme check is case-insensitive and allows a port, but "https:no-host" shows that an
  // https scheme without a host is still refused. User-Agent and build number are expected in
  // every case.
  const Case cases[] = {
      {"https://care.example.test/sso", true},
      {"HTTPS://other-host.example.test:8443/page", true},
      {"http://care.example.test/sso", false},
      {"ftp://care.example.test/sso", false},
      {"https:no-host", false},
      {"javascript:alert(1)", false},
      {"not an address", false},
  };
  for (const auto& c : cases) {
    const auto screen = open(c.url);
    const auto& request = *screen->webView()->loadedRequest();
    EXPECT_EQ(request.headers.contains("Authorization"), c.authorized) << c.url;
    EXPECT_EQ(header(request, "User-Agent"), *restHeaders().find("User-Agent")) << c.url;
    EXPECT_EQ(header(request, "X-IOS-BUILD-NUMBER"), *restHeaders().find("X-IOS-BUILD-NUMBER"))
        << c.url;
    // Popping after each case returns to `home_`, so every case pushes onto the same one-deep
    // stack.
    navigation_->popViewController(false);
    driver::pump();
  }
}

TEST_F(HLVAuthWebViewTest, RefreshBuildsANewRequestWithAFreshTokenAndShowsTheHudAgain) {
  const auto screen = open();
  EXPECT_TRUE(hudShown());
  screen->webView()->finishLoading();
  // Advancing 2.5 s outlasts the HUD's two-second delay after a finish and also moves the clock,
  // which is why the token built on refresh differs from the first.
  driver::advance(2.5);
  EXPECT_FALSE(hudShown());
  const auto first = *screen->webView()->loadedRequest();

  ASSERT_NE(screen->refresh(), nullptr);
  EXPECT_TRUE(driver::tap(*screen->refresh()));
  driver::pump();
  const auto second = *screen->webView()->loadedRequest();
  EXPECT_TRUE(hudShown());
  EXPECT_NE(header(second, "Authorization"), header(first, "Authorization")) << "a fresh token";
  // The refreshed request matches a REST call made after the same clock advance, so refresh
  // rebuilds the headers instead of reusing the first request.
  EXPECT_EQ(header(second, "Authorization"), *restHeaders().find("Authorization"));
  EXPECT_EQ(second.timeoutInterval, 60);
}

TEST_F(HLVAuthWebViewTest, BackAndForwardFollowTheHistory) {
  const auto screen = open();
  auto& web = *screen->webView();
  ASSERT_NE(screen->back(), nullptr);
  ASSERT_NE(screen->forward(), nullptr);
  // Both items start disabled after the first load, because there is nothing to go back or forward
  // to.
  web.finishLoading();
  EXPECT_FALSE(screen->back()->isEnabled());
  EXPECT_FALSE(screen->forward()->isEnabled());

  web.followLink("https://elsewhere.example.test/article");
  // Item states are read from the web view's history only when a navigation ends, so a link in
  // flight leaves them unchanged.
  EXPECT_FALSE(screen->back()->isEnabled()) << "not before the navigation finishes";
  web.finishLoading();
  EXPECT_TRUE(screen->back()->isEnabled());
  EXPECT_FALSE(screen->forward()->isEnabled());
  EXPECT_FALSE(web.loadedRequest()->headers.contains("Authorization"))
      << "a navigation the page starts carries no token";

  EXPECT_TRUE(driver::tap(*screen->back()));
  web.finishLoading();
  EXPECT_EQ(web.url(), kPage);
  EXPECT_FALSE(screen->back()->isEnabled());
  EXPECT_TRUE(screen->forward()->isEnabled());
  EXPECT_TRUE(driver::tap(*screen->forward()));
  // A forward navigation that fails still ends on the forward page and refreshes the items.
  web.failLoading("offline");
  EXPECT_EQ(web.url(), "https://elsewhere.example.test/article");
  EXPECT_TRUE(screen->back()->isEnabled()) << "a failed navigation updates the items too";
  EXPECT_FALSE(screen->forward()->isEnabled());
}

TEST_F(HLVAuthWebViewTest, TheHudGoesTwoSecondsAfterAFinishAtOnceOnFailureAndOnLeaving) {
  enum class End { finish, failure, leaving };
  struct Case {
    const char* name;
    End end;
    double shownFor;
  };
  // `shownFor` is how long the HUD must stay up after the end event: 2.0 for a finish, checked at
  // 1.9 s (still shown) and at 2.0 s (gone); 0 means it is gone right after the pump.
  const Case cases[] = {
      {"finished", End::finish, 2.0},
      {"failed", End::failure, 0},
      {"left", End::leaving, 0},
  };
  for (const auto& c : cases) {
    const auto screen = open();
    ASSERT_TRUE(hudShown()) << c.name;
    if (c.end == End::finish) screen->webView()->finishLoading();
    if (c.end == End::failure) screen->webView()->failLoading("offline");
    if (c.end == End::leaving) navigation_->popViewController(false);
    driver::pump();
    if (c.shownFor > 0) {
      driver::advance(c.shownFor - 0.1);
      EXPECT_TRUE(hudShown()) << c.name;
      driver::advance(0.1);
    }
    EXPECT_FALSE(hudShown()) << c.name;
    // After the fade settles the alpha must reach 0, not merely be fading.
    driver::settle();
    EXPECT_EQ(uikit::HLVHud::shared().alpha(), 0) << c.name;
    // The leaving case has already popped; the others pop here so the next case starts from
    // `home_` again.
    if (c.end != End::leaving) navigation_->popViewController(false);
    driver::settle();
  }
}

TEST_F(HLVAuthWebViewTest, TheStyledToolbarShowsAndHidesWithTheScreen) {
  EXPECT_TRUE(navigation_->isToolbarHidden());
  const auto screen = open();
  EXPECT_FALSE(navigation_->isToolbarHidden());
  const auto& toolbar = *navigation_->toolbar();
  EXPECT_EQ(toolbar.items(), screen->toolbarItems());
  // Seven items: flexible spaces at indices 0, 2, 4 and 6 around refresh, back and forward, which
  // spreads the three buttons evenly.
  const std::vector<ui::BarButtonItemPtr> expected{
      toolbar.items()[0], screen->refresh(), toolbar.items()[2], screen->back(),
      toolbar.items()[4], screen->forward(), toolbar.items()[6]};
  EXPECT_EQ(toolbar.items(), expected);
  for (const std::size_t space : {0U, 2U, 4U, 6U}) {
    EXPECT_EQ(toolbar.items()[space]->systemItem(), ui::BarButtonSystemItem::flexibleSpace);
  }
  EXPECT_EQ(screen->refresh()->systemItem(), ui::BarButtonSystemItem::refresh);
  EXPECT_EQ(screen->refresh()->accessibilityLabel(), "Refresh Page");
  EXPECT_EQ(screen->back()->image()->name(), "chevron.left");
  EXPECT_EQ(screen->back()->accessibilityLabel(), "Go Back");
  EXPECT_EQ(screen->forward()->image()->name(), "chevron.right");
  EXPECT_EQ(screen->forward()->accessibilityLabel(), "Go Forward");
  EXPECT_FALSE(toolbar.isTranslucent());
  EXPECT_EQ(toolbar.barTintColor(), uikit::Styles::color(uikit::Styles::Color::primary));
  EXPECT_EQ(toolbar.tintColor(), ui::Color::white());
  EXPECT_EQ(toolbar.overrideUserInterfaceStyle(), ui::UserInterfaceStyle::dark);
  EXPECT_EQ(toolbar.barStyle(), ui::BarStyle::black);
  // Matching scroll-edge and standard appearances keep the bar looking the same when content
  // scrolls under it.
  EXPECT_EQ(toolbar.scrollEdgeAppearance(), toolbar.standardAppearance());
  EXPECT_EQ(screen->view()->backgroundColor(),
            uikit::Styles::color(uikit::Styles::Color::background));
  EXPECT_EQ(screen->webView()->superview(), screen->view());

  navigation_->popViewController(false);
  driver::pump();
  EXPECT_TRUE(navigation_->isToolbarHidden());
}

TEST_F(HLVAuthWebViewTest, TheToolbarTakesTheNavigationBarsColours) {
  // Colours set on the navigation bar before opening win over the default primary bar tint and
  // white tint checked in the styling test.
  navigation_->navigationBar()->setBarTintColor(ui::Color::black());
  navigation_->navigationBar()->setTintColor(ui::Color::black());
  const auto screen = open();
  EXPECT_EQ(navigation_->toolbar()->barTintColor(), ui::Color::black());
  EXPECT_EQ(navigation_->toolbar()->tintColor(), ui::Color::black());
}

TEST_F(HLVAuthWebViewTest, AnItemWhoseSymbolIsMissingIsLeftOutWithTheSpaceAfterIt) {
  ui::ImageCatalog::removeSymbol("chevron.left");
  const auto screen = open();
  EXPECT_EQ(screen->back(), nullptr);
  const auto& items = screen->toolbarItems();
  // With the back item dropped together with its following space, five items remain: space,
  // refresh, space, forward, space.
  ASSERT_EQ(items.size(), 5U);
  EXPECT_EQ(items[1], screen->refresh());
  EXPECT_EQ(items[3], screen->forward());
  screen->webView()->finishLoading();  // no back item to update
  EXPECT_FALSE(screen->forward()->isEnabled());
}

TEST_F(HLVAuthWebViewTest, TheBackArrowObservesTheStoreOnlyWhileTheScreenIsShown) {
  const auto screen = open();
  const auto& backButton = screen->backButton();
  ASSERT_NE(backButton, nullptr);
  EXPECT_EQ(backButton->parent(), screen);
  EXPECT_EQ(screen->navigationItem()->leftBarButtonItem(), backButton->arrowItem());
  // One cancellable while shown: the back arrow's single store subscription.
  EXPECT_EQ(backButton->cancellables().size(), 1U);

  store()->dispatch(core::App::Action::updateNotificationCount({{"1", 2}}));
  driver::pump();
  EXPECT_TRUE(backButton->arrow()->showRedDot());

  const auto cover = std::make_shared<ui::ViewController>();
  navigation_->pushViewController(cover, false);
  driver::pump();
  // Covering the screen cancels the subscription, so the zero count dispatched next cannot clear
  // the dot.
  EXPECT_TRUE(backButton->cancellables().empty());
  store()->dispatch(core::App::Action::updateNotificationCount({{"1", 0}}));
  driver::pump();
  EXPECT_TRUE(backButton->arrow()->showRedDot()) << "not observed while covered";

  navigation_->popViewController(false);
  driver::pump();
  // On reappearing it subscribes again and reads the current state at once, which clears the dot
  // without a new dispatch.
  EXPECT_EQ(backButton->cancellables().size(), 1U);
  EXPECT_FALSE(backButton->arrow()->showRedDot());
}

TEST_F(HLVAuthWebViewTest, TheArrowPopsTheScreen) {
  const auto screen = open();
  EXPECT_TRUE(driver::tap(*screen->backButton()->arrow()->button()));
  // Settled rather than pumped so the pop animation completes before the top controller and
  // toolbar are checked.
  driver::settle();
  EXPECT_EQ(navigation_->topViewController(), home_);
  EXPECT_TRUE(navigation_->isToolbarHidden());
}

}  // namespace hlv_auth_web_view_test
}  // namespace halvoran::shell
