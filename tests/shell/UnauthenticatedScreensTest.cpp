/*
 * Tests the screens shown while nobody is signed in: which host delegate question the message
 * screen asks and whether the host's view replaces its panel, the constraints that place the panel
 * and a host view across window widths and safe-area insets, the screens' backgrounds under dark
 * traits, upper-casing of the logged-out title, and when the loading screen shows and dismisses
 * the HUD. The fixture installs the resource bundle, the bundle images, a theme container over a
 * real store and effect ports that reach the test's host, and undoes all of them in its
 * destructor. shownBy, own and placement turn what a screen built into values the tests can
 * compare.
 */
#include <gtest/gtest.h>
#include <halvoran/HalvoranDelegate.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "conversation/cells/MessageView.h"
#include "core/state/MainStore.h"
#include "core/state/app/AppAction.h"
#include "platform/foundation/LocalizedText.h"
#include "platform/foundation/ResourceBundle.h"
#include "platform/ui/values/Traits.h"
#include "platform/ui/view/Window.h"
#include "shell/unauthenticated/HostViews.h"
#include "shell/unauthenticated/LoadingViewController.h"
#include "shell/unauthenticated/MessageViewController.h"
#include "support/Layers.h"
#include "support/core/EffectContainer.h"
#include "support/core/TemporaryDirectory.h"
#include "support/ui/ControllerDriver.h"
#include "support/ui/FakeImageLoader.h"
#include "support/ui/RecordingHud.h"
#include "support/ui/UiDriver.h"
#include "uikit/helpers/InstalledEffectPorts.h"
#include "uikit/theme/Styles.h"
#include "uikit/theme/ThemeConfiguration.h"

namespace halvoran::shell {
namespace unauthenticated_screens_test {

namespace driver = ui::test_support;
using Config = MessageViewController::Config;
using PanelConfig = conversation::MessageView::Config;

// A host that notes each question and answers with the views it was given (null: nothing).
class HostDelegate final : public HalvoranDelegate {
 public:
  // Notes the question as "error:" plus the numeric code, then answers with errorView, which may
  // be null.
  std::shared_ptr<ui::View> viewForError(HalvoranResult code) override {
    asked.push_back("error:" + std::to_string(static_cast<int>(code)));
    return errorView;
  }
  std::shared_ptr<ui::View> viewForLoggedOut() override {
    asked.push_back("loggedOut");
    return loggedOutView;
  }
  void userLoggedIn(std::int64_t, const std::string&) override {}
  void userLoggedOut() override {}
  void errorReceived(const NSError&, const std::optional<Attributes>&) override {}
  void videoSessionConnectionStatus(const std::optional<Attributes>&) override {}
  void requestInAppReview() override {}

  std::shared_ptr<ui::View> errorView;
  std::shared_ptr<ui::View> loggedOutView;
  std::vector<std::string> asked;
};

net::CError failure(std::string title, std::string message) {
  net::CError error;
  error.title = std::move(title);
  error.message = std::move(message);
  return error;
}

// The note a host makes when it is asked about an invalid token, as the store's access-denied
// error leads the screen to do.
const std::string kAskedInvalidToken =
    "error:" + std::to_string(static_cast<int>(HalvoranResult::invalidToken));

// The bundle of the source tree, whose pictures the panel shows.
const std::filesystem::path kSourceBundle =
    std::filesystem::path(HALVORAN_TEST_SUPPORT_DIR) / ".." / ".." / "resources";

std::shared_ptr<ui::View> hostView(ui::CGFloat width, ui::CGFloat height) {
  // The origin is non-zero on purpose; a host view is expected to keep only its frame's size, as
  // width and height constraints.
  return std::make_shared<ui::View>(ui::Rect{{7, 9}, {width, height}});
}

// The screens in a key window on the manual runtime, with a store in the container the screens
// read, effect ports whose delegate is the test's host (held weakly, as the facade holds it), and
// a recording HUD.
class UnauthenticatedScreensTest : public ::testing::Test {
 protected:
  // The bundle path is set before the bundle's images are registered; the store and container used
  // here are members already built from env_.
  UnauthenticatedScreensTest() {
    platform::ResourceBundle::setPath(kSourceBundle);
    uikit::registerBundleImages();
    uikit::ThemeConfiguration::useContainer(container_.get());
    core::EffectPorts ports;
    // The host is captured weakly, so the ports do not keep it alive and lock() returns null once
    // it is gone.
    ports.delegate = [weak = std::weak_ptr<HalvoranDelegate>(host_)] { return weak.lock(); };
    // installEffectPorts hands back the ports it replaced; they are kept so the destructor can
    // reinstate them.
    previousPorts_ = uikit::installEffectPorts(std::move(ports));
  }
  ~UnauthenticatedScreensTest() override {
    // Undoes the constructor in reverse order: ports, then theme container, then bundle path.
    uikit::installEffectPorts(std::move(previousPorts_));
    uikit::ThemeConfiguration::useContainer(nullptr);
    platform::ResourceBundle::setPath(std::nullopt);
  }

  // Shows `screen` as the root of a key window `width` points wide with `side` points of safe
  // area at the left and right, laid out.
  void show(const std::shared_ptr<ui::ViewController>& screen, ui::CGFloat width = 375,
            ui::CGFloat side = 0) {
    driver::setScreen({{0, 0}, {width, 800}}, 2);
    window_ = driver::makeKeyWindow(screen);
    window_->setSafeAreaInsets({0, side, 0, side});
    // Layout is marked as needed, run through the window, and then the main queue is pumped, so
    // work deferred by the screen is done before a test looks.
    screen->view()->setNeedsLayout();
    window_->layoutIfNeeded();
    driver::pump();
  }
  std::shared_ptr<MessageViewController> showMessage(Config config,
                                                     std::optional<net::CError> error = {}) {
    auto screen = std::make_shared<MessageViewController>(std::move(error), config);
    show(screen);
    return screen;
  }

  driver::UiEnvironment env_;
  const driver::ScopedFakeImageLoader loader_;
  driver::InstalledRecordingHud hud_;
  // Members are initialised in declaration order, so env_ must come before store_, and store_
  // before container_, which is built from both.
  std::shared_ptr<core::AppStore> store_ = core::makeMainStore(env_.runtime()).store;
  std::unique_ptr<core::DI> container_ =
      test_support::makeEffectContainer(env_.runtime(), store_, nullptr);
  std::shared_ptr<HostDelegate> host_ = std::make_shared<HostDelegate>();
  core::EffectPorts previousPorts_;
  std::shared_ptr<ui::Window> window_;
};

// What the message screen put on its root view.
struct Shown {
  bool hostView = false;  // the host's view and nothing else
  std::string title;      // the panel's title line
  std::string message;
  std::string picture;
  // What the panel keeps as its title, which can differ from its label: the error panel's label
  // reads "ERROR" while it stores "Sign-in failed".
  std::string storedTitle;
  friend bool operator==(const Shown&, const Shown&) = default;
};

// Lets GoogleTest print a Shown when a comparison fails.
void PrintTo(const Shown& s, std::ostream* out) {
  *out << (s.hostView ? "host view" : "panel") << " \"" << s.title << "\" \"" << s.message << "\" "
       << s.picture << " stored \"" << s.storedTitle << "\"";
}

Shown shownBy(MessageViewController& screen, const std::shared_ptr<ui::View>& host) {
  const auto& subviews = screen.view()->subviews();
  // With the host's view as the only subview, just the flag is reported and every text is empty.
  if (host && subviews.size() == 1 && subviews.front() == host) return {true, "", "", "", ""};
  EXPECT_EQ(subviews.size(), 1u);
  // Otherwise the screen's message panel must be the root view's only subview.
  EXPECT_TRUE(!subviews.empty() && subviews.front() == screen.messageView());
  const auto& panel = *screen.messageView();
  const auto& image = panel.imageView()->image();
  // "<nil>" stands for a label with no text and "none" for no image, so absent values still
  // compare as strings.
  return {false, panel.titleLabel()->text().value_or("<nil>"), panel.messageTextView()->text(),
          image ? image->description() : "none", panel.title()};
}

const Shown kErrorPanel{false, "ERROR", "Token refused", "asset:error", "Sign-in failed"};
const Shown kLoggedOutPanel{false, "LOGGED OUT", "You have been logged out. Please log back in.",
                            "asset:loggedOut", "LOGGED OUT"};
const Shown kHost{true, "", "", "", ""};

// Who is asked and what is shown, by configuration, configuration error, and what the host does.
// Each case has its own store, so that a configuration error of one case stays in it.
TEST_F(UnauthenticatedScreensTest,
       TheHostIsAskedAboutTheConfigurationErrorAndItsViewReplacesThePanel) {
  enum class Host { none, answersNothing, answersView };
  struct Case {
    const char* name;
    Config config;
    bool withError;
    bool sdkError;
    Host host;
    std::vector<std::string> asked;
    Shown shown;
  };
  // Without an error value the panel keeps the error picture and label but has an empty message
  // and stored title.
  const Shown noErrorPanel{false, "ERROR", "", "asset:error", ""};
  // Per the cases, on the error screen the host is asked only when the store holds an
  // access-denied error (the sdk error), whatever error value the screen was given, while on the
  // logged-out screen any host is asked; a host answering null leaves the panel, and no delegate
  // means no question.
  const std::vector<Case> cases = {
      {"error, no sdk error", Config::error, true, false, Host::answersView, {}, kErrorPanel},
      {"error, no delegate", Config::error, true, true, Host::none, {}, kErrorPanel},
      {"error, host silent",
       Config::error,
       true,
       true,
       Host::answersNothing,
       {kAskedInvalidToken},
       kErrorPanel},
      {"error, host view",
       Config::error,
       true,
       true,
       Host::answersView,
       {kAskedInvalidToken},
       kHost},
      {"error without value", Config::error, false, false, Host::none, {}, noErrorPanel},
      {"logged out, host silent",
       Config::loggedOut,
       false,
       false,
       Host::answersNothing,
       {"loggedOut"},
       kLoggedOutPanel},
      {"logged out with sdk error, host silent",
       Config::loggedOut,
       false,
       true,
       Host::answersNothing,
       {"loggedOut"},
       kLoggedOutPanel},
      {"logged out, host view",
       Config::loggedOut,
       false,
       false,
       Host::answersView,
       {"loggedOut"},
       kHost},
      {"logged out, no delegate", Config::loggedOut, false, true, Host::none, {}, kLoggedOutPanel},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto host = std::make_shared<HostDelegate>();
    // Both questions answer with the same view, so shownBy can detect a host view with errorView
    // on either screen.
    if (c.host == Host::answersView) host->errorView = host->loggedOutView = hostView(100, 50);
    core::EffectPorts ports;
    // Host::none leaves the delegate unset, so there is no host to ask at all.
    if (c.host != Host::none) ports.delegate = [host] { return host; };
    const auto saved = uikit::installEffectPorts(std::move(ports));
    const auto store = core::makeMainStore(env_.runtime()).store;
    const auto container = test_support::makeEffectContainer(env_.runtime(), store, nullptr);
    // The theme reads this case's container, so a configuration error dispatched here stays out of
    // the fixture's store.
    uikit::ThemeConfiguration::useContainer(container.get());
    if (c.sdkError) {
      // Puts an access-denied error into this case's store; the pump lets its effects run before
      // the screen is made.
      store->dispatch(core::App::Action::accessDenied(failure("X", "Token refused")));
      driver::pump();
    }
    const auto screen = std::make_shared<MessageViewController>(
        c.withError ? std::optional(failure("Sign-in failed", "Token refused")) : std::nullopt,
        c.config);
    show(screen);
    EXPECT_EQ(shownBy(*screen, host->errorView), c.shown);
    EXPECT_EQ(host->asked, c.asked);
    // Brings back the fixture's ports and container before the next case.
    uikit::installEffectPorts(saved);
    uikit::ThemeConfiguration::useContainer(container_.get());
  }
}

// The active constraints whose first item is `view` itself, on `attribute`.
std::vector<ui::ConstraintPtr> own(const ui::View& view, ui::LayoutAttribute attribute) {
  auto found = driver::constraintsOf(view, attribute);
  // Constraints that merely name the view as their second item, such as those pinning children to
  // it, are dropped.
  std::erase_if(found, [&](const auto& c) { return c->firstItem().get() != &view; });
  return found;
}

// The constraints that place `view`, as "first relation second constant @priority" texts.
std::vector<std::string> placement(const ui::View& view) {
  std::vector<std::string> out;
  for (const auto attribute :
       {ui::LayoutAttribute::left, ui::LayoutAttribute::right, ui::LayoutAttribute::width,
        ui::LayoutAttribute::height, ui::LayoutAttribute::centerX, ui::LayoutAttribute::centerY}) {
    for (const auto& c : driver::constraintsOf(view, attribute)) {
      // Only constraints that place the view itself count, not those that tie others to it.
      if (c->firstItem().get() != &view) continue;
      out.push_back(c->description());
    }
  }
  return out;
}

// The panel's edges sit on the safe area at 999, under a 375-point cap, centred, whatever the
// window's width and side insets.
TEST_F(UnauthenticatedScreensTest, ThePanelSpansTheSafeAreaUpTo375PointsCentred) {
  for (const auto width : {320.0, 375.0, 414.0, 768.0}) {
    for (const auto side : {0.0, 44.0}) {
      SCOPED_TRACE(std::to_string(width) + " side " + std::to_string(side));
      const auto screen = std::make_shared<MessageViewController>(std::nullopt, Config::loggedOut);
      show(screen, width, side);
      const auto& panel = *screen->messageView();
      EXPECT_FALSE(panel.translatesAutoresizingMaskIntoConstraints());
      const auto found = placement(panel);
      // Five constraints: left, right, the width cap and both centres; the panel has no height
      // constraint.
      ASSERT_EQ(found.size(), 5u) << ::testing::PrintToString(found);
      for (const auto& c : own(panel, ui::LayoutAttribute::left)) {
        // At 999 the edge ties give way to the required 375-point cap: in a 768-point window with
        // no insets the edges would ask for 768, so they break, the panel stays 375 wide and
        // centring places it.
        EXPECT_EQ(c->priority(), ui::LayoutPriority{999});
        EXPECT_EQ(c->secondItem(), screen->view()->safeAreaLayoutGuide());
        EXPECT_EQ(c->constant(), 0);
      }
      for (const auto& c : own(panel, ui::LayoutAttribute::right)) {
        EXPECT_EQ(c->priority(), ui::LayoutPriority{999});
        EXPECT_EQ(c->secondItem(), screen->view()->safeAreaLayoutGuide());
      }
      const auto widths = own(panel, ui::LayoutAttribute::width);
      ASSERT_EQ(widths.size(), 1u);
      // The cap is an upper bound only, so a 320-point window gets a panel 320 wide.
      EXPECT_EQ(widths.front()->relation(), ui::LayoutRelation::lessThanOrEqual);
      EXPECT_EQ(widths.front()->constant(), 375);
      EXPECT_EQ(widths.front()->priority(), ui::LayoutPriority::required());
      for (const auto centre : {ui::LayoutAttribute::centerX, ui::LayoutAttribute::centerY}) {
        const auto c = own(panel, centre);
        ASSERT_EQ(c.size(), 1u);
        EXPECT_EQ(c.front()->secondItem(), screen->view());
        EXPECT_EQ(c.front()->secondAttribute(), centre);
        EXPECT_EQ(c.front()->constant(), 0);
      }
    }
  }
}

// A host view keeps the size its frame had when the screen took it, centred: an empty one stays
// invisible and a large one overflows the window.
TEST_F(UnauthenticatedScreensTest, AHostViewKeepsItsFrameSizeCentred) {
  for (const auto width : {320.0, 375.0, 414.0, 768.0}) {
    // Host sizes of zero, larger than any tested window, and one in between.
    for (const auto side : {0.0, 1000.0, 120.0}) {
      SCOPED_TRACE(std::to_string(width) + " host " + std::to_string(side));
      host_->loggedOutView = hostView(side, side);
      const auto screen = std::make_shared<MessageViewController>(std::nullopt, Config::loggedOut);
      show(screen, width, 44);
      const auto& host = *host_->loggedOutView;
      EXPECT_FALSE(host.translatesAutoresizingMaskIntoConstraints());
      // Width, height and both centres, with no edge ties, so the host's size never follows the
      // window.
      EXPECT_EQ(placement(host).size(), 4u);
      for (const auto size : {ui::LayoutAttribute::width, ui::LayoutAttribute::height}) {
        const auto found = own(host, size);
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found.front()->constant(), side);
        EXPECT_EQ(found.front()->relation(), ui::LayoutRelation::equal);
        // No second item: the size is a constant, not tied to another view.
        EXPECT_EQ(found.front()->secondItem(), nullptr);
      }
      for (const auto centre : {ui::LayoutAttribute::centerX, ui::LayoutAttribute::centerY}) {
        const auto c = own(host, centre);
        ASSERT_EQ(c.size(), 1u);
        EXPECT_EQ(c.front()->secondItem(), screen->view());
      }
      // The host's view replaces the panel rather than sitting beside it.
      EXPECT_EQ(screen->view()->subviews().size(), 1u);
    }
  }
}

// The message screen is white under dark traits too; the loading screen takes the theme's
// background and holds nothing.
TEST_F(UnauthenticatedScreensTest, TheMessageScreenIsWhiteInTheDarkAndTheLoadingScreenThemed) {
  const auto dark = ui::TraitCollection{}.withStyle(ui::UserInterfaceStyle::dark);
  const auto message = showMessage(Config::error, failure("Sign-in failed", "Token refused"));
  // The message screen resolves to pure white even under dark traits.
  EXPECT_EQ(message->view()->backgroundColor()->resolve(dark).hexString(), "#FFFFFF");
  const auto loading = std::make_shared<LoadingViewController>();
  show(loading);
  EXPECT_EQ(loading->view()->backgroundColor()->resolve(dark).hexString(),
            uikit::Styles::color(uikit::Styles::Color::background).resolve(dark).hexString());
  EXPECT_TRUE(loading->view()->subviews().empty());
}

// The logged-out title is upper-cased after look-up, with the full case mapping; the message
// keeps its case.
TEST_F(UnauthenticatedScreensTest, TheLoggedOutTitleIsUpperCasedAfterLookUp) {
  const ::halvoran::test_support::TemporaryDirectory bundle;
  const auto folder = bundle.path() / "en.lproj";
  std::filesystem::create_directories(folder);
  // A temporary bundle with an English string table whose logged-out title holds a sharp s and an
  // fi ligature.
  std::ofstream(folder / "Localizable.json")
      << R"({"UnauthenticatedStrings_loggedOutTitle": "Straße ﬁn",)"
      << R"( "UnauthenticatedStrings_loggedOutMessage": "Bitte neu anmelden, Straße"})";
  platform::ResourceBundle::setPath(bundle.path());
  // Clears the cached string tables, so look-ups read the new bundle.
  platform::StringTables::clear();
  const auto screen = showMessage(Config::loggedOut);
  // Cleared again afterwards, so strings cached from the temporary bundle do not reach later
  // tests.
  platform::StringTables::clear();
  // The full case mapping turns "ß" into "SS" and the "ﬁ" ligature into "FI"; a one-to-one mapping
  // would keep them.
  EXPECT_EQ(screen->messageView()->title(), "STRASSE FIN");
  EXPECT_EQ(screen->messageView()->message(), "Bitte neu anmelden, Straße");
  // On the error screen the title and message come straight from the error's fields.
  EXPECT_EQ(MessageViewController::title(Config::error, failure("X", "why")), "X");
  EXPECT_EQ(MessageViewController::message(Config::error, failure("X", "why")), "why");
}

// A loading screen that shows the HUD from inside its callbacks, one controller in the window.
class ProbedLoading final : public LoadingViewController {
 public:
  // Holds the fixture's HUD by reference, so it must not outlive the fixture.
  explicit ProbedLoading(driver::InstalledRecordingHud& hud) : hud_(hud) {}
  void viewWillAppear(bool animated) override {
    LoadingViewController::viewWillAppear(animated);
    // Records how many HUD calls had been made when the callback ran.
    during.push_back(hud_->calls.size());
  }
  void viewDidDisappear(bool animated) override {
    LoadingViewController::viewDidDisappear(animated);
    during.push_back(hud_->calls.size());
  }
  std::vector<std::size_t> during;

 private:
  driver::InstalledRecordingHud& hud_;
};

// The HUD is shown after each appearance and dismissed after each disappearance, once the main
// queue turns, never inside the callbacks.
TEST_F(UnauthenticatedScreensTest, TheLoadingHudFollowsAppearancesAfterTheCallbacks) {
  const auto loading = std::make_shared<ProbedLoading>(hud_);
  loading->loadViewIfNeeded();
  using Calls = std::vector<std::string>;
  loading->viewWillAppear(false);
  // Nothing is shown inside viewWillAppear; the show happens only once the main queue is pumped.
  EXPECT_EQ(hud_->calls, Calls{});
  driver::pump();
  EXPECT_EQ(hud_->calls, Calls{"show"});
  loading->viewDidDisappear(false);
  EXPECT_EQ(hud_->calls, Calls{"show"});
  // Pumped before the next appearance, so the dismiss lands before the second show.
  driver::pump();
  loading->viewWillAppear(false);
  driver::pump();
  loading->viewDidDisappear(false);
  driver::pump();
  EXPECT_EQ(hud_->calls, (Calls{"show", "dismiss", "show", "dismiss"}));
  // The counts trace it: 0 when first appearing, 1 after the show, 2 after the dismiss, 3 after
  // the second show, so each callback sees only calls made by earlier, already pumped callbacks.
  EXPECT_EQ(loading->during, (std::vector<std::size_t>{0, 1, 2, 3}));
}

// Replacing the loading screen with a message screen, as the signed-out screen swaps its child:
// no HUD is left on screen.
TEST_F(UnauthenticatedScreensTest, ALoadingScreenReplacedByAMessageScreenLeavesNoHud) {
  const auto parent = std::make_shared<ui::ViewController>();
  show(parent);
  const auto loading = std::make_shared<LoadingViewController>();
  parent->addChild(loading);
  parent->view()->addSubview(loading->view());
  // The loading screen appears without animation and its HUD is shown after the pump.
  loading->beginAppearanceTransition(true, false);
  loading->endAppearanceTransition();
  driver::pump();
  const auto message = std::make_shared<MessageViewController>(std::nullopt, Config::loggedOut);
  parent->addChild(message);
  parent->view()->addSubview(message->view());
  // The message screen starts appearing and the loading screen starts disappearing together, both
  // animated, and then a quarter second passes.
  message->beginAppearanceTransition(true, true);
  loading->beginAppearanceTransition(false, true);
  driver::advance(0.25);
  // The loading screen leaves the hierarchy before either transition ends, as a child swap does.
  loading->view()->removeFromSuperview();
  loading->removeFromParent();
  loading->endAppearanceTransition();
  message->endAppearanceTransition();
  driver::pump();
  ASSERT_FALSE(hud_->calls.empty());
  // The last HUD call is a dismiss, so no HUD is left showing after the swap.
  EXPECT_EQ(hud_->calls.back(), "dismiss");
}

}  // namespace unauthenticated_screens_test
}  // namespace halvoran::shell
