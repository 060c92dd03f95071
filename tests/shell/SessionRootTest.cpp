// The root controller the host receives, as the first screen of the host's navigation controller
// in a key window, over the real store and effects on a scripted session.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "conversation/EncounterViewController.h"
#include "conversation/eventtable/EventStreamViewController.h"
#include "conversation/input/StreamEventInputViewController.h"
#include "core/session/SessionGateway.h"
#include "core/state/MainStore.h"
#include "core/state/app/AppAction.h"
#include "core/state/app/AppState.h"
#include "core/state/conversation/EventStreamAction.h"
#include "core/state/conversation/EventStreamState.h"
#include "core/state/models/Models.h"
#include "core/storage/ArchiverStore.h"
#include "core/storage/SecStore.h"
#include "core/versions/VersionRegistry.h"
#include "halvoran/HalvoranConfig.h"
#include "logging/Logger.h"
#include "model/Customer.h"
#include "model/Encounter.h"
#include "model/Patient.h"
#include "model/StreamEvent.h"
#include "model/VideoSession.h"
#include "platform/foundation/ResourceBundle.h"
#include "platform/foundation/SystemFacts.h"
#include "platform/ui/animation/Animator.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/app/NotificationCenter.h"
#include "platform/ui/app/UiNotifications.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controller/Transitions.h"
#include "platform/ui/values/Utf16.h"
#include "platform/ui/view/Window.h"
#include "settings/SettingsTableViewController.h"
#include "settings/support/DeleteMyAccountViewController.h"
#include "shell/header/UserHeaderViewController.h"
#include "shell/home/PatientStreamPickerViewController.h"
#include "shell/root/MainSplitViewController.h"
#include "shell/root/SessionViewController.h"
#include "shell/status/GlobalStatusViewController.h"
#include "shell/unauthenticated/UnauthenticatedViewController.h"
#include "support/Layers.h"
#include "support/core/CapturedLog.h"
#include "support/core/SilentHostDelegate.h"
#include "support/meeting/ScriptedMeetingClient.h"
#include "support/model/TestDates.h"
#include "support/net/FakeURLSession.h"
#include "support/state/StateFixtures.h"
#include "support/ui/ControllerDriver.h"
#include "support/ui/GestureDriver.h"
#include "support/ui/RecordingHud.h"
#include "support/ui/ScriptedScreenRig.h"
#include "support/ui/TextDriver.h"
#include "support/ui/UiDriver.h"
#include "uikit/HostNavigation.h"
#include "uikit/buttons/FancyButton.h"
#include "uikit/controllers/BackArrowViewController.h"
#include "uikit/controllers/StyledNavigation.h"
#include "uikit/helpers/InstalledEffectPorts.h"
#include "uikit/theme/Styles.h"
#include "video/pool/VideoConnectionPool.h"
#include "video/screen/VideoSessionViewController.h"

namespace halvoran::shell {
namespace session_root_test {

namespace driver = ui::test_support;
namespace fixtures = halvoran::test_support;
using Access = core::App::Access;
using Active = core::App::AppActiveState;
using Strings = std::vector<std::string>;
using State = core::App::State;

State withAccess(Access access, bool signedIn = true) {
  State state = fixtures::signedIn(fixtures::makePatient(101));
  if (!signedIn) state.currentUser = core::Version<State::UserPtr>(nullptr);
  state.access = core::Version(access);
  return state;
}

class SessionRootTest : public ::testing::Test {
 protected:
  SessionRootTest() {
    platform::ResourceBundle::setPath(std::filesystem::path(HALVORAN_TEST_SUPPORT_DIR) / ".." /
                                      ".." / "resources");
    uikit::registerIconFont();
    uikit::registerBundleImages();
    facts_ = platform::systemFacts();
  }
  ~SessionRootTest() override {
    window_.reset();
    navigation_.reset();
    root_.reset();
    platform::setSystemFacts(facts_);
    platform::ResourceBundle::setPath(std::nullopt);
  }

  // The root in the host's navigation controller, shown over a store holding `state`.
  void start(State state, std::vector<std::string> languages = {"en-US"},
             const std::vector<net::DataResult>& answers = {}) {
    auto facts = facts_;
    facts.preferredLanguages = std::move(languages);
    platform::setSystemFacts(facts);
    // A case of a table starts over: the previous root, its window and its store go first. The
    // library's own store, made while no container is installed, sets the log level from its
    // configuration, so the level the test wants is set again.
    window_.reset();
    navigation_.reset();
    root_.reset();
    rig_.reset();
    rig_ = std::make_unique<fixtures::ScriptedScreenRig>(env_.runtime(), std::move(state));
    for (const auto& answer : answers) rig_->session->script(answer);
    logging::Logger::setLevel(logLevel_);
    auto ports = uikit::installedEffectPorts();
    ports.delegate = [delegate = delegate_]() -> std::shared_ptr<HalvoranDelegate> {
      return delegate;
    };
    uikit::installEffectPorts(ports);
    root_ = std::make_shared<SessionViewController>();
    navigation_ = ui::NavigationController::make(root_);
    window_ = driver::makeKeyWindow(navigation_);
    driver::settle();
  }
  void dispatch(core::Action action) {
    rig_->store->dispatch(std::move(action));
    driver::settle();
  }
  // The content child: the last child that is not the strip.
  ui::ViewControllerPtr contentChild() const {
    const auto& children = root_->children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
      if (!std::dynamic_pointer_cast<GlobalStatusViewController>(*it)) return *it;
    }
    return nullptr;
  }
  std::string content() const {
    const auto child = contentChild();
    if (!child) return "none";
    if (std::dynamic_pointer_cast<UnauthenticatedViewController>(child)) return "signed out";
    if (std::dynamic_pointer_cast<PatientStreamPickerViewController>(child)) return "home";
    if (std::dynamic_pointer_cast<MainSplitViewController>(child)) return "split";
    return "other";
  }
  // The strip is a child and its view lies above every other subview.
  void expectStripOnTop() const {
    const auto& strip = root_->statusController();
    EXPECT_EQ(strip->parent(), root_);
    ASSERT_FALSE(root_->view()->subviews().empty());
    EXPECT_EQ(root_->view()->subviews().back(), strip->view());
  }
  // Requests sent so far, as "METHOD path".
  Strings requests() const {
    Strings lines;
    for (const auto& line : rig_->sent()) lines.push_back(line.substr(0, line.find(' ', 5)));
    return lines;
  }

  const driver::UiEnvironment env_;
  const driver::InstalledRecordingHud hud_;
  platform::SystemFacts facts_;
  HalvoranLogLevel logLevel_ = HalvoranLogLevel::none;
  const std::shared_ptr<fixtures::SilentHostDelegate> delegate_ =
      std::make_shared<fixtures::SilentHostDelegate>();
  std::unique_ptr<fixtures::ScriptedScreenRig> rig_;
  std::shared_ptr<SessionViewController> root_;
  std::shared_ptr<ui::NavigationController> navigation_;
  std::shared_ptr<ui::Window> window_;
};

// ---- choosing the content

TEST_F(SessionRootTest, TheFirstStateChoosesTheContentWithAFadeUnderTheStrip) {
  struct Case {
    const char* name;
    Access access;
    Active active;
    std::string shown;
  };
  const std::vector<Case> cases{
      {"signed out", Access::unauthenticated, Active::active, "signed out"},
      {"logged out", Access::loggedOut, Active::active, "signed out"},
      {"signed in", Access::authenticated, Active::active, "home"},
      {"inactive", Access::authenticated, Active::inactive, "none"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto state = withAccess(c.access);
    state.appActiveState = core::Version(c.active);
    ui::Animator::reset();
    start(std::move(state));
    EXPECT_EQ(content(), c.shown);
    expectStripOnTop();
    if (const auto child = contentChild()) {
      EXPECT_EQ(child->view()->alpha(), 1);
      EXPECT_EQ(child->view()->superview(), root_->view());
      bool faded = false;
      for (const auto& record : ui::Animator::records()) {
        faded = faded || record.duration == SessionViewController::kSwitchDuration;
      }
      EXPECT_TRUE(faded);
    }
  }
}

TEST_F(SessionRootTest, AccessChangesSwitchOnlyToOtherContent) {
  start(withAccess(Access::unauthenticated));
  const auto signedOut = contentChild();
  dispatch(core::App::Action::accessGranted(fixtures::makePatient(101)));
  EXPECT_EQ(content(), "home");
  const auto home = contentChild();
  EXPECT_EQ(signedOut->parent(), nullptr) << "the old content leaves after the fade";
  EXPECT_EQ(signedOut->viewIfLoaded()->superview(), nullptr);

  // The same access again keeps the very same content.
  dispatch(core::App::Action::accessGranted(fixtures::makePatient(101)));
  EXPECT_EQ(contentChild(), home);
  EXPECT_EQ(root_->children().size(), 2U);
  expectStripOnTop();
}

TEST_F(SessionRootTest, ALogOutShowsTheSignedOutContentAndPreparesANewHome) {
  start(withAccess(Access::authenticated));
  const auto home = contentChild();
  ASSERT_EQ(home, root_->rootViewController());
  const auto colour = uikit::Styles::color(uikit::Styles::Color::primary);
  dispatch(core::App::Action::logOut());
  EXPECT_EQ(content(), "signed out");
  EXPECT_NE(root_->rootViewController(), home) << "the next sign-in starts from a new home";
  EXPECT_NE(uikit::Styles::color(uikit::Styles::Color::primary), colour) << "cache emptied";

  dispatch(core::App::Action::accessGranted(fixtures::makePatient(101)));
  EXPECT_EQ(contentChild(), root_->rootViewController());
  EXPECT_NE(contentChild(), home);
}

// A sign-out or sign-in met while the application is inactive shows once it is active again;
// the signed-in content of a sign-out does not wait for it.
TEST_F(SessionRootTest, AnAccessChangeWhileInactiveShowsWhenActiveAgain) {
  struct Case {
    const char* name;
    Access from;
    core::App::Action change;
    std::string whileInactive;
    std::string shown;
  };
  const std::vector<Case> cases{
      // The signed-in content goes at once; the signed-out one waits for the application.
      {"sign-out", Access::authenticated, core::App::Action::logOut(), "none", "signed out"},
      {"sign-in", Access::unauthenticated,
       core::App::Action::accessGranted(fixtures::makePatient(101)), "signed out", "home"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    start(withAccess(c.from));
    dispatch(core::App::Action::appChangedActive(Active::inactive));
    dispatch(c.change);
    EXPECT_EQ(content(), c.whileInactive);
    dispatch(core::App::Action::appChangedActive(Active::active));
    EXPECT_EQ(content(), c.shown);
    expectStripOnTop();
  }
}

TEST_F(SessionRootTest, APhoneShowsTheHomeAndAPadTheSplitOfHomeAndConversation) {
  driver::setIdiom(ui::UserInterfaceIdiom::pad);
  start(withAccess(Access::authenticated));
  EXPECT_EQ(content(), "split");
  const auto split = std::dynamic_pointer_cast<MainSplitViewController>(contentChild());
  ASSERT_TRUE(split);
  ASSERT_EQ(split->viewControllers().size(), 2U);
  EXPECT_TRUE(
      std::dynamic_pointer_cast<PatientStreamPickerViewController>(split->viewControllers()[0]));
  EXPECT_TRUE(std::dynamic_pointer_cast<conversation::EncounterViewController>(
      split->viewControllers()[1]));

  driver::setIdiom(ui::UserInterfaceIdiom::phone);
  EXPECT_TRUE(std::dynamic_pointer_cast<PatientStreamPickerViewController>(
      root_->makeRootViewController()));
}

TEST_F(SessionRootTest, ATextSizeChangeReplacesBothContentsAndFadesToTheNewHome) {
  start(withAccess(Access::authenticated));
  const auto home = contentChild();
  const auto signedOut = root_->unauthenticatedVC();
  ui::Animator::reset();
  ui::NotificationCenter::defaultCenter().post(ui::notifications::contentSizeCategoryDidChange);
  driver::settle();
  EXPECT_EQ(content(), "home");
  EXPECT_NE(contentChild(), home);
  EXPECT_EQ(contentChild(), root_->rootViewController());
  EXPECT_NE(root_->unauthenticatedVC(), signedOut);
  EXPECT_EQ(home->parent(), nullptr);
  ASSERT_FALSE(ui::Animator::records().empty());
  EXPECT_EQ(ui::Animator::records().front().duration, SessionViewController::kSwitchDuration);
}

// ---- configuration, status bar, settings

TEST_F(SessionRootTest, TheConfigurationSetsTheStyleTitleAndRightItems) {
  auto config = std::make_shared<HalvoranConfig>();
  config->setTitle("Care");
  config->setOverrideUserInterfaceStyle(ui::UserInterfaceStyle::dark);
  config->setRightBarButtonItems(HalvoranConfig::BarButtonItems{
      std::make_shared<ui::BarButtonItem>("Help", ui::BarButtonItemStyle::plain)});
  auto state = withAccess(Access::authenticated);
  state.config = core::Version<State::ConfigPtr>(config);
  start(std::move(state));
  EXPECT_EQ(root_->navigationItem()->title(), "Care");
  EXPECT_EQ(root_->navigationItem()->rightBarButtonItems().size(), 1U);
  EXPECT_EQ(root_->overrideUserInterfaceStyle(), ui::UserInterfaceStyle::dark);
  EXPECT_EQ(navigation_->overrideUserInterfaceStyle(), ui::UserInterfaceStyle::dark);
  EXPECT_EQ(root_->preferredStatusBarStyle(), ui::StatusBarStyle::lightContent);

  dispatch(core::App::Action::configUpdated(std::make_shared<HalvoranConfig>()));
  EXPECT_EQ(root_->navigationItem()->title(), std::nullopt);
  EXPECT_TRUE(root_->navigationItem()->rightBarButtonItems().empty());
  EXPECT_EQ(root_->overrideUserInterfaceStyle(), ui::UserInterfaceStyle::unspecified);
}

TEST_F(SessionRootTest, SettingsArePushedOnTheHostsNavigation) {
  start(withAccess(Access::authenticated));
  root_->presentSettings();
  driver::settle();
  EXPECT_TRUE(std::dynamic_pointer_cast<settings::SettingsTableViewController>(
      navigation_->topViewController()));
  // Without a navigation controller nothing happens.
  const auto alone = std::make_shared<SessionViewController>();
  alone->presentSettings();
}

// ---- errors

net::CError errorWith(net::HTTPStatus status) {
  net::CError error;
  error.title = "Problem";
  error.message = "It went wrong";
  error.httpStatus = status;
  return error;
}

Strings actionTitles(const ui::AlertController& alert) {
  Strings titles;
  for (const auto& action : alert.actions()) titles.push_back(action->title().value_or(""));
  return titles;
}

TEST_F(SessionRootTest, AnErrorShowsAnAlertWhoseActionsFollowTheStatusAndTheLogOutSwitch) {
  struct Case {
    net::HTTPStatus status;
    bool logOutAllowed;
    Strings actions;
  };
  const std::vector<Case> cases{
      {net::HTTPStatus::unauthorized, false, {"Cancel"}},
      {net::HTTPStatus::unauthorized, true, {"Cancel", "Sign Out"}},
      {net::HTTPStatus::notFound, true, {"OK"}},
      {net::HTTPStatus::unknown, false, {"OK"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.status) * 10 + int{c.logOutAllowed});
    auto config = std::make_shared<HalvoranConfig>();
    config->setEnableUserLogOut(c.logOutAllowed);
    auto state = withAccess(Access::authenticated);
    state.config = core::Version<State::ConfigPtr>(config);
    start(std::move(state));
    dispatch(core::App::Action::error(errorWith(c.status)));
    const auto alert = driver::presentedAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "Problem");
    EXPECT_EQ(alert->message(), "It went wrong");
    EXPECT_EQ(actionTitles(*alert), c.actions);
    ASSERT_TRUE(driver::tapAlertAction(c.actions.front()));
    driver::settle();
    EXPECT_EQ(content(), "home");
  }
}

TEST_F(SessionRootTest, SignOutFromTheAlertLogsOutThenTellsTheHost) {
  auto config = std::make_shared<HalvoranConfig>();
  config->setEnableUserLogOut(true);
  auto state = withAccess(Access::authenticated);
  state.config = core::Version<State::ConfigPtr>(config);
  start(std::move(state));
  dispatch(core::App::Action::error(errorWith(net::HTTPStatus::unauthorized)));
  ASSERT_TRUE(driver::tapAlertAction("Sign Out"));
  driver::settle();
  EXPECT_EQ(rig_->store->state()->access.value(), Access::loggedOut);
  EXPECT_EQ(delegate_->loggedOut, 1);
  EXPECT_EQ(content(), "signed out");
}

// ---- the profile after reachability

TEST_F(SessionRootTest, TheProfileIsAskedForWhenReachableWithATokenAndNoUser) {
  struct Case {
    const char* name;
    std::optional<bool> reachable;
    bool token;
    bool signedIn;
    bool asks;
  };
  const std::vector<Case> cases{
      {"reachable", true, true, false, true},     {"unknown", std::nullopt, true, false, true},
      {"unreachable", false, true, false, false}, {"no token", true, false, false, false},
      {"signed in", true, true, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Every request is refused at once, so none is tried again.
    start(withAccess(c.signedIn ? Access::authenticated : Access::unauthenticated, c.signedIn),
          {"fr-FR"}, std::vector<net::DataResult>(6, testing_net::httpAnswer(404)));
    if (!c.token) {
      rig_->container->resolve(core::DI::Name::secStore)->setJwt(nullptr);
    }
    const auto before = requests().size();
    dispatch(core::App::Action::reachabilityChanged(c.reachable));
    Strings profile;
    const auto all = requests();
    for (auto i = before; i < all.size(); ++i) {
      if (all[i] == "GET profile") profile.push_back(all[i]);
    }
    EXPECT_EQ(profile.size(), c.asks ? 1U : 0U);
  }
}

// ---- the preferred language

std::shared_ptr<const model::Patient> patientPreferring(
    std::optional<model::LanguageType> language) {
  auto patient = std::make_shared<model::Patient>(*fixtures::makePatient(101));
  if (language) {
    auto preferences = std::make_shared<model::PatientPreferences>();
    preferences->preferredLanguageType = *language;
    patient->preferences = preferences;
  }
  return patient;
}

TEST_F(SessionRootTest, TheDeviceLanguageIsReconciledWithTheStoredPreferenceOnce) {
  using L = model::LanguageType;
  constexpr const char* kSkip =
      "Preferred language and device default language are the same. Skipping preferred language "
      "update...";
  struct Case {
    std::optional<L> stored;
    Strings languages;
    std::string sent;  // the preference sent, empty for none
    bool prompt;
    std::string log;
  };
  const std::vector<Case> cases{
      {std::nullopt, {"en-US"}, "en", false, "Updating profile preferred language to English"},
      {std::nullopt, {"es-MX"}, "es", true, "Updating profile preferred language to Spanish"},
      {std::nullopt, {"fr-FR"}, "", false, "Unknown device language set: fr"},
      {std::nullopt, {}, "", false, "Unknown device language set: "},
      {L::english, {"en-GB"}, "", false, kSkip},
      {L::english, {"es"}, "es", true, "Updating profile preferred language to Spanish"},
      {L::english, {"fr"}, "", false, "Unknown device language set: fr"},
      {L::english, {}, "", false, "Unknown device language set: "},
      {L::spanish, {"en"}, "en", false, "Updating profile preferred language to English"},
      {L::spanish, {"es-ES"}, "", false, kSkip},
      {L::spanish, {"fr"}, "", false, "Unknown device language set: fr"},
      {L::spanish, {}, "", false, "Unknown device language set: "},
  };
  fixtures::CapturedLog log(HalvoranLogLevel::info);
  logLevel_ = HalvoranLogLevel::info;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.languages.empty() ? "none" : c.languages.front());
    log.clear();
    // The update is refused: the customer is asked for all the same.
    start(fixtures::signedIn(patientPreferring(c.stored)), c.languages,
          {testing_net::httpAnswer(422, R"({"errors": ["no"]})"), testing_net::httpAnswer(404),
           testing_net::httpAnswer(404), testing_net::httpAnswer(404)});
    const auto code = c.languages.empty() ? "" : c.languages.front().substr(0, 2);
    const auto messages = log.messages();
    auto has = [&](const std::string& text) {
      for (const auto& m : messages) {
        if (m.find(text) != std::string::npos) return true;
      }
      return false;
    };
    EXPECT_TRUE(has("Device preferred language: " + code));
    EXPECT_TRUE(has(c.log)) << c.log;

    Strings updates;
    std::size_t update = 0;
    std::size_t customerAfter = 0;
    const auto sent = rig_->sent();
    for (std::size_t i = 0; i < sent.size(); ++i) {
      if (sent[i].starts_with("PUT profile ")) {
        updates.push_back(sent[i].substr(12));
        update = i;
      } else if (sent[i].starts_with("GET customer") && !updates.empty() && i > update) {
        ++customerAfter;
      }
    }
    if (c.sent.empty()) {
      EXPECT_TRUE(updates.empty());
    } else {
      ASSERT_EQ(updates.size(), 1U);
      EXPECT_EQ(updates[0], R"({"preferences":{"preferred_language":")" + c.sent + R"("}})");
      EXPECT_GE(customerAfter, 1U) << "the customer follows the update, even a failed one";
    }
    const auto alert = driver::presentedAlert();
    if (c.prompt) {
      ASSERT_TRUE(alert);
      EXPECT_EQ(alert->title(), std::nullopt);
      EXPECT_EQ(alert->message(),
                "\u201DWe\u2019ve detected Spanish is your preferred language. Real-time "
                "translations will be enabled for your chat messages and progress notes. Due to "
                "3rd party technology limitations, translation errors may occur.\u201C");
      EXPECT_EQ(actionTitles(*alert), Strings{"OK"});
      driver::tapAlertAction("OK");
      driver::settle();
    } else {
      EXPECT_FALSE(alert);
    }
  }
}

TEST_F(SessionRootTest, NoUserYetLeavesTheLanguageAlone) {
  const fixtures::CapturedLog log(HalvoranLogLevel::info);
  logLevel_ = HalvoranLogLevel::info;
  start(withAccess(Access::unauthenticated, false), {"es"});
  for (const auto& line : rig_->sent()) EXPECT_FALSE(line.starts_with("PUT profile"));
  for (const auto& m : log.messages()) EXPECT_EQ(m.find("Device preferred language"), m.npos);
  // A user arriving later does not start the check again.
  dispatch(core::App::Action::accessGranted(fixtures::makePatient(101)));
  for (const auto& line : rig_->sent()) EXPECT_FALSE(line.starts_with("PUT profile"));
}

// ---- the split layout

class StatusBarChild : public ui::ViewController {
 public:
  ui::StatusBarStyle preferredStatusBarStyle() const override {
    return ui::StatusBarStyle::darkContent;
  }
  bool prefersStatusBarHidden() const override { return true; }
};

TEST_F(SessionRootTest, TheSplitKeepsTheHomeColumnAt350AndTheConversationSetsTheStatusBar) {
  start(withAccess(Access::unauthenticated, false));
  const auto split = std::make_shared<MainSplitViewController>();
  EXPECT_EQ(split->childViewControllerForStatusBarStyle(), nullptr);
  const auto conversation = std::make_shared<StatusBarChild>();
  split->setViewControllers({std::make_shared<ui::ViewController>(), conversation});
  split->loadViewIfNeeded();
  EXPECT_EQ(split->preferredDisplayMode(), ui::SplitViewControllerDisplayMode::oneBesideSecondary);
  EXPECT_EQ(split->minimumPrimaryColumnWidth(), MainSplitViewController::kPrimaryColumnWidth);
  EXPECT_EQ(split->maximumPrimaryColumnWidth(), MainSplitViewController::kPrimaryColumnWidth);
  for (const ui::CGFloat width : {768.0, 1366.0}) {
    split->view()->setFrame({{0, 0}, {width, 1024}});
    split->view()->layoutIfNeeded();
    EXPECT_EQ(split->primaryColumnWidth(), 350);
  }
  EXPECT_EQ(split->childViewControllerForStatusBarStyle(), conversation);
  EXPECT_EQ(split->childViewControllerForStatusBarHidden(), conversation);
  EXPECT_EQ(split->effectiveStatusBarStyle(), ui::StatusBarStyle::darkContent);
  EXPECT_TRUE(split->effectiveStatusBarHidden());
}

TEST_F(SessionRootTest, TheSplitOpensTheFirstCardOfTheShownPersonWhenNoStreamIsOpen) {
  using Cards = core::Models::StreamViewModels;
  struct Case {
    const char* name;
    std::optional<std::string> open;
    Cards cards;
    std::optional<std::string> opened;
  };
  const std::vector<Case> cases{
      {"a stream open", "s9", Cards{{101, {fixtures::makeCard("s1", 101)}}}, "s9"},
      {"no cards", std::nullopt, Cards{}, std::nullopt},
      {"no cards for anyone shown", std::nullopt, Cards{{101, {}}}, std::nullopt},
      {"cards", std::nullopt,
       Cards{{7, {fixtures::makeCard("d1", 7)}},
             {101, {fixtures::makeCard("s1", 101), fixtures::makeCard("s2", 101)}}},
       "s1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A patient with cards holds the streams they name, so the store can open them.
    auto patient = std::make_shared<model::Patient>(*fixtures::makePatient(101));
    for (const auto& [person, list] : c.cards) {
      for (const auto& card : list) {
        if (person == 101) patient->streams.push_back(*fixtures::makeStream(card.id, 101));
      }
    }
    auto state = fixtures::signedIn(patient);
    state.access = core::Version(Access::unauthenticated);
    state.models.edit().streamViewModels = core::Version(c.cards);
    if (c.open) state.activeStream = core::EventStream::State(fixtures::makeStream(*c.open, 101));
    start(std::move(state));
    const auto split = std::make_shared<MainSplitViewController>();
    split->setViewControllers(
        {std::make_shared<ui::ViewController>(), std::make_shared<ui::ViewController>()});
    const auto window = driver::makeKeyWindow(split);
    driver::settle();
    const auto& active = rig_->store->state()->activeStream->stream.value();
    EXPECT_EQ(active ? std::optional(active->id) : std::nullopt, c.opened);
  }
}

// ---- the back arrow under the root

// Signed in with one card, of the patient's stream "s1".
State withOneStream() {
  auto patient = std::make_shared<model::Patient>(*fixtures::makePatient(101));
  patient->streams.push_back(*fixtures::makeStream("s1", 101, fixtures::EncounterLook::none));
  auto state = fixtures::signedIn(patient);
  state.access = core::Version(Access::authenticated);
  state.models.edit().streamViewModels = core::Version(core::Models::StreamViewModels{
      {101, {fixtures::makeCard("s1", 101, fixtures::EncounterLook::none)}}});
  return state;
}

// At each pop, after the store has taken what was dispatched before it: whether the
// conversation was closed by then.
class PopWitness final : public ui::NavigationControllerDelegate {
 public:
  explicit PopWitness(std::shared_ptr<core::AppStore> store) : store_(std::move(store)) {}
  void willShow(ui::NavigationController&, ui::ViewController&, bool) override {
    driver::pump();
    closedAtPop.push_back(!store_->state()->activeStream->stream.value());
  }
  std::vector<bool> closedAtPop;

 private:
  std::shared_ptr<core::AppStore> store_;
};

class SessionRootBackArrowTest : public SessionRootTest {
 protected:
  // On a phone: the root signed in, then stream "s1" opened; the home pushes its conversation on
  // the host's navigation controller, where the library's screens go.
  void pushConversation() {
    start(withOneStream());
    dispatch(core::EventStream::Action::setActiveStream("s1"));
    ASSERT_TRUE(rig_->store->state()->activeStream->stream.value());
    driver::settle();
    ASSERT_EQ(navigation_->viewControllers().size(), 2U) << "one conversation pushed";
    conversation_ = std::dynamic_pointer_cast<conversation::EncounterViewController>(
        navigation_->topViewController());
    ASSERT_TRUE(conversation_);
  }
  ~SessionRootBackArrowTest() override {
    conversation_.reset();
    driver::setIdiom(ui::UserInterfaceIdiom::phone);
  }

  std::shared_ptr<conversation::EncounterViewController> conversation_;
};

TEST_F(SessionRootBackArrowTest, OnAPhoneTheArrowClosesTheConversationThenPopsToTheHome) {
  pushConversation();
  ASSERT_FALSE(HasFatalFailure());
  const auto& back = conversation_->backButton();
  ASSERT_TRUE(conversation_->navigationItem()->leftBarButtonItem());
  EXPECT_EQ(conversation_->navigationItem()->leftBarButtonItem(), back->arrowItem());
  const auto witness = std::make_shared<PopWitness>(rig_->store);
  navigation_->setDelegate(witness);

  EXPECT_TRUE(driver::tap(*back->arrow()->button()));
  driver::settle();
  EXPECT_EQ(witness->closedAtPop, std::vector<bool>{true}) << "closed before the pop";
  EXPECT_EQ(navigation_->topViewController(), root_);
  EXPECT_FALSE(rig_->store->state()->activeStream->stream.value());
  EXPECT_EQ(content(), "home");
  expectStripOnTop();
}

TEST_F(SessionRootBackArrowTest, TheArrowShowsTheRedDotWhileThePatientHasUnreadMessages) {
  pushConversation();
  ASSERT_FALSE(HasFatalFailure());
  const auto& arrow = *conversation_->backButton()->arrow();
  const auto label = [&] { return arrow.button()->accessibilityLabel().value_or(""); };
  EXPECT_FALSE(arrow.showRedDot());
  EXPECT_EQ(label(), "Back");

  struct Case {
    int unread;
    bool dot;
    std::string label;
  };
  for (const auto& c : {Case{3, true, "Back, red dot shown"}, Case{0, false, "Back"}}) {
    SCOPED_TRACE(c.unread);
    dispatch(core::App::Action::updateNotificationCount({{"101", c.unread}}));
    EXPECT_EQ(arrow.showRedDot(), c.dot);
    EXPECT_EQ(arrow.redDot()->isHidden(), !c.dot);
    EXPECT_EQ(label(), c.label);
  }
}

TEST_F(SessionRootBackArrowTest, InsideTheSplitTheConversationOffersNoArrow) {
  driver::setIdiom(ui::UserInterfaceIdiom::pad);
  start(withOneStream());
  const auto split = std::dynamic_pointer_cast<MainSplitViewController>(contentChild());
  ASSERT_TRUE(split);
  const auto shown = std::dynamic_pointer_cast<conversation::EncounterViewController>(
      split->viewControllers().back());
  ASSERT_TRUE(shown);
  ASSERT_TRUE(shown->isViewLoaded());
  ASSERT_TRUE(rig_->store->state()->activeStream->stream.value()) << "the split opened a stream";
  EXPECT_FALSE(shown->backButton()->navigationItem()->leftBarButtonItem());
  EXPECT_FALSE(shown->navigationItem()->leftBarButtonItem());
  EXPECT_FALSE(root_->navigationItem()->leftBarButtonItem()) << "nor on the host's bar";
}

// What a long session could pile up: the store's observers, the observers the version registry
// remembers, the screens in the window's tree, the views on screen and the animations in flight.
struct Held {
  std::size_t storeObservers, versionObservers, screens, views, animations;
  bool operator==(const Held&) const = default;
};

void PrintTo(const Held& h, std::ostream* out) {
  *out << "{store observers " << h.storeObservers << ", version observers " << h.versionObservers
       << ", screens " << h.screens << ", views " << h.views << ", animations " << h.animations
       << "}";
}

std::size_t screensFrom(const ui::ViewController& screen) {
  std::size_t count = 1;
  for (const auto& child : screen.children()) count += screensFrom(*child);
  if (const auto presented = screen.presentedViewController()) count += screensFrom(*presented);
  return count;
}

std::size_t viewsFrom(const ui::View& view) {
  std::size_t count = 1;
  for (const auto& subview : view.subviews()) count += viewsFrom(*subview);
  return count;
}

// A message of the care team in "s1"; later ids come later.
std::shared_ptr<const model::StreamEvent> teamMessage(std::int64_t id) {
  auto event = std::make_shared<model::StreamEvent>();
  event->id = id;
  event->localId = "team-" + std::to_string(id);
  event->streamId = "s1";
  event->position = static_cast<double>(id);
  event->type = model::StreamEventType::message;
  event->author.id = 7;
  event->author.type = model::UserType::provider;
  event->body = "Answer " + std::to_string(id);
  event->createdAt = testing_support::utc(2024, 3, 5, 10) + std::chrono::seconds(30 * id);
  return event;
}

// A pad keeps the conversation open beside the home for the whole session. Through a long one,
// the care team's messages and typing notices, the patient's typing and the socket's pongs, the
// store keeps the observers it had after the first stretch, and the window its screens and views.
TEST_F(SessionRootBackArrowTest, ALongSessionOnAPadHoldsNoMoreThanAfterItsFirstStretch) {
  driver::setIdiom(ui::UserInterfaceIdiom::pad);
  start(withOneStream());
  const auto split = std::dynamic_pointer_cast<MainSplitViewController>(contentChild());
  ASSERT_TRUE(split);
  const std::weak_ptr<ui::ViewController> shown = split->viewControllers().back();
  const auto conversation = std::dynamic_pointer_cast<conversation::EncounterViewController>(
      split->viewControllers().back());
  ASSERT_TRUE(conversation);
  const auto draft = conversation->eventInput()->eventInputView()->textView();
  std::int64_t sent = 0;
  const auto stretch = [&](int messages) {
    for (int i = 0; i < messages; ++i) {
      dispatch(core::EventStream::Action::participantsTyping("s1", {"Dr Who"}, true));
      driver::type(*draft, "ok ");
      dispatch(core::EventStream::Action::eventCreated(teamMessage(++sent)));
      dispatch(core::EventStream::Action::participantsTyping("s1", {"Dr Who"}, false));
      dispatch(core::App::Action::webSocketUpdateLastReceivedTimestamp());
      driver::advance(3);
      if (sent % 20 == 0) driver::replace(*draft, {0, ui::utf16Length(draft->text())}, "");
    }
    driver::settle();
  };
  const auto held = [&] {
    core::VersionRegistry::shared().prune();
    return Held{rig_->store->observerCount(), core::VersionRegistry::shared().observerCount(),
                screensFrom(*window_->rootViewController()), viewsFrom(*window_),
                ui::Animator::pendingCount()};
  };
  stretch(50);
  const auto first = held();
  stretch(1500);
  EXPECT_EQ(held(), first);
  EXPECT_EQ(split->viewControllers().back(), shown.lock()) << "the same conversation all along";
  EXPECT_EQ(rig_->store->state()->activeStream->events->size(), 1550U);
}

// ---- the end of a session

enum class Cause { settingsList, unauthorisedAlert, host, deletion };
// When the application is active, and when the next patient signs in.
enum class Timing {
  active,
  inactiveSignInBeforeActive,  // the next sign-in comes while the application is still inactive
  signInWithinFade,            // the next sign-in comes while the signed-out content fades in
  inactiveResetAfterActive,    // the log-out's reset comes once the application is active again
};
// The device, and what the patient has open over the pad's home column or the host's navigation.
enum class Layout { phone, padNotificationCentre, padFamilyPicker, padSettingsSheet };

// Pops the navigation controller holding the root screen to its first screen, as the facade's
// port does for the effects.
class RootScreenNavigation final : public core::RootNavigation {
 public:
  explicit RootScreenNavigation(std::weak_ptr<ui::ViewController> root) : root_(std::move(root)) {}
  void popToRoot(bool animated) override {
    const auto root = root_.lock();
    if (const auto navigation = root ? root->navigationController() : nullptr) {
      navigation->popToRootViewController(animated);
    }
  }

 private:
  std::weak_ptr<ui::ViewController> root_;
};

class SessionRootSignOutTest : public SessionRootBackArrowTest {
 protected:
  ~SessionRootSignOutTest() override { uikit::setHostNavigationProvider({}); }

  // The root and its window go while the rig still stands, so that whatever they still had in
  // flight arrives before the next case replaces the rig.
  void closeCase() {
    hostScreen_.reset();
    window_.reset();
    navigation_.reset();
    root_.reset();
    driver::advance(kRequestsEnded);
    driver::settle();
  }
  // Long enough for a request that nothing answers to have tried again and given up.
  static constexpr double kRequestsEnded = 10;

  // Signed in as 101 with stream "s1" open and an unsent draft in its input bar: pushed on a
  // phone, in the split on a pad. Log-out, deletion, settings, family and notifications are on.
  std::shared_ptr<conversation::EncounterViewController> openDraft(bool pad) {
    driver::setIdiom(pad ? ui::UserInterfaceIdiom::pad : ui::UserInterfaceIdiom::phone);
    auto config = std::make_shared<HalvoranConfig>();
    config->setEnableUserLogOut(true);
    config->setAccountDeletionEnabled(true);
    config->setEnableSettings(true);
    config->setEnableDependents(true);
    auto state = withOneStream();
    state.config = core::Version<State::ConfigPtr>(config);
    auto customer = std::make_shared<model::Customer>();
    customer->deleteAccountLegalText = "Deleting removes your records.";
    customer->inAppNotificationsEnabled = true;
    customer->isDependentLinkingEnabled = true;
    state.customer = core::Version<State::CustomerPtr>(customer);
    start(std::move(state));
    // The effects leave the screens through the root's navigation, animated, as under the facade.
    auto ports = uikit::installedEffectPorts();
    ports.navigation = std::make_shared<RootScreenNavigation>(root_);
    ports.animated = true;
    uikit::installEffectPorts(ports);
    uikit::setHostNavigationProvider([navigation = navigation_] { return navigation; });
    std::shared_ptr<conversation::EncounterViewController> shown;
    if (pad) {
      if (const auto split = std::dynamic_pointer_cast<MainSplitViewController>(contentChild())) {
        shown = std::dynamic_pointer_cast<conversation::EncounterViewController>(
            split->viewControllers().back());
      }
    } else {
      dispatch(core::EventStream::Action::setActiveStream("s1"));
      shown = std::dynamic_pointer_cast<conversation::EncounterViewController>(
          navigation_->topViewController());
    }
    if (shown) shown->eventInput()->eventInputView()->textView()->setText("unsent to 101");
    driver::advance(kRequestsEnded);
    driver::settle();
    return shown;
  }

  std::shared_ptr<UserHeaderViewController> header() const {
    auto home = std::dynamic_pointer_cast<PatientStreamPickerViewController>(contentChild());
    if (const auto split = std::dynamic_pointer_cast<MainSplitViewController>(contentChild())) {
      home = std::dynamic_pointer_cast<PatientStreamPickerViewController>(
          split->viewControllers().front());
    }
    return home ? home->header() : nullptr;
  }

  // What the patient opens from the header: on a pad the bell's centre and the family picker
  // open over the home column, the settings in a sheet over the host's navigation.
  void openFromHeader(Layout layout) {
    const auto bar = header();
    ASSERT_TRUE(bar);
    switch (layout) {
      case Layout::phone:
        return;
      case Layout::padNotificationCentre:
        EXPECT_TRUE(driver::tap(*bar->notificationBadgeButton()));
        break;
      case Layout::padFamilyPicker:
        driver::fireTap(*bar->tapArea());
        break;
      case Layout::padSettingsSheet:
        EXPECT_TRUE(driver::tap(*bar->settingsButton()));
        break;
    }
    driver::settle();
  }

  // The settings list as the header's gear opens it: pushed on the host's navigation on a phone,
  // in its sheet on a pad.
  std::shared_ptr<settings::SettingsTableViewController> openSettings(Layout layout) {
    if (layout != Layout::padSettingsSheet) {
      const auto bar = header();
      if (!bar) return nullptr;
      EXPECT_TRUE(driver::tap(*bar->settingsButton()));
      driver::settle();
    }
    ui::ViewControllerPtr top = navigation_->topViewController();
    if (const auto sheet = std::dynamic_pointer_cast<ui::NavigationController>(
            navigation_->presentedViewController())) {
      top = sheet->topViewController();
    }
    return std::dynamic_pointer_cast<settings::SettingsTableViewController>(top);
  }

  static void select(settings::SettingsTableViewController& list, const std::string& title) {
    const auto& matrix = list.itemMatrix();
    for (std::size_t section = 0; section < matrix.size(); ++section) {
      for (std::size_t row = 0; row < matrix[section].size(); ++row) {
        if (matrix[section][row].name == title) list.didSelect({section, row});
      }
    }
    driver::settle();
  }

  // The patient or the host ends the session; nothing more runs than what that takes.
  // `justBeforeEnd` runs once the cause has done its part, before the end reaches the screens.
  void signOut(Cause cause, Layout layout, const std::function<void()>& justBeforeEnd) {
    switch (cause) {
      case Cause::settingsList: {
        const auto list = openSettings(layout);
        ASSERT_TRUE(list);
        select(*list, "Sign Out");
        ASSERT_TRUE(driver::tapAlertAction("YES"));
        break;
      }
      case Cause::unauthorisedAlert:
        dispatch(core::App::Action::error(errorWith(net::HTTPStatus::unauthorized)));
        ASSERT_TRUE(driver::tapAlertAction("Sign Out"));
        break;
      case Cause::host:
        rig_->store->dispatch(core::App::Action::logOut());
        break;
      case Cause::deletion: {
        const auto list = openSettings(layout);
        ASSERT_TRUE(list);
        select(*list, "Delete my account");
        const auto deletion = std::dynamic_pointer_cast<settings::DeleteMyAccountViewController>(
            list->navigationController()->topViewController());
        ASSERT_TRUE(deletion);
        rig_->session->script(testing_net::httpAnswer(200, "{}"));
        deletion->deleteButton()->sendActions(ui::touchUpInside);
        break;
      }
    }
    // An alert's action ends the session once the alert is gone, a transition's time after the tap.
    if (cause == Cause::settingsList || cause == Cause::unauthorisedAlert) {
      driver::advance(ui::Transitions::duration() - kStep);
    }
    justBeforeEnd();
    // Only as long as the log-out takes to reach the screens (an alert's action runs once the
    // alert is gone), so that the fade that follows has only begun.
    for (int step = 0; step < kSteps && signedIn(); ++step) driver::advance(kStep);
    driver::pump();
    ASSERT_FALSE(signedIn());
  }
  static constexpr double kStep = 0.01;
  static constexpr int kSteps = 100;
  bool signedIn() const {
    return rig_->store->state()->access.value() == core::App::Access::authenticated;
  }

  // A screen of the host's own over its navigation, where the library does not need the context
  // for its settings sheet; the library's alerts show over it.
  void hostPresents(Cause cause, Layout layout) {
    const bool settingsSheet =
        layout == Layout::padSettingsSheet ||
        (layout != Layout::phone && (cause == Cause::settingsList || cause == Cause::deletion));
    if (settingsSheet) return;
    hostScreen_ = std::make_shared<ui::ViewController>();
    hostScreen_->setModalPresentationStyle(ui::ModalPresentationStyle::formSheet);
    navigation_->present(hostScreen_, false);
    driver::settle();
  }

  // Nothing of the previous session on the host's navigation, presented anywhere in the window
  // or among the root's children; what the host presented is still there.
  void expectNothingOf(const ui::ViewControllerPtr& content,
                       const std::vector<ui::ViewControllerPtr>& screens) {
    EXPECT_EQ(navigation_->viewControllers(), std::vector<ui::ViewControllerPtr>{root_});
    std::vector<ui::ViewControllerPtr> presented;
    navigation_->forEachPresentation(
        [&](const ui::ViewControllerPtr&, const ui::ViewControllerPtr& shown) {
          presented.push_back(shown);
        });
    EXPECT_EQ(presented,
              hostScreen_ ? std::vector{hostScreen_} : std::vector<ui::ViewControllerPtr>{});
    if (hostScreen_) {
      EXPECT_EQ(hostScreen_->presentingViewController(), navigation_);
    }
    EXPECT_EQ(content->parent(), nullptr);
    for (const auto& screen : screens) {
      const auto view = screen->viewIfLoaded();
      EXPECT_FALSE(view && view->window()) << screen->description() << " still in the window";
    }
  }

  // The sheet the header opened over the pad's home column or the host's navigation; none on a
  // phone.
  ui::ViewControllerPtr headerSheet() const {
    ui::ViewControllerPtr sheet;
    navigation_->forEachPresentation(
        [&](const ui::ViewControllerPtr&, const ui::ViewControllerPtr& shown) {
          if (!sheet) sheet = shown;
        });
    return sheet;
  }

  // Everything that shows the patient: the content, the pushed or presented screens.
  std::vector<ui::ViewControllerPtr> patientScreens(const ui::ViewControllerPtr& content) const {
    std::vector<ui::ViewControllerPtr> screens{content};
    const auto& stack = navigation_->viewControllers();
    screens.insert(screens.end(), stack.begin() + 1, stack.end());
    navigation_->forEachPresentation(
        [&](const ui::ViewControllerPtr&, const ui::ViewControllerPtr& shown) {
          if (shown != hostScreen_) screens.push_back(shown);
        });
    return screens;
  }

  std::shared_ptr<ui::ViewController> hostScreen_;
};

// Whoever ends the session, whenever the application comes back and whenever the next patient
// signs in, the screens of the session close and its content goes at once, wherever they were
// presented: those the cause itself opened and closes, and a sheet the patient was already closing,
// leave the window with the session, not when their animations end. What the host presented
// stays; the next patient finds a new content with an empty input bar, and the host was told once
// of a sign-out it did not ask for itself.
TEST_F(SessionRootSignOutTest, NothingOfThePatientOutlivesTheirSession) {
  for (const auto layout : {Layout::phone, Layout::padNotificationCentre, Layout::padFamilyPicker,
                            Layout::padSettingsSheet}) {
    for (const auto cause :
         {Cause::settingsList, Cause::unauthorisedAlert, Cause::host, Cause::deletion}) {
      for (const auto timing : {Timing::active, Timing::inactiveSignInBeforeActive,
                                Timing::signInWithinFade, Timing::inactiveResetAfterActive}) {
        // Whether the patient began closing the header's sheet, animated, as the session ends;
        // a phone opens none.
        for (const bool closingSheet : {false, true}) {
          if (closingSheet && layout == Layout::phone) continue;
          SCOPED_TRACE(testing::Message()
                       << "layout " << static_cast<int>(layout) << " cause "
                       << static_cast<int>(cause) << " timing " << static_cast<int>(timing)
                       << " closing sheet " << closingSheet);
          const bool pad = layout != Layout::phone;
          const auto draft = openDraft(pad);
          ASSERT_TRUE(draft);
          openFromHeader(layout);
          ASSERT_FALSE(HasFatalFailure());
          const auto sheet = closingSheet ? headerSheet() : nullptr;
          ASSERT_EQ(sheet != nullptr, closingSheet);
          hostPresents(cause, layout);
          const auto before = contentChild();
          const bool inactive = timing == Timing::inactiveSignInBeforeActive ||
                                timing == Timing::inactiveResetAfterActive;
          delegate_->loggedOut = 0;
          if (inactive) dispatch(core::App::Action::appChangedActive(Active::inactive));
          std::vector<ui::ViewControllerPtr> screens;
          signOut(cause, layout, [&] {
            screens = patientScreens(before);
            if (sheet) sheet->presentingViewController()->dismiss(true);
          });
          ASSERT_FALSE(HasFatalFailure());
          expectNothingOf(before, screens);

          // The service's answer to the log-out resets the state; then the next patient signs in.
          const auto next = std::make_shared<model::Patient>(*fixtures::makePatient(202));
          if (timing == Timing::signInWithinFade) {
            EXPECT_EQ(root_->unauthenticatedVC()->parent(), root_) << "still fading in";
            rig_->store->dispatch(core::App::Action::loggedOut());
            rig_->store->dispatch(core::App::Action::accessGranted(next));
            driver::settle();
          } else {
            if (timing == Timing::inactiveResetAfterActive) {
              dispatch(core::App::Action::appChangedActive(Active::active));
            }
            dispatch(core::App::Action::loggedOut());
            dispatch(core::App::Action::accessGranted(next));
            if (timing == Timing::inactiveSignInBeforeActive) {
              EXPECT_EQ(rig_->store->state()->appActiveState.value(), Active::inactive);
              dispatch(core::App::Action::appChangedActive(Active::active));
            }
          }
          EXPECT_EQ(delegate_->loggedOut, cause == Cause::host ? 0 : 1);
          ASSERT_EQ(content(), pad ? "split" : "home");
          EXPECT_NE(contentChild(), before) << "a new instance";
          if (pad) {
            const auto split = std::dynamic_pointer_cast<MainSplitViewController>(contentChild());
            const auto input = std::dynamic_pointer_cast<conversation::EncounterViewController>(
                split->viewControllers().back());
            ASSERT_TRUE(input);
            EXPECT_NE(input, draft);
            EXPECT_EQ(input->eventInput()->eventInputView()->textView()->text(), "");
          }
          EXPECT_EQ(contentChild()->view()->alpha(), 1);
          expectStripOnTop();
          expectNothingOf(before, screens);
          closeCase();
        }
      }
    }
  }
}

// What the patient has of a video visit when the session ends.
enum class Visit {
  onTheNavigation,  // its screen on the host's navigation, connected
  handedToThePool,  // its screen gone without hanging up: the pool holds the live connection
};

// A visit of 101's with the scripted meeting client, its screen pushed on the host's navigation;
// the screen, or nothing once `visit` is `handedToThePool`.
std::shared_ptr<video::VideoSessionViewController> openVisit(ui::NavigationController& navigation,
                                                             Visit visit) {
  auto session = std::make_shared<model::VideoSession>();
  session->id = 41;
  session->meetingId = "meeting-1";
  session->attendeeId = "attendee-2";
  session->externalUserId = "user-3";
  session->joinToken = "token-4";
  session->videoURLs = model::VideoURLs{.audioFallback = "wss://fallback.example.test",
                                        .audioHost = "audio.example.test:3478",
                                        .signaling = "wss://signal.example.test",
                                        .turnControl = "https://turn.example.test"};
  session->streamId = "s1";
  auto screen = video::VideoSessionViewController::make(session, ui::Application::shared(), "s1",
                                                        model::Encounter{}, {});
  navigation.pushViewController(screen, false);
  driver::settle();
  if (visit == Visit::onTheNavigation) return screen;
  navigation.popViewController(false);
  screen.reset();
  driver::settle();
  return nullptr;
}

bool endsTheSession(const URLRequest& request) {
  return request.httpMethod == "DELETE" && request.url.ends_with("/sessions");
}

// Whoever ends the session, the visit's camera and microphone go off the moment it ends, while
// the service has not yet answered the log-out's DELETE (held here): every connection of the pool
// is disconnected and nothing is left for the patient who signed out to be seen or heard through.
TEST_F(SessionRootSignOutTest, AVideoVisitEndsTheMomentTheSessionEnds) {
  const test_support::InstalledScriptedMeetingClient client;
  for (const auto cause : {Cause::host, Cause::unauthorisedAlert, Cause::deletion}) {
    for (const auto visit : {Visit::onTheNavigation, Visit::handedToThePool}) {
      SCOPED_TRACE(testing::Message()
                   << "cause " << static_cast<int>(cause) << " visit " << static_cast<int>(visit));
      ASSERT_TRUE(openDraft(false));
      // The log-out's own requests, as the library sends them once its action is reduced.
      const auto gateway = std::make_shared<core::SessionGateway>(
          env_.runtime(), std::make_shared<core::ArchiverStore>());
      gateway->observeState(*rig_->container, uikit::installedEffectPorts());
      rig_->session->hold(endsTheSession);
      const auto screen = openVisit(*navigation_, visit);
      const auto& pool = rig_->container->resolve(video::videoConnectionPoolKey);
      ASSERT_EQ(pool->pool().size(), 1U);
      const auto connection = pool->pool().front();
      ASSERT_TRUE(connection->isCameraOn()) << "the visit is live, the camera on";
      client->clearJournal();

      signOut(cause, Layout::phone, [] {});
      ASSERT_FALSE(HasFatalFailure());
      ASSERT_TRUE(std::ranges::any_of(rig_->session->requests(), endsTheSession))
          << "the log-out's DELETE is sent";
      EXPECT_EQ(rig_->store->state()->access.value(), Access::loggedOut)
          << "the service has not answered it";
      // The client's stop ends the camera's video and the audio with the meeting.
      EXPECT_EQ(client->calls(), Strings{"stop"}) << "disconnected once";
      EXPECT_TRUE(pool->pool().empty());
      rig_->session->release();
      closeCase();
    }
  }
}

}  // namespace session_root_test
}  // namespace halvoran::shell
