/*
 * Runs the root settings screen: a grouped table of sections of items, each with a name, a kind
 * and a strategy that runs on selection. buildItemMatrix assembles the sections from the main
 * store's state, the organisation's record and the app configuration. cell styles each row by its
 * kind, and didSelect hands the shared screen to the row's strategy. The strategies open profile
 * screens, open the insurance list after refreshing the patient, confirm sign-out, or open
 * support, system settings, the terms page, account deletion or debug. While on screen the screen
 * follows the store and rebuilds the list for each new version of the patient, the configuration
 * or the organisation's record.
 */
#include "settings/SettingsTableViewController.h"

#include <halvoran/HalvoranConfig.h>
#include <halvoran/HalvoranDelegate.h>

#include <boost/url/parse.hpp>
#include <utility>

#include "core/di/DI.h"
#include "core/effects/ProfileEffects.h"
#include "core/state/MainStore.h"
#include "core/state/app/AppAction.h"
#include "core/versions/DoWithVersion.h"
#include "model/Customer.h"
#include "platform/dispatch/Runtime.h"
#include "platform/foundation/SystemFacts.h"
#include "platform/texts/AccountTexts.h"
#include "platform/texts/SharedTexts.h"
#include "platform/texts/TextFormat.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/controller/InAppBrowserViewController.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/navigation/NavigationItem.h"
#include "platform/ui/values/Font.h"
#include "settings/SettingsRowActions.h"
#include "settings/support/DeleteMyAccountViewController.h"
#include "settings/support/SupportViewController.h"
#include "shell/banner/PinnedBannerHost.h"
#include "shell/debug/DebugViewController.h"
#include "uikit/alerts/AlertBuilder.h"
#include "uikit/controllers/ViewControllerUtilities.h"
#include "uikit/helpers/InstalledEffectPorts.h"
#include "uikit/helpers/InstalledHud.h"
#include "uikit/theme/Styles.h"
#include "uikit/theme/ThemeConfiguration.h"
#include "uikit/views/BrandedFooterView.h"

namespace halvoran::settings {

namespace settings_table_detail {
using Controller = SettingsTableViewController;
using Kind = Controller::ItemKind;

// Null when no main store is registered; every caller checks.
const std::shared_ptr<core::AppStore>& settingsMainStore() {
  return uikit::ThemeConfiguration::container().resolve(core::DI::Name::mainStore);
}

// A row opening one of the profile screens with the settings screen as presenter.
Controller::Item rowAction(std::string name, void (*show)(const ui::ViewControllerPtr&),
                           Kind kind = Kind::account) {
  // The strategy passes the settings screen itself to the show function as the opener.
  return {std::move(name), kind, [show](const std::shared_ptr<Controller>& s) { show(s); }};
}

Controller::Item rowMember(std::string name, void (Controller::*open)(),
                           Kind kind = Kind::account) {
  // Calls the member on the screen the strategy receives, which didSelect always passes from
  // self().
  return {std::move(name), kind, [open](const std::shared_ptr<Controller>& s) { (*s.*open)(); }};
}

// The in-app browser shows web pages: a script, a local file or inline data from the
// organisation's record opens nothing, as a malformed address does.
bool isWebPageAddress(const std::string& text) {
  // The address must be absolute, so a relative path fails here. A mailto or file address then
  // fails the scheme test, and an https address with an empty host fails the host test.
  const auto parsed = boost::urls::parse_absolute_uri(text);
  if (!parsed) return false;
  const auto scheme = parsed->scheme_id();
  return (scheme == boost::urls::scheme::http || scheme == boost::urls::scheme::https) &&
         !parsed->encoded_host().empty();
}

std::string settingsText(texts::SettingsStrings key, std::string_view english) {
  return texts::localized(key, english);
}

// The rows come in a fixed order: Profile, Medical, Insurance, My Family, Security. Profile,
// Medical and Security need the record's patient-settings flag. Insurance needs at least one plan
// and My Family at least one dependent.
void addPatientRows(Controller::Section& rows, const core::App::State& state,
                    const model::Customer& customer) {
  using texts::SettingsStrings;
  if (customer.isPatientSettingsVisible) {
    rows.push_back(rowAction(settingsText(SettingsStrings::profileTitle, "Profile"), showProfile));
    rows.push_back(rowAction(settingsText(SettingsStrings::medicalTitle, "Medical"), showMedical));
  }
  const auto& patient = state.currentUser.value();
  // Insurance goes through a member so that the patient is refreshed before the plans are listed.
  if (patient && !patient->payorPlans.empty()) {
    rows.push_back(rowMember(settingsText(SettingsStrings::insuranceTitle, "Insurance"),
                             &Controller::openInsurance, Kind::insurance));
  }
  if (patient && !patient->dependents.empty()) {
    rows.push_back(
        rowAction(settingsText(SettingsStrings::myFamilyTitle, "My Family"), showMyFamily));
  }
  // Kept apart from the first flag check so that Security lands after Insurance and My Family.
  if (customer.isPatientSettingsVisible) {
    rows.push_back(
        rowAction(settingsText(SettingsStrings::securityTitle, "Security"), showSecurity));
  }
}

std::shared_ptr<ui::TableViewCell> settingsCell(const Controller::Item& item) {
  // A fresh cell on every call; nothing is dequeued, so the identifier is never used for reuse.
  auto cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::defaultStyle, "n/a");
  const auto label = cell->textLabel();
  label->setText(item.name);
  // The body size less kTextSizeDrop, read on each call so it follows the user's text size
  // setting.
  label->setFont(ui::Font::systemFont(
      ui::Font::preferredFont(ui::TextStyle::body).pointSize() - Controller::kTextSizeDrop,
      ui::FontWeight::regular));
  cell->setBackgroundColor(uikit::Styles::color(uikit::Styles::Color::background));
  return cell;
}

// Action rows are centred with no disclosure arrow, and VoiceOver announces them as buttons named
// by their title.
void styleCentredCell(ui::TableViewCell& cell, const std::string& title,
                      uikit::Styles::Color colour) {
  cell.textLabel()->setTextColor(uikit::Styles::color(colour));
  cell.textLabel()->setTextAlignment(ui::TextAlignment::center);
  cell.setAccessoryType(ui::TableViewCellAccessoryType::none);
  cell.setAccessibilityLabel(title);
  cell.setAccessibilityTraits(ui::accessibilityTraitButton);
}

void styleNavigationCell(ui::TableViewCell& cell) {
  cell.textLabel()->setTextColor(uikit::Styles::color(uikit::Styles::Color::text));
  cell.textLabel()->setTextAlignment(ui::TextAlignment::natural);
  // Separators start kSeparatorInset from the leading edge; the cell's margins are zeroed rather
  // than inherited from the table.
  cell.setSeparatorInset({0, Controller::kSeparatorInset, 0, 0});
  cell.setLayoutMargins({});
  cell.setPreservesSuperviewLayoutMargins(false);
  cell.setAccessoryType(ui::TableViewCellAccessoryType::disclosureIndicator);
}
}  // namespace settings_table_detail

// A zero frame: layOutTable sizes the table with constraints once the view has loaded.
SettingsTableViewController::SettingsTableViewController()
    : tableView_(std::make_shared<ui::TableView>(ui::Rect{}, ui::TableViewStyle::grouped)) {}

std::shared_ptr<SettingsTableViewController> SettingsTableViewController::make() {
  // Created through make_shared so that self() can reach the owning shared_ptr.
  return std::make_shared<SettingsTableViewController>();
}

std::shared_ptr<SettingsTableViewController> SettingsTableViewController::self() {
  return std::static_pointer_cast<SettingsTableViewController>(shared_from_this());
}

const SettingsTableViewController::Item* SettingsTableViewController::item(
    ui::IndexPath indexPath) const {
  // Both indexes are range-checked, so an index path that outlives a rebuild yields null instead
  // of reading past the sections.
  if (indexPath.section >= itemMatrix_.size()) return nullptr;
  const auto& section = itemMatrix_[indexPath.section];
  return indexPath.row < section.size() ? &section[indexPath.row] : nullptr;
}

// Sections in order: account, sign-out, version, deletion, debug. Example: with a store, logout
// enabled and a known app version, that gives three sections (account, sign-out, version).
void SettingsTableViewController::buildItemMatrix() {
  using namespace settings_table_detail;
  itemMatrix_.clear();
  const auto& store = settingsMainStore();
  const auto state = store ? store->state() : nullptr;
  // The account section is always at index 0, even when empty, including when there is no store.
  itemMatrix_.push_back(state ? accountItems(*state) : Section{});
  const auto config = state ? state->config.value() : nullptr;
  if (config && config->enableUserLogOut()) {
    itemMatrix_.push_back(
        {rowMember(texts::localized(texts::SharedStrings::signOutButtonTitle, "Sign Out"),
                   &SettingsTableViewController::confirmSignOut, Kind::signOut)});
  }
  // Always pushed, empty when the app version is unknown, so it keeps its place between sign-out
  // and deletion.
  itemMatrix_.push_back(versionItems());
  if (config && config->accountDeletionEnabled()) {
    itemMatrix_.push_back(
        {rowMember(settingsText(texts::SettingsStrings::deleteMyAccountTitle, "Delete my account"),
                   &SettingsTableViewController::openDeleteAccount, Kind::deletion)});
  }
  if (config && config->showDebugInSettings()) {
    itemMatrix_.push_back(
        {rowMember("Debug", &SettingsTableViewController::openDebug, Kind::debug)});
  }
}

SettingsTableViewController::Section SettingsTableViewController::accountItems(
    const core::App::State& state) {
  using namespace settings_table_detail;
  using texts::SettingsStrings;
  const auto& customer = state.customer.value();
  // Without the organisation's record the account section is empty, even if a patient is signed
  // in.
  if (!customer) return {};
  Section rows;
  addPatientRows(rows, state, *customer);
  if (customer->hieConsentEnabled) {
    rows.push_back(rowAction(
        texts::localized(texts::DataSharingStrings::dataSharingNavTitleLabel, "Data Sharing"),
        showDataSharing));
  }
  // Support is offered when either an email or a hotline is on record.
  if (customer->supportEmail || customer->patientConcernHotline) {
    rows.push_back(rowMember(settingsText(SettingsStrings::supportTitle, "Support"),
                             &Controller::openSupport));
  }
  rows.push_back(rowMember(settingsText(SettingsStrings::permissionsTitle, "Permissions"),
                           &Controller::openSystemSettings));
  rows.push_back(rowMember(
      settingsText(SettingsStrings::termsOfusePrivacyPolicyTitle, "Terms of Use / Privacy Policy"),
      &Controller::openTermsOfUse));
  if (customer->patientLanguagePreferenceEnabled) {
    // Language, like Permissions, leads to the system settings page.
    rows.push_back(rowMember(settingsText(SettingsStrings::languageTitle, "Language"),
                             &Controller::openSystemSettings));
  }
  return rows;
}

SettingsTableViewController::Section SettingsTableViewController::versionItems() {
  const auto version = platform::systemFacts().hostVersion;
  // No app version gives an empty section instead of a version row.
  if (!version) return {};
  return {Item{
      texts::localizedFormat(texts::SettingsStrings::appVersionTitle, "Version %@", {*version}),
      ItemKind::version, [](const auto&) {}}};
}

std::size_t SettingsTableViewController::numberOfRowsInSection(ui::TableView&,
                                                               std::size_t section) {
  // Unknown sections report no rows.
  return section < itemMatrix_.size() ? itemMatrix_[section].size() : 0;
}

std::shared_ptr<ui::View> SettingsTableViewController::viewForHeaderInSection(ui::TableView&,
                                                                              std::size_t) {
  // An empty zero-sized view for every section's header; the footer does the same.
  return std::make_shared<ui::View>(ui::Rect{});
}

std::shared_ptr<ui::View> SettingsTableViewController::viewForFooterInSection(ui::TableView&,
                                                                              std::size_t) {
  return std::make_shared<ui::View>(ui::Rect{});
}

std::shared_ptr<ui::TableViewCell> SettingsTableViewController::cell(
    ui::IndexPath indexPath) const {
  using namespace settings_table_detail;
  const auto* row = item(indexPath);
  // An out-of-range index gets a blank cell, never null.
  if (!row) return std::make_shared<ui::TableViewCell>();
  auto cell = settingsCell(*row);
  // Sign-out is centred in the error colour, version and deletion are centred in the text colour,
  // and every other kind is a navigation row with a disclosure arrow.
  switch (row->kind) {
    case Kind::signOut:
      styleCentredCell(*cell, row->name, uikit::Styles::Color::error);
      break;
    case Kind::version:
      styleCentredCell(*cell, row->name, uikit::Styles::Color::text);
      // The version row cannot be tapped.
      cell->setUserInteractionEnabled(false);
      break;
    case Kind::deletion:
      styleCentredCell(*cell, row->name, uikit::Styles::Color::text);
      break;
    default:
      styleNavigationCell(*cell);
  }
  return cell;
}

void SettingsTableViewController::didSelect(ui::IndexPath indexPath) {
  // Deselected first, so the highlight is already gone when the user comes back.
  tableView_->deselectRow(indexPath, uikit::transitionsAnimate());
  const auto* row = item(indexPath);
  if (!row || !row->strategy) return;
  // A rebuild clears itemMatrix_, which would destroy the running strategy together with its item;
  // the copy keeps it alive until the call returns.
  const auto strategy = row->strategy;  // the action may rebuild the rows
  strategy(self());
}

// Shows the progress overlay while the profile is fetched; `done` runs on the main queue after,
// with the patient the service sent (null when the refresh failed).
void SettingsTableViewController::refreshCurrentUser(RefreshDone done) {
  // The overlay is shown only when one is installed.
  if (const auto hud = uikit::installedHud()) hud->showThemed(true);
  core::fetchCurrentUserRecord(
      uikit::ThemeConfiguration::container(), uikit::installedEffectPorts(),
      [done = std::move(done)](std::shared_ptr<const model::Patient> patient) {
        // The fetch may finish off the main queue, so the overlay and `done` are handled on the
        // main queue.
        uikit::runOnMain([done, patient = std::move(patient)] {
          // Dismissed before `done`, so any screen that `done` opens is not covered by the
          // overlay.
          if (const auto hud = uikit::installedHud()) hud->dismissThemed();
          if (done) done(patient);
        });
      });
}

// Refreshes the patient, then lists the plans of the fresh record, or of the one the store holds
// when the refresh failed. The fresh record is taken from the answer: the store may not have
// reduced it yet when the answer reaches the main queue. One refresh at a time opens one screen.
void SettingsTableViewController::openInsurance() {
  // Taps made during a refresh are ignored.
  if (openingInsurance_) return;
  openingInsurance_ = true;
  refreshCurrentUser([weak = std::weak_ptr(self())](const auto& fresh) {
    const auto screen = weak.lock();
    if (!screen) return;
    // Reset only when the screen still exists; a screen that is gone has nothing left to guard.
    screen->openingInsurance_ = false;
    if (fresh) {
      showInsuranceOf(screen, fresh);
    } else {
      // showInsurance reads the store's patient and itself opens nothing without a plan.
      showInsurance(screen);
    }
  });
}

void SettingsTableViewController::confirmSignOut() {
  // The confirming answer is styled destructive and calls signOut.
  uikit::presentNoYesAlert(self(),
                           texts::localized(texts::SettingsStrings::signOutAlertTitle, "Sign Out?"),
                           texts::localized(texts::SettingsStrings::signOutAlertBody,
                                            "Are you sure you want to sign out?"),
                           ui::AlertActionStyle::destructive, [weak = std::weak_ptr(self())] {
                             // Weak, so an open alert does not keep the screen alive.
                             if (const auto screen = weak.lock()) screen->signOut();
                           });
}

void SettingsTableViewController::signOut() {
  if (const auto& store = settings_table_detail::settingsMainStore()) {
    // The store is logged out first, then the host app's delegate is told, then the screen is
    // popped.
    store->dispatch(core::App::Action::logOut());
  }
  const auto ports = uikit::installedEffectPorts();
  // The delegate comes from a getter; either the getter or what it returns may be null, and then
  // nothing is told.
  if (const auto delegate = ports.delegate ? ports.delegate() : nullptr) delegate->userLoggedOut();
  if (const auto navigation = navigationController()) {
    // Pops the top controller of the navigation stack.
    navigation->popViewController(uikit::transitionsAnimate());
  }
}

void SettingsTableViewController::openSupport() {
  // The record refresh is started and not waited for; the support screen is pushed at once.
  core::fetchCustomer(uikit::ThemeConfiguration::container(), uikit::installedEffectPorts());
  if (const auto navigation = navigationController()) {
    navigation->pushViewController(SupportViewController::make(), true);
  }
}

void SettingsTableViewController::openSystemSettings() {
  // Both Permissions and Language end here.
  ui::Application::shared().open(ui::Application::openSettingsURLString);
}

void SettingsTableViewController::openTermsOfUse() {
  const auto& store = settings_table_detail::settingsMainStore();
  const auto customer = store ? store->state()->customer.value() : nullptr;
  // Without the organisation's record the built-in default terms address is used.
  const auto url = customer ? customer->termsOfServiceUrl
                            : std::string(model::Customer::kDefaultTermsOfServiceUrl);
  // An address that is not an http or https page opens nothing, with no message.
  if (!settings_table_detail::isWebPageAddress(url)) return;
  const auto browser = std::make_shared<ui::InAppBrowserViewController>(url);
  present(browser, uikit::transitionsAnimate());
  browser->setPreferredBarTintColor(uikit::Styles::color(uikit::Styles::Color::background));
  browser->setPreferredControlTintColor(uikit::Styles::color(uikit::Styles::Color::primary));
}

void SettingsTableViewController::openDeleteAccount() {
  uikit::pushFrom(self(), DeleteMyAccountViewController::make());
}

void SettingsTableViewController::openDebug() {
  uikit::pushFrom(self(), std::make_shared<shell::DebugViewController>());
}

void SettingsTableViewController::viewDidLoad() {
  ViewController::viewDidLoad();
  // The rows exist before setUpTable makes the screen the data source, so the table's first load
  // already has them.
  buildItemMatrix();
  view()->addSubview(tableView_);
  // Added before layOutTable, because the table's top constraint depends on whether a banner
  // exists.
  pinnedBanner_ = shell::addPinnedBanner(self(), false);
  layOutTable();
  setUpTable();
  navigationItem()->setTitle(texts::localized(texts::SettingsStrings::settingsTitle, "Settings"));
  // May be null; viewWillAppear and viewDidDisappear check it before use.
  backButton_ = uikit::addCancelOrBackArrow(self());
}

// Under the banner when there is one, else on all four edges.
void SettingsTableViewController::layOutTable() {
  const auto& root = view();
  auto& table = *tableView_;
  // Needed so the explicit constraints below are not fought by ones made from the frame.
  table.setTranslatesAutoresizingMaskIntoConstraints(false);
  ui::LayoutConstraint::activate({
      table.topAnchor().constraintEqualTo(pinnedBanner_ ? pinnedBanner_->bottomAnchor()
                                                        : root->topAnchor()),
      table.leadingAnchor().constraintEqualTo(root->leadingAnchor()),
      table.trailingAnchor().constraintEqualTo(root->trailingAnchor()),
      table.bottomAnchor().constraintEqualTo(root->bottomAnchor()),
  });
}

void SettingsTableViewController::setUpTable() {
  auto& table = *tableView_;
  // Held weakly by the table.
  table.setDataSource(std::weak_ptr<ui::TableViewDataSource>(self()));
  table.setDelegate(self());
  table.setAllowsSelection(true);
  table.setSeparatorStyle(ui::TableViewSeparatorStyle::singleLine);
  table.setBackgroundColor(uikit::Styles::color(uikit::Styles::Color::backgroundDark));
  // A one-point-wide spacer header, kHeaderSpacerHeight tall.
  table.setTableHeaderView(std::make_shared<ui::View>(ui::Rect{0, 0, 1, kHeaderSpacerHeight}));
  table.setCellLayoutMarginsFollowReadableWidth(false);
  const auto footer = uikit::BrandedFooterView::make();
  // The branded footer is kept but its logo is hidden.
  footer->logo()->setHidden(true);
  table.setTableFooterView(footer);
}

void SettingsTableViewController::viewWillAppear(bool animated) {
  ViewController::viewWillAppear(animated);
  // Subscribed on each appearance and cancelled on disappearance, so there is one subscription per
  // visit.
  if (const auto& store = settings_table_detail::settingsMainStore()) {
    store->publisher()
        .receive(platform::Runtime::shared()->mainQueue())
        .sink([weak = std::weak_ptr(self())](const core::AppStore::StatePtr& state) {
          if (const auto screen = weak.lock()) screen->observeState(*state);
        })
        .store(cancellables_);
  }
  if (backButton_) backButton_->observeStore();
}

void SettingsTableViewController::viewDidDisappear(bool animated) {
  ViewController::viewDidDisappear(animated);
  cancellables_.cancelAll();
  if (backButton_) backButton_->cancellables().cancelAll();
}

// Each watched field rebuilds the whole list once per new version.
void SettingsTableViewController::observeState(const core::App::State& state) {
  // Each field is checked separately, so one state carrying new versions of both the config and
  // the customer rebuilds the list twice.
  const auto screen = self();
  const auto rebuildList = [&screen] { screen->rebuild(); };
  core::DoWithVersion(screen, state.currentUser, rebuildList);
  core::DoWithVersion(screen, state.config, rebuildList);
  core::DoWithVersion(screen, state.customer, rebuildList);
}

void SettingsTableViewController::rebuild() {
  // The items are rebuilt before the reload, since the reload reads itemMatrix_ through the data
  // source.
  buildItemMatrix();
  tableView_->reloadData();
}

}  // namespace halvoran::settings
