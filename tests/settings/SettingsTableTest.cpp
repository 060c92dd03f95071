/*
 * Tests the settings list in three ways. Pure checks cover which account rows the customer's
 * switches and the patient produce. Fixture tests push the screen over a store and drive
 * configuration, customer and system facts through dispatch. A scripted fixture runs the screen
 * over a rig with a scripted HTTP session, so insurance and support taps can be checked against
 * the requests sent, the HUD calls and the pushed screens. Nearly every test dispatches and then
 * calls pump or settle before it reads the item matrix or the navigation stack, because changes
 * reach the screen only when the runtime runs.
 */
#include <gtest/gtest.h>
#include <halvoran/HalvoranActionModal.h>
#include <halvoran/HalvoranConfig.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/state/app/AppState.h"
#include "core/versions/Version.h"
#include "model/Customer.h"
#include "model/Patient.h"
#include "platform/foundation/LocalizedText.h"
#include "platform/foundation/SystemFacts.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/controller/AlertController.h"
#include "platform/ui/controller/InAppBrowserViewController.h"
#include "settings/PushedScreenFixture.h"
#include "settings/SettingsTableViewController.h"
#include "settings/profile/ProfileViewController.h"
#include "settings/rows/FormFieldInput.h"
#include "settings/support/DeleteMyAccountViewController.h"
#include "settings/support/SupportViewController.h"
#include "shell/debug/DebugViewController.h"
#include "support/core/SilentHostDelegate.h"
#include "support/model/Fixtures.h"
#include "support/net/FakeURLSession.h"
#include "support/state/StateFixtures.h"
#include "support/ui/ControllerDriver.h"
#include "support/ui/RecordingHud.h"
#include "support/ui/ScriptedScreenRig.h"
#include "support/ui/UiDriver.h"
#include "uikit/helpers/InstalledEffectPorts.h"
#include "uikit/theme/Styles.h"

namespace halvoran::settings {
namespace settings_table_test {

using Screen = SettingsTableViewController;
using Kind = Screen::ItemKind;
namespace drive = ui::test_support;

// Sets all three visibility switches to `on`. The terms URL is set in both shapes, so the terms
// row is always present.
std::shared_ptr<model::Customer> organisation(bool on) {
  auto customer = std::make_shared<model::Customer>();
  customer->isPatientSettingsVisible = on;
  customer->hieConsentEnabled = on;
  customer->patientLanguagePreferenceEnabled = on;
  // When `on` is false the support address stays unset. This differs from the set-but-empty
  // address used by the "an empty support address" case.
  if (on) customer->supportEmail = "help@example.org";
  customer->termsOfServiceUrl = "https://example.org/terms";
  return customer;
}

// Without plans this is plain test patient 1. With plans it is a copy of patient 1 with dependent
// 2 and one unnamed plan from "Held Payor", which is what the insurance list still shows when the
// refresh fails.
std::shared_ptr<const model::Patient> patient(bool plansAndFamily) {
  if (!plansAndFamily) return halvoran::test_support::makePatient(1);
  // A mutable copy is made so a plan can be appended before it is handed out as const.
  auto copy = std::make_shared<model::Patient>(
      *halvoran::test_support::makePatient(1, {halvoran::test_support::makeDependent(2)}));
  auto plan = std::make_shared<model::PayorPlan>();
  auto payor = std::make_shared<model::Payor>();
  payor->name = "Held Payor";
  plan->payor = payor;
  copy->payorPlans.push_back(plan);
  return copy;
}

// Flattens a section to its row names in order, so whole sections can be compared as vectors.
std::vector<std::string> titles(const Screen::Section& rows) {
  std::vector<std::string> names;
  for (const auto& row : rows) names.push_back(row.name);
  return names;
}

// A signed-in state whose customer slot is replaced by a new Version wrapping `customer`, which
// may be null.
core::App::State stateWith(std::shared_ptr<const model::Customer> customer, bool plansAndFamily) {
  auto state = halvoran::test_support::signedIn(patient(plansAndFamily));
  state.customer = core::Version<core::App::State::CustomerPtr>(std::move(customer));
  return state;
}

TEST(SettingsAccountRows, FollowTheOrganisationsSwitchesAndThePatient) {
  struct Case {
    const char* name;
    std::shared_ptr<model::Customer> customer;
    bool plansAndFamily;
    std::vector<std::string> expected;
  };
  // Switches off but with an address that is set to empty. The expected list shows the Support row
  // still appears for it, while an unset address hides it.
  auto emptySupport = organisation(false);
  emptySupport->supportEmail = "";
  // With a null customer the account section is empty even when the patient has plans and family.
  const std::vector<Case> cases = {
      {"every switch off",
       organisation(false),
       false,
       {"Permissions", "Terms of Use / Privacy Policy"}},
      {"every switch on",
       organisation(true),
       true,
       {"Profile", "Medical", "Insurance", "My Family", "Security", "Data Sharing", "Support",
        "Permissions", "Terms of Use / Privacy Policy", "Language"}},
      {"an empty support address",
       emptySupport,
       false,
       {"Support", "Permissions", "Terms of Use / Privacy Policy"}},
      {"no customer", nullptr, true, {}},
  };
  // The case name is streamed into each failure so a mismatch shows which case failed.
  for (const auto& c : cases) {
    EXPECT_EQ(titles(Screen::accountItems(stateWith(c.customer, c.plansAndFamily))), c.expected)
        << c.name;
  }
}

TEST(SettingsAccountRows, KnowTheInsuranceRowByItsKindInAnyLanguage) {
  // The insurance title is localised to "Permissions", so two rows share a name and only their
  // kind tells them apart. The table is cleared before any assertion so a failing ASSERT cannot
  // leave the string in place for later tests.
  platform::StringTables::add("Localizable", {{"SettingsStrings_insuranceTitle", "Permissions"}});
  const auto rows = Screen::accountItems(stateWith(organisation(true), true));
  platform::StringTables::clear();
  // Ten rows, as in the every-switch-on case: insurance sits at index 2 and the real Permissions
  // row at index 7.
  ASSERT_EQ(rows.size(), 10U);
  EXPECT_EQ(rows[2].name, "Permissions");
  EXPECT_EQ(rows[2].kind, Kind::insurance);
  EXPECT_EQ(rows[7].name, "Permissions");
  EXPECT_EQ(rows[7].kind, Kind::account);
}

class SettingsTableTest : public pushed_screen_fixture::PushedScreenTest {
 protected:
  SettingsTableTest() {
    // Installs facts with host version "4.2", which gives the "Version 4.2" row. Whatever
    // setSystemFacts returns is kept in facts_ and passed back in the destructor.
    facts_ = platform::setSystemFacts([] {
      auto facts = platform::systemFacts();
      facts.hostVersion = "4.2";
      return facts;
    }());
    // delegate_ is built by its member initialiser before this body runs, so the weak pointer is
    // valid. The port yields null once the fixture's delegate is gone, and the prior ports are
    // kept to restore.
    previousPorts_ = uikit::installEffectPorts([this] {
      auto ports = uikit::installedEffectPorts();
      ports.delegate = [weak = std::weak_ptr(delegate_)] { return weak.lock(); };
      return ports;
    }());
  }
  // Undoes the constructor's installs in reverse order.
  ~SettingsTableTest() override {
    uikit::installEffectPorts(previousPorts_);
    platform::setSystemFacts(facts_);
  }

  // Sends a config with the three switches, then pumps so the screen has rebuilt before the caller
  // reads it.
  void configure(bool logOut, bool deletion, bool debug) {
    auto config = std::make_shared<HalvoranConfig>();
    config->setEnableUserLogOut(logOut);
    config->setAccountDeletionEnabled(deletion);
    config->setShowDebugInSettings(debug);
    store_->dispatch(core::App::Action::configUpdated(config));
    drive::pump();
  }

  // Dispatches a customer with every switch on and turns on every config flag before opening, so
  // every row that find looks for exists.
  std::shared_ptr<Screen> openAll() {
    store_->dispatch(core::App::Action::updateCustomer(organisation(true)));
    configure(true, true, true);
    return open<Screen>();
  }

  // The row titled `title`.
  ui::IndexPath find(const Screen& screen, const std::string& title) {
    // Scans sections, then rows, and returns the first match. On a miss it records a non-fatal
    // failure and returns section 99, which no screen has, so the test goes on without crashing
    // here.
    const auto& matrix = screen.itemMatrix();
    for (std::size_t s = 0; s < matrix.size(); ++s) {
      for (std::size_t r = 0; r < matrix[s].size(); ++r) {
        if (matrix[s][r].name == title) return {s, r};
      }
    }
    ADD_FAILURE() << "no row " << title;
    return {99, 0};
  }

  std::shared_ptr<halvoran::test_support::SilentHostDelegate> delegate_ =
      std::make_shared<halvoran::test_support::SilentHostDelegate>();
  platform::SystemFacts facts_;
  core::EffectPorts previousPorts_;
};

// All flags off gives two sections: an empty account section and the version. All flags on gives
// five: sign out at 1, deletion at 3 and debug at 4.
TEST_F(SettingsTableTest, ListsTheSectionsTheConfigurationAsksFor) {
  configure(false, false, false);
  auto screen = open<Screen>();
  ASSERT_EQ(screen->itemMatrix().size(), 2U);
  EXPECT_TRUE(screen->itemMatrix()[0].empty());
  EXPECT_EQ(titles(screen->itemMatrix()[1]), std::vector<std::string>{"Version 4.2"});
  configure(true, true, true);
  ASSERT_EQ(screen->itemMatrix().size(), 5U);
  EXPECT_EQ(titles(screen->itemMatrix()[1]), std::vector<std::string>{"Sign Out"});
  EXPECT_EQ(titles(screen->itemMatrix()[3]), std::vector<std::string>{"Delete my account"});
  EXPECT_EQ(titles(screen->itemMatrix()[4]), std::vector<std::string>{"Debug"});
  auto facts = platform::systemFacts();
  // Without a host version no version row is built. The destructor restores the saved facts.
  facts.hostVersion.reset();
  platform::setSystemFacts(facts);
  EXPECT_TRUE(Screen::versionItems().empty());
}

// Checks the colour, alignment, traits and margins of each row kind.
TEST_F(SettingsTableTest, DrawsEachKindOfRowInItsOwnLook) {
  const auto screen = openAll();
  const auto signOut = screen->cell(find(*screen, "Sign Out"));
  EXPECT_EQ(signOut->textLabel()->textColor(), uikit::Styles::color(uikit::Styles::Color::error));
  EXPECT_EQ(signOut->textLabel()->textAlignment(), ui::TextAlignment::center);
  EXPECT_EQ(signOut->accessibilityTraits(), ui::accessibilityTraitButton);
  EXPECT_EQ(signOut->accessoryType(), ui::TableViewCellAccessoryType::none);
  const auto version = screen->cell(find(*screen, "Version 4.2"));
  EXPECT_EQ(version->textLabel()->textAlignment(), ui::TextAlignment::center);
  EXPECT_FALSE(version->isUserInteractionEnabled());
  const auto deletion = screen->cell(find(*screen, "Delete my account"));
  EXPECT_EQ(deletion->textLabel()->textAlignment(), ui::TextAlignment::center);
  EXPECT_EQ(deletion->textLabel()->textColor(), uikit::Styles::color(uikit::Styles::Color::text));
  const auto profile = screen->cell(find(*screen, "Profile"));
  EXPECT_EQ(profile->textLabel()->textAlignment(), ui::TextAlignment::natural);
  EXPECT_EQ(profile->accessoryType(), ui::TableViewCellAccessoryType::disclosureIndicator);
  EXPECT_EQ(profile->separatorInset().left, Screen::kSeparatorInset);
  EXPECT_EQ(profile->layoutMargins(), ui::EdgeInsets{});
  EXPECT_FALSE(profile->preservesSuperviewLayoutMargins());
  EXPECT_EQ(profile->reuseIdentifier(), "n/a");
  // Section 42 does not exist; a cell is still returned, but it has no text.
  EXPECT_FALSE(screen->cell({42, 0})->textLabel()->text());
}

// Answering "NO" neither signs out nor moves the stack. Answering "YES" signs out once through the
// delegate and returns to home_.
TEST_F(SettingsTableTest, SignsOutOnlyAfterYes) {
  const auto screen = openAll();
  screen->didSelect(find(*screen, "Sign Out"));
  drive::pump();
  auto alert = drive::presentedAlert();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->title(), "Sign Out?");
  EXPECT_TRUE(drive::tapAlertAction("NO"));
  drive::settle();
  EXPECT_EQ(delegate_->loggedOut, 0);
  EXPECT_EQ(navigation_->topViewController(), screen);
  screen->didSelect(find(*screen, "Sign Out"));
  drive::pump();
  EXPECT_TRUE(drive::tapAlertAction("YES"));
  drive::settle();
  EXPECT_EQ(delegate_->loggedOut, 1);
  EXPECT_EQ(navigation_->topViewController(), home_);
}

// Both Permissions and Language open the system settings URL, so two identical entries are
// expected.
TEST_F(SettingsTableTest, OpensTheSystemSettingsAndTheScreensOfItsRows) {
  const auto screen = openAll();
  screen->didSelect(find(*screen, "Permissions"));
  screen->didSelect(find(*screen, "Language"));
  EXPECT_EQ(ui::Application::shared().openedURLs(),
            (std::vector<std::string>{"app-settings:", "app-settings:"}));
  struct Case {
    const char* title;
    bool (*opened)(const ui::ViewControllerPtr&);
  };
  const Case cases[] = {
      {"Delete my account",
       [](const ui::ViewControllerPtr& top) {
         return std::dynamic_pointer_cast<DeleteMyAccountViewController>(top) != nullptr;
       }},
      {"Debug",
       [](const ui::ViewControllerPtr& top) {
         return std::dynamic_pointer_cast<shell::DebugViewController>(top) != nullptr;
       }},
  };
  // After each row the stack is popped back to the settings screen, so the next find and didSelect
  // act on the screen again.
  for (const auto& c : cases) {
    screen->didSelect(find(*screen, c.title));
    drive::settle();
    EXPECT_TRUE(c.opened(navigation_->topViewController())) << c.title;
    navigation_->popToViewController(screen, false);
    drive::settle();
  }
}

TEST_F(SettingsTableTest, ShowsTheTermsPageInTheBrowser) {
  struct Case {
    const char* name;
    std::shared_ptr<model::Customer> customer;
    std::optional<std::string> expected;
  };
  const auto withTerms = [](const char* address) {
    auto customer = organisation(false);
    customer->termsOfServiceUrl = address;
    return customer;
  };
  // Only a web page opens the browser; any other scheme does nothing, as a malformed text does.
  const Case cases[] = {
      {"the customer's", organisation(false), "https://example.org/terms"},
      {"no customer", nullptr, std::string(model::Customer::kDefaultTermsOfServiceUrl)},
      {"plain http", withTerms("http://example.org/terms"), "http://example.org/terms"},
      {"not a url", withTerms("not a url"), std::nullopt},
      {"a script", withTerms("javascript:alert(document.cookie)"), std::nullopt},
      {"a local file", withTerms("file:///etc/passwd"), std::nullopt},
      {"inline data", withTerms("data:text/html,<b>terms</b>"), std::nullopt},
      {"https without a host", withTerms("https:terms"), std::nullopt},
  };
  // Each case dispatches its customer and opens a fresh screen. The browser is dismissed at the
  // end so the next case presents onto a clean screen.
  for (const auto& c : cases) {
    store_->dispatch(core::App::Action::updateCustomer(c.customer));
    drive::pump();
    const auto screen = open<Screen>();
    screen->openTermsOfUse();
    drive::settle();
    const auto browser = std::dynamic_pointer_cast<ui::InAppBrowserViewController>(
        screen->presentedViewController());
    // The browser must appear exactly when a URL is expected. Cases that expect nothing stop here.
    ASSERT_EQ(browser != nullptr, c.expected.has_value()) << c.name;
    if (!browser) continue;
    EXPECT_EQ(browser->url(), *c.expected) << c.name;
    EXPECT_EQ(browser->preferredBarTintColor(),
              uikit::Styles::color(uikit::Styles::Color::background));
    EXPECT_EQ(browser->preferredControlTintColor(),
              uikit::Styles::color(uikit::Styles::Color::primary));
    screen->dismiss(false);
    drive::settle();
  }
}

// The screen holds one store subscription while it is on top. It drops it while another controller
// covers it and takes it again when it is uncovered.
TEST_F(SettingsTableTest, RebuildsOncePerNewVersionWhileShownWithOneSubscription) {
  const auto screen = openAll();
  EXPECT_EQ(screen->subscriptionCount(), 1U);
  // Turning the switches off while the screen is shown rebuilds the account section down to its
  // two fixed rows.
  store_->dispatch(core::App::Action::updateCustomer(organisation(false)));
  drive::pump();
  EXPECT_EQ(titles(screen->itemMatrix()[0]),
            (std::vector<std::string>{"Permissions", "Terms of Use / Privacy Policy"}));
  const auto pushed = std::make_shared<ui::ViewController>();
  navigation_->pushViewController(pushed, false);
  drive::settle();
  EXPECT_EQ(screen->subscriptionCount(), 0U);
  navigation_->popViewController(false);
  drive::settle();
  EXPECT_EQ(screen->subscriptionCount(), 1U);
}

// The settings list counting its table's reloads: the table asks for its sections once per
// reload and at no other time.
class CountingScreen : public Screen {
 public:
  static std::shared_ptr<CountingScreen> make() { return std::make_shared<CountingScreen>(); }
  // Counts each reload by counting section queries, then defers to the real list.
  std::size_t numberOfSections(ui::TableView& table) override {
    ++reloads;
    return Screen::numberOfSections(table);
  }
  int reloads = 0;
};

// The fixture already holds a customer and a config, and opening adds the first state. Three
// watched fields each bring a reload, for three in all.
TEST_F(SettingsTableTest, ReloadsOnlyForANewVersionOfAWatchedField) {
  store_->dispatch(core::App::Action::updateCustomer(organisation(true)));
  configure(true, true, true);
  const auto screen = open<CountingScreen>();
  EXPECT_EQ(screen->reloads, 3) << "one per watched field on the first state";
  const auto& table = screen->tableView();
  // A tall frame makes the table lay out and create its cells, so the first cell can be compared
  // by identity.
  table->setFrame({0, 0, 320, 2000});
  table->layoutIfNeeded();
  const auto first = table->cellForRow({0, 0});
  ASSERT_TRUE(first);
  // Reachability is not watched, so no reload happens and the same cell object stays.
  store_->dispatch(core::App::Action::reachabilityChanged(false));
  drive::pump();
  table->layoutIfNeeded();
  EXPECT_EQ(screen->reloads, 3);
  EXPECT_EQ(table->cellForRow({0, 0}), first);
  // A fresh customer, even with the same switches, is a new version of a watched field. That gives
  // one more reload, and the old cell is replaced.
  store_->dispatch(core::App::Action::updateCustomer(organisation(true)));
  drive::pump();
  table->layoutIfNeeded();
  EXPECT_EQ(screen->reloads, 4);
  EXPECT_NE(table->cellForRow({0, 0}), first);
}

// On a pad the list comes in a sheet, which its left Cancel closes.
TEST_F(SettingsTableTest, APadGetsALeftCancelThatClosesTheSheet) {
  // The screen is made directly and shown as a form sheet from home_ instead of being pushed. It
  // gets no back button and a left Cancel, and tapping Cancel must leave home_ presenting nothing.
  drive::setIdiom(ui::UserInterfaceIdiom::pad);
  const auto screen = Screen::make();
  const auto sheet = ui::NavigationController::make(screen);
  sheet->setModalPresentationStyle(ui::ModalPresentationStyle::formSheet);
  home_->present(sheet, false);
  drive::settle();
  EXPECT_FALSE(screen->backButton());
  const auto cancel = screen->navigationItem()->leftBarButtonItem();
  ASSERT_TRUE(cancel);
  EXPECT_EQ(cancel->title(), "Cancel");
  ASSERT_TRUE(drive::tap(*cancel));
  drive::settle();
  EXPECT_FALSE(home_->presentedViewController());
}

// What the table's top edge is pinned to.
std::shared_ptr<ui::LayoutItem> tableTopItem(const Screen& screen) {
  // Returns the other item of the first top constraint whose first item is the table, or null if
  // the table has no such constraint.
  const auto tops = drive::constraintsOf(*screen.tableView(), ui::LayoutAttribute::top);
  for (const auto& top : tops) {
    if (top->firstItem() == screen.tableView()) return top->secondItem();
  }
  return nullptr;
}

// With a pinned banner in the config, the banner is added to the screen's view and the table's top
// is pinned to it. The banner's modal opens as a form sheet.
TEST_F(SettingsTableTest, PutsTheHostsBannerAboveTheTable) {
  auto config = std::make_shared<HalvoranConfig>();
  config->setPinnedBanner(std::make_shared<const HalvoranPinnedBanner>(
      std::make_shared<const HalvoranActionModal>("Get help", "Contact us", "We are here",
                                                  "Any time",
                                                  HalvoranActionModal::ContactOptions{}),
      std::nullopt));
  store_->dispatch(core::App::Action::configUpdated(config));
  drive::pump();
  const auto screen = open<Screen>();
  const auto banner = screen->pinnedBanner();
  ASSERT_TRUE(banner);
  EXPECT_EQ(banner->superview(), screen->view());
  EXPECT_EQ(tableTopItem(*screen), banner);
  ASSERT_TRUE(banner->openModal());
  banner->openModal()();
  drive::settle();
  const auto sheet = navigation_->presentedViewController();
  ASSERT_TRUE(sheet);
  EXPECT_EQ(sheet->modalPresentationStyle(), ui::ModalPresentationStyle::formSheet);
}

// With no banner the table's top is pinned to the view itself. The other checks cover the list's
// fixed look: grouped style, title, back button and light status bar.
TEST_F(SettingsTableTest, LaysTheTableOnAllEdgesWithoutABanner) {
  const auto screen = open<Screen>();
  EXPECT_FALSE(screen->pinnedBanner());
  EXPECT_EQ(screen->tableView()->superview(), screen->view());
  EXPECT_EQ(tableTopItem(*screen), screen->view());
  EXPECT_EQ(screen->tableView()->style(), ui::TableViewStyle::grouped);
  EXPECT_EQ(screen->navigationItem()->title(), "Settings");
  EXPECT_TRUE(screen->backButton());
  EXPECT_EQ(screen->preferredStatusBarStyle(), ui::StatusBarStyle::lightContent);
}

// The test patient as the service answers it, with one plan named "Fresh" from payor "Fresh Payor".
std::string refreshedPatient() {
  // Replaces the fixture's last closing brace with a payor_plans member plus that brace. The plan
  // is thus added to the top-level object, on the condition that the fixture JSON ends with that
  // object's brace.
  std::string body(halvoran::fixtures::kPatient);
  body.replace(body.rfind('}'), 1,
               R"(, "payor_plans": [{"name": "Fresh", "payor": {"name": "Fresh Payor"},
                  "copay_message": "c"}]})");
  return body;
}

// The provider the pushed insurance list shows.
std::string listedProvider(const ui::ViewControllerPtr& top) {
  // Failures return sentinel strings instead of crashing, so EXPECT_EQ shows which step went
  // wrong.
  const auto list = std::dynamic_pointer_cast<ProfileViewController>(top);
  if (!list || list->collection()->inputs.empty()) return "no insurance list";
  const auto* text = std::get_if<field_type::Text>(&list->collection()->inputs[0]->fieldType());
  return text ? text->text : "no provider";
}

// The settings screen pushed over the real store and REST client on a scripted session.
class SettingsTableScriptedTest : public ::testing::Test {
 protected:
  // The rig's signed-in patient already has a plan and family. A customer with every switch on
  // makes the insurance row appear, and the screen is pushed over a plain root controller inside a
  // key window.
  SettingsTableScriptedTest() {
    rig_.store->dispatch(core::App::Action::updateCustomer(organisation(true)));
    drive::pump();
    navigation_->pushViewController(screen_, false);
    drive::settle();
  }
  // The insurance test adds localised strings per case, and they must not leak into other tests.
  ~SettingsTableScriptedTest() override { platform::StringTables::clear(); }

  // The first plan of the store's current user, or null when there is no user or the user has no
  // plans.
  std::shared_ptr<const model::PayorPlan> heldPlan() const {
    const auto& user = rig_.store->state()->currentUser.value();
    return user && !user->payorPlans.empty() ? user->payorPlans.front() : nullptr;
  }

  // Members build in declaration order: env before the rig that uses its runtime, and navigation_
  // before the window that shows it.
  drive::UiEnvironment env;
  halvoran::test_support::ScriptedScreenRig rig_{env.runtime(),
                                                 halvoran::test_support::signedIn(patient(true))};
  ui::test_support::InstalledRecordingHud hud_;
  std::shared_ptr<Screen> screen_ = Screen::make();
  std::shared_ptr<ui::NavigationController> navigation_ =
      ui::NavigationController::make(std::make_shared<ui::ViewController>());
  std::shared_ptr<ui::Window> window_ = drive::makeKeyWindow(navigation_);
};

// A 500 answer keeps the held, unnamed plan, so the plan name is "" and the list shows "Held
// Payor". A 200 answer replaces it with "Fresh".
TEST_F(SettingsTableScriptedTest, InsuranceRefreshesThePatientThenListsThePlansInAnyLanguage) {
  struct Case {
    const char* name;
    const char* title;
    int status;
    const char* expectedPlan;
    const char* expectedProvider;
  };
  const Case cases[] = {
      {"English", "Insurance", 200, "Fresh", "Fresh Payor"},
      {"another language", "Seguro", 200, "Fresh", "Fresh Payor"},
      {"the refresh failing", "Insurance", 500, "", "Held Payor"},
  };
  for (const auto& c : cases) {
    platform::StringTables::add("Localizable", {{"SettingsStrings_insuranceTitle", c.title}});
    // Each case first puts back the held patient, so the refresh is seen to change it afresh.
    rig_.store->dispatch(core::App::Action::updateCurrentUser(patient(true)));
    drive::settle();
    // The row is found by kind, because its title changes with the localised string.
    const auto row = std::find_if(screen_->itemMatrix()[0].begin(), screen_->itemMatrix()[0].end(),
                                  [](const auto& item) { return item.kind == Kind::insurance; });
    ASSERT_NE(row, screen_->itemMatrix()[0].end()) << c.name;
    EXPECT_EQ(row->name, c.title) << c.name;
    rig_.session->script(testing_net::httpAnswer(c.status, refreshedPatient()));
    hud_->calls.clear();
    const auto sentBefore = rig_.sent().size();
    screen_->didSelect({0, static_cast<std::size_t>(row - screen_->itemMatrix()[0].begin())});
    drive::settle();
    // Exactly one request is sent, and it must start with "GET profile".
    ASSERT_EQ(rig_.sent().size(), sentBefore + 1) << c.name;
    EXPECT_EQ(rig_.sent().back().rfind("GET profile", 0), 0U) << rig_.sent().back();
    // The HUD is shown and then dismissed around the refresh, whether it succeeds or fails.
    EXPECT_EQ(hud_->calls, (std::vector<std::string>{"show", "dismiss"})) << c.name;
    const auto top = navigation_->topViewController();
    EXPECT_NE(top, screen_) << c.name;
    // The pushed list is titled "Insurance" even when the row reads "Seguro".
    EXPECT_EQ(top->title(), "Insurance") << c.name;
    EXPECT_EQ(listedProvider(top), c.expectedProvider) << c.name;
    ASSERT_TRUE(heldPlan());
    EXPECT_EQ(heldPlan()->name, c.expectedPlan) << c.name;
    navigation_->popToViewController(screen_, false);
    drive::settle();
  }
}

// The overlay lets taps through: a second tap while the profile refreshes opens nothing more, and
// once the list is shown and left, the row works again.
TEST_F(SettingsTableScriptedTest, TapsOnInsuranceWhileItRefreshesOpenOneScreen) {
  const auto row = std::find_if(screen_->itemMatrix()[0].begin(), screen_->itemMatrix()[0].end(),
                                [](const auto& item) { return item.kind == Kind::insurance; });
  ASSERT_NE(row, screen_->itemMatrix()[0].end());
  const ui::IndexPath path{0, static_cast<std::size_t>(row - screen_->itemMatrix()[0].begin())};
  // The second round shows the row opens the list again after it has been left.
  for (const int round : {1, 2}) {
    SCOPED_TRACE(round);
    // Two answers are queued so that a second request, if one were sent, would be answered and
    // show up in the count.
    rig_.session->script(testing_net::httpAnswer(200, refreshedPatient()));
    rig_.session->script(testing_net::httpAnswer(200, refreshedPatient()));
    const auto sentBefore = rig_.sent().size();
    screen_->didSelect(path);
    screen_->didSelect(path);
    drive::settle();
    EXPECT_EQ(rig_.sent().size(), sentBefore + 1);
    // Root, settings and one insurance list: the double tap pushed only one screen.
    ASSERT_EQ(navigation_->viewControllers().size(), 3U);
    EXPECT_EQ(navigation_->topViewController()->title(), "Insurance");
    navigation_->popToViewController(screen_, false);
    drive::settle();
  }
}

// The support screen is pushed at once, before settle. The customer request only appears in the
// sent log after settle.
TEST_F(SettingsTableScriptedTest, SupportFetchesTheCustomerAndPushesTheSupportScreenAtOnce) {
  rig_.session->script(testing_net::httpAnswer(200, "{}"));
  screen_->openSupport();
  EXPECT_TRUE(std::dynamic_pointer_cast<SupportViewController>(navigation_->topViewController()));
  drive::settle();
  ASSERT_FALSE(rig_.sent().empty());
  EXPECT_EQ(rig_.sent().back().rfind("GET customer", 0), 0U) << rig_.sent().back();
}

}  // namespace settings_table_test
}  // namespace halvoran::settings
