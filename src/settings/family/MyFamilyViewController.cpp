/*
 * Builds the "My Family" settings list from the app's main store and keeps it current while the
 * screen is visible. make() creates the screen and then its row source, whose presenter needs the
 * screen's shared pointer. viewDidLoad lays out the table with a text header and a footer.
 * viewWillAppear subscribes to the store on the main queue, and viewDidDisappear cancels that
 * subscription. Each state that carries a signed-in patient rebuilds section 0 through handleState
 * and reloadRows. Row taps open a dependent's profile, and the add-dependent cell calls back into
 * didTapAddDependent.
 */
#include "settings/family/MyFamilyViewController.h"

#include <string>
#include <utility>

#include "core/analytics/SegmentPayload.h"
#include "core/analytics/ServiceAnalyticsSender.h"
#include "core/di/DI.h"
#include "core/state/MainStore.h"
#include "core/versions/DoWithVersion.h"
#include "platform/dispatch/Runtime.h"
#include "platform/texts/AccountTexts.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/values/Font.h"
#include "settings/SettingsRowActions.h"
#include "settings/family/AddMinorDependentViewController.h"
#include "settings/family/FamilySettingCell.h"
#include "uikit/controllers/ViewControllerUtilities.h"
#include "uikit/helpers/ViewHelpers.h"
#include "uikit/theme/Styles.h"
#include "uikit/theme/ThemeConfiguration.h"
#include "uikit/views/BrandedFooterView.h"

namespace halvoran::settings {
namespace my_family_detail {

using Strings = texts::FamilyStrings;

// Resolves the main store from the theme container; callers test the result before using it.
const std::shared_ptr<core::AppStore>& familyStore() {
  return uikit::ThemeConfiguration::container().resolve(core::DI::Name::mainStore);
}

ui::Color themed(uikit::Styles::Color color) {
  return uikit::Styles::color(color);
}

// One text run in the given font and the theme's text colour.
ui::TextAttributes headerRun(const ui::Font& font) {
  ui::TextAttributes attributes;
  attributes.font = font;
  attributes.foregroundColor = themed(uikit::Styles::Color::text);
  return attributes;
}

// The bold title run and the regular body run, each in the text colour.
ui::AttributedString headerText() {
  // Both runs use the body text size less two points; for example, a 17-point body font gives
  // 15-point runs.
  const ui::CGFloat size = ui::Font::preferredFont(ui::TextStyle::body).pointSize() - 2;
  ui::AttributedString text(
      texts::localized(Strings::myFamilyHeaderTitle,
                       "Managing your family’s health has never been this easy"),
      headerRun(ui::Font::boldSystemFont(size)));
  // The two line breaks leave one empty line between the bold title and the regular body.
  text.append(ui::AttributedString(
      "\n\n" + texts::localized(Strings::myFamilyHeaderBody,
                                "Your minor dependents are a part of your account; chatting on "
                                "behalf of them requires no extra logins or complicated steps. "
                                "Simply switch between profiles and start chatting with a "
                                "provider."),
      headerRun(ui::Font::systemFont(size))));
  return text;
}

// Reports the tap that opens the add-dependent form, with a new sender built on the theme
// container for each event.
void trackAddDependentTap() {
  core::SegmentPayload::Metadata metadata;
  metadata.pageName = "patient_settings";
  metadata.clickType = "add_minor_dependent_modal_trigger";
  core::ServiceAnalyticsSender sender(uikit::ThemeConfiguration::container());
  core::sendSegmentEvent({"product_patient_dependent_linking", std::move(metadata)}, sender);
}

}  // namespace my_family_detail

MyFamilyViewController::MyFamilyViewController(Tag, std::shared_ptr<ui::TableView> tableView)
    : tableView_(std::move(tableView)) {
  const auto& store = my_family_detail::familyStore();
  // The signed-in patient at construction, left null when there is no store; it is not refreshed
  // by later states.
  if (store) currentUser_ = store->state()->currentUser.value();
  // Built eagerly so that viewForHeaderInSection can hand back the same view every time it is
  // asked.
  titleHeader_ = makeTitleHeader();
}

std::shared_ptr<MyFamilyViewController> MyFamilyViewController::make(
    std::shared_ptr<ui::TableView> tableView) {
  auto screen = std::make_shared<MyFamilyViewController>(Tag{}, std::move(tableView));
  // Set here rather than in the constructor because the presenter takes the screen's shared
  // pointer, and shared_from_this cannot be used until make_shared has returned.
  screen->dataSource_ = std::make_shared<Rows>(FamilySettingPresenter{screen});
  return screen;
}

std::shared_ptr<MyFamilyViewController> MyFamilyViewController::self() {
  // Valid only after make(), because it needs the shared pointer that owns this screen.
  return std::static_pointer_cast<MyFamilyViewController>(shared_from_this());
}

std::shared_ptr<uikit::DefaultSectionHeader> MyFamilyViewController::makeTitleHeader() const {
  // Sized to the screen's width rather than the table's, because the table has no width yet when
  // the constructor runs.
  const auto width = ui::Screen::main().bounds().size.width;
  auto header = uikit::DefaultSectionHeader::make(ui::Rect{{0, 0}, {width, kTitleHeaderHeight}});
  header->leadingInset = kTitleHeaderInset;
  header->label()->setText(texts::localized(my_family_detail::Strings::myFamilyTitle, "My Family"));
  // Forces constraints and layout now so that the label is placed before the table first measures
  // the header.
  header->setNeedsUpdateConstraints();
  header->updateConstraintsIfNeeded();
  header->layoutIfNeeded();
  return header;
}

// ---- lifecycle

void MyFamilyViewController::viewDidLoad() {
  ViewController::viewDidLoad();
  setupViews();
}

void MyFamilyViewController::viewWillAppear(bool animated) {
  ViewController::viewWillAppear(animated);
  // The subscription is made on every appearance and dropped in viewDidDisappear, so states are
  // handled only while the screen is visible. The weak capture keeps the store from holding the
  // screen alive.
  if (const auto& store = my_family_detail::familyStore()) {
    store->publisher()
        .receive(platform::Runtime::shared()->mainQueue())
        .sink([weak = std::weak_ptr(self())](const core::AppStore::StatePtr& state) {
          if (const auto screen = weak.lock()) screen->handleState(*state);
        })
        .store(cancellables_);
  }
  // The back arrow watches the store only while the screen is visible, matching the cancel in
  // viewDidDisappear.
  if (backButton_) backButton_->observeStore();
}

void MyFamilyViewController::viewDidAppear(bool animated) {
  ViewController::viewDidAppear(animated);
  // Clears the highlight left on a dependent row after coming back from that dependent's profile.
  if (tableView_) uikit::deselectSelectedRow(*tableView_, uikit::transitionsAnimate());
}

void MyFamilyViewController::viewDidLayoutSubviews() {
  ViewController::viewDidLayoutSubviews();
  // Runs on every layout pass; fitHeader returns early when the height is unchanged, so this does
  // not reload the table again and again.
  fitHeader();
}

void MyFamilyViewController::viewDidDisappear(bool animated) {
  ViewController::viewDidDisappear(animated);
  cancellables_.cancelAll();
  if (backButton_) backButton_->cancellables().cancelAll();
}

void MyFamilyViewController::traitCollectionDidChange(
    const std::optional<ui::TraitCollection>& previous) {
  ViewController::traitCollectionDidChange(previous);
  // Rebuilds the visible cells after a trait change, such as appearance or text size.
  if (tableView_) tableView_->reloadData();
}

// ---- set-up

void MyFamilyViewController::setupViews() {
  const auto me = self();
  // The back button is added even when there is no table; without a table, the header and table
  // set-up are skipped.
  backButton_ = uikit::addCancelOrBackArrow(me);
  if (!tableView_) return;
  view()->addSubview(tableView_);
  uikit::pinToEdges(*tableView_, *view());
  setUpHeaderText();
  setUpTable();
}

void MyFamilyViewController::setUpHeaderText() {
  header_->setEditable(false);
  header_->setAttributedText(my_family_detail::headerText());
  header_->setTextContainerInset(kHeaderTextInsets);
  header_->setBackgroundColor(my_family_detail::themed(uikit::Styles::Color::background));
  header_->setAdjustsFontForContentSizeCategory(true);
  // Fits the header before the table takes it, so the table reads its fitted height.
  fitHeader();
  tableView_->setTableHeaderView(header_);
}

// The header text as wide as the table and as high as its text; the rows move with its height.
// Nothing before the table has a width.
void MyFamilyViewController::fitHeader() {
  if (!tableView_) return;
  const auto width = tableView_->bounds().width();
  if (width <= 0) return;
  const auto before = header_->frame().size;
  // Keeps the old height while the width changes, so that sizeToFit only computes the height for
  // the new width.
  header_->setFrame({{0, 0}, {width, before.height}});
  header_->sizeToFit();
  if (header_->frame().size == before) return;
  // Setting the header view again makes the table read the new height and move its rows.
  tableView_->setTableHeaderView(header_);
  tableView_->reloadData();
}

void MyFamilyViewController::setUpTable() {
  auto& table = *tableView_;
  table.setBackgroundColor(my_family_detail::themed(uikit::Styles::Color::background));
  table.setAllowsSelection(true);
  // The table keeps only a weak reference, so dataSource_ is what keeps the row source alive.
  table.setDataSource(std::weak_ptr<ui::TableViewDataSource>(dataSource_));
  table.setSeparatorStyle(ui::TableViewSeparatorStyle::singleLine);
  table.setIndicatorStyle(ui::ScrollIndicatorStyle::white);
  // This screen handles selection and the section header.
  table.setDelegate(self());
  table.setEstimatedRowHeight(rowHeight);
  table.setEstimatedSectionHeaderHeight(kEstimatedHeaderHeight);
  table.setRowHeight(ui::TableView::automaticDimension);
  table.setScrollEnabled(true);
  // One factory for each reuse identifier that reloadRows uses.
  table.registerFactory(FamilySettingCell::kReuseIdentifier,
                        [](const std::string& id) { return FamilySettingCell::make(id); });
  table.registerFactory(FamilySettingAddDependentCell::kReuseIdentifier, [](const std::string& id) {
    return FamilySettingAddDependentCell::make(id);
  });
  const auto footer = uikit::BrandedFooterView::make();
  footer->logo()->setHidden(true);
  table.setTableFooterView(footer);
}

// ---- rows

// Once for each version of the signed-in patient.
void MyFamilyViewController::handleState(const core::App::State& state) {
  const auto& patient = state.currentUser.value();
  // Without a signed-in patient the rows stay as they were.
  if (!patient) return;
  core::DoWithVersion(self(), state.currentUser,
                      [this, &patient, &state] { reloadRows(*patient, state); });
}

void MyFamilyViewController::reloadRows(const model::Patient& patient,
                                        const core::App::State& state) {
  uikit::DataSource<FamilySettingsModel>::Section rows;
  // Dependent rows come first, in the patient's order, and the add-dependent row is last. For
  // example, two dependents with linking enabled give three rows, and the add row is at index 2.
  for (const auto& dependent : patient.dependents) {
    rows.emplace_back(FamilySettingsModel::dependent(dependent),
                      FamilySettingCell::kReuseIdentifier);
  }
  const auto& customer = state.customer.value();
  // The add row needs both a customer in the state and its linking flag; with no customer, the add
  // row is left out.
  if (customer && customer->isDependentLinkingEnabled) {
    rows.emplace_back(FamilySettingsModel::addDependent(),
                      FamilySettingAddDependentCell::kReuseIdentifier);
  }
  // Only section 0 is used, and it is replaced whole on each rebuild.
  dataSource_->dataSource().replace(0, std::move(rows));
  if (tableView_) tableView_->reloadData();
}

// ---- table

std::shared_ptr<ui::View> MyFamilyViewController::viewForHeaderInSection(ui::TableView&,
                                                                         std::size_t) {
  // Every section gets the same "My Family" title view.
  return titleHeader_;
}

std::optional<ui::CGFloat> MyFamilyViewController::heightForHeaderInSection(ui::TableView&,
                                                                            std::size_t) {
  // The header's height comes from its constraints, starting from the 35-point estimate.
  return ui::TableView::automaticDimension;
}

std::optional<ui::CGFloat> MyFamilyViewController::heightForRowAt(ui::TableView&, ui::IndexPath) {
  return ui::TableView::automaticDimension;
}

void MyFamilyViewController::didSelectRowAt(ui::TableView&, ui::IndexPath indexPath) {
  // Null for an index path outside the rows, which makes the tap do nothing.
  const auto* row = dataSource_->dataSource().item(indexPath);
  if (!row) return;
  const auto* member = std::get_if<FamilySettingsModel::Dependent>(&row->first.row);
  // Only dependent rows open a profile; the add-dependent row reacts only through its cell's
  // button.
  if (member) showEditFamilyMember(self(), member->dependent);
}

void MyFamilyViewController::didTapAddDependent() {
  const auto form = AddMinorDependentViewController::make();
  form->setTitle(texts::localized(
      texts::AddMinorDependentStrings::addAMinorDependentNavigationTitle, "Add a dependent"));
  // The form is pushed before the tap is reported, so analytics never delays the navigation.
  uikit::pushFrom(self(), form);
  my_family_detail::trackAddDependentTap();
}

}  // namespace halvoran::settings
