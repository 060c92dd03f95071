/*
 * Runs the screen for choosing which family member the app acts for. make injects the table view.
 * On load, the table is pinned to the root and given the data source, this controller as its
 * delegate and the two cell factories. While the screen is visible it subscribes to the main store
 * and rebuilds its single section from the family list, and the subscriptions are dropped when it
 * disappears. Picking a row dispatches that member's dependent and dismisses the screen; the
 * section footer's button opens the My Family screen.
 */
#include "shell/family/FamilyPickerViewController.h"

#include <string>
#include <utility>
#include <vector>

#include "core/di/DI.h"
#include "core/state/MainStore.h"
#include "core/state/app/AppAction.h"
#include "core/state/models/Models.h"
#include "core/versions/DoWithVersion.h"
#include "platform/dispatch/Runtime.h"
#include "platform/texts/AccountTexts.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/controller/NavigationController.h"
#include "settings/family/MyFamilyViewController.h"
#include "shell/family/FamilyPickerCell.h"
#include "uikit/controllers/StyledNavigation.h"
#include "uikit/controllers/ViewControllerUtilities.h"
#include "uikit/theme/Styles.h"
#include "uikit/theme/ThemeConfiguration.h"
#include "uikit/views/BrandedFooterView.h"
#include "uikit/views/EmptyTableViewCell.h"
#include "uikit/views/StyledTableView.h"

namespace halvoran::shell {

namespace family_picker_detail {
constexpr const char* kEmptyCellIdentifier = "EmptyTableViewCell";

const std::shared_ptr<core::AppStore>& pickerMainStore() {
  return uikit::ThemeConfiguration::container().resolve(core::DI::Name::mainStore);
}

// Read from the main screen's traits, not from this controller's, so it reflects the device.
bool isPad() {
  return ui::Screen::main().traitCollection().userInterfaceIdiom == ui::UserInterfaceIdiom::pad;
}
}  // namespace family_picker_detail

FamilyPickerViewController::FamilyPickerViewController(Tag,
                                                       std::shared_ptr<ui::TableView> tableView)
    : tableView_(std::move(tableView)) {}

std::shared_ptr<FamilyPickerViewController> FamilyPickerViewController::make(
    std::shared_ptr<ui::TableView> tableView) {
  // The private Tag keeps construction to make.
  return std::make_shared<FamilyPickerViewController>(Tag{}, std::move(tableView));
}

std::shared_ptr<FamilyPickerViewController> FamilyPickerViewController::self() {
  return std::static_pointer_cast<FamilyPickerViewController>(shared_from_this());
}

void FamilyPickerViewController::viewDidLoad() {
  ViewController::viewDidLoad();
  uikit::addLeftCancelButton(self());
  setTitle(texts::localized(texts::FamilyStrings::selectPatientTitle, "Select Patient"));
  setupTableView();
  // The target is weak, so the button does not keep the controller alive.
  footer_->button()->addTarget(std::weak_ptr(self()), &FamilyPickerViewController::footerTapped,
                               ui::touchUpInside);
}

void FamilyPickerViewController::setupTableView() {
  // With no table injected, the screen shows only its root view, and reload skips reloadData.
  if (!tableView_) return;
  const auto& root = view();
  auto& table = *tableView_;
  root->addSubview(tableView_);
  table.setTranslatesAutoresizingMaskIntoConstraints(false);
  ui::LayoutConstraint::activate({
      table.topAnchor().constraintEqualTo(root->topAnchor()),
      table.leadingAnchor().constraintEqualTo(root->leadingAnchor()),
      table.trailingAnchor().constraintEqualTo(root->trailingAnchor()),
      table.bottomAnchor().constraintEqualTo(root->bottomAnchor()),
  });
  table.setBackgroundColor(uikit::Styles::color(uikit::Styles::Color::background));
  table.setAllowsSelection(true);
  // The table gets only a weak reference to the data source, so the controller's member must keep
  // it alive.
  table.setDataSource(std::weak_ptr<ui::TableViewDataSource>(dataSource_));
  table.setSeparatorStyle(ui::TableViewSeparatorStyle::singleLine);
  table.setIndicatorStyle(ui::ScrollIndicatorStyle::white);
  table.setDelegate(self());
  // The estimate matches the fixed row height that heightForRowAt returns.
  table.setEstimatedRowHeight(kRowHeight);
  table.registerFactory(FamilyPickerCell::kReuseIdentifier,
                        [](const std::string& id) { return FamilyPickerCell::make(id); });
  table.registerFactory(family_picker_detail::kEmptyCellIdentifier,
                        [](const std::string& id) { return uikit::EmptyTableViewCell::make(id); });
  const auto brand = uikit::BrandedFooterView::make();
  brand->logo()->setHidden(true);
  table.setTableFooterView(brand);
}

void FamilyPickerViewController::viewWillAppear(bool animated) {
  ViewController::viewWillAppear(animated);
  // Subscribing on each appearance is balanced by viewDidDisappear cancelling every stored
  // subscription, so repeated visits do not stack up sinks.
  observeFamily();
}

void FamilyPickerViewController::viewDidDisappear(bool animated) {
  ViewController::viewDidDisappear(animated);
  cancellables_.cancelAll();
}

// While on screen, each new version of the family list replaces the rows once.
void FamilyPickerViewController::observeFamily() {
  const auto& store = family_picker_detail::pickerMainStore();
  if (!store) return;
  store->publisher()
      .receive(platform::Runtime::shared()->mainQueue())
      .sink([weak = std::weak_ptr(self())](const core::AppStore::StatePtr& state) {
        const auto picker = weak.lock();
        if (!picker) return;
        core::DoWithVersion(picker, state->models->familyPatients,
                            [&picker, &state] { picker->reload(*state); });
      })
      .store(cancellables_);
}

void FamilyPickerViewController::reload(const core::App::State& state) {
  // All members go into section 0 with the picker cell's identifier, replacing the previous rows;
  // an empty family gives an empty section.
  uikit::DataSource<model::FamilyPatient>::Section rows;
  for (const auto& member : state.models->familyPatients.value()) {
    rows.emplace_back(member, FamilyPickerCell::kReuseIdentifier);
  }
  dataSource_->dataSource().update(0, std::move(rows));
  if (tableView_) tableView_->reloadData();
}

void FamilyPickerViewController::didSelectRowAt(ui::TableView&, ui::IndexPath indexPath) {
  // A row that no longer exists yields a null dependent, which is still dispatched.
  const auto* row = dataSource_->dataSource().item(indexPath);
  core::App::State::DependentPtr dependent = row ? row->first.dependent : nullptr;
  if (const auto& store = family_picker_detail::pickerMainStore()) {
    store->dispatch(core::App::Action::updateCurrentDependent(std::move(dependent)));
  }
  // The screen closes after any selection, whether or not a store was there to receive it.
  dismiss(uikit::transitionsAnimate());
}

void FamilyPickerViewController::footerTapped() {
  // The My Family screen is built before checking for a navigation controller; without one,
  // nothing is shown.
  const auto family = settings::MyFamilyViewController::make(uikit::StyledTableView::make());
  family->setTitle(texts::localized(texts::FamilyStrings::myFamilyTitle, "My Family"));
  const auto navigation = navigationController();
  if (!navigation) return;
  // Other devices push it onto this stack; on the pad idiom it is wrapped in a styled navigation
  // controller and presented as a form sheet.
  if (!family_picker_detail::isPad()) {
    navigation->pushViewController(family, uikit::transitionsAnimate());
    return;
  }
  const auto wrapper = uikit::styled(family);
  wrapper->setModalPresentationStyle(ui::ModalPresentationStyle::formSheet);
  navigation->present(wrapper, uikit::transitionsAnimate());
}

std::optional<ui::CGFloat> FamilyPickerViewController::heightForRowAt(ui::TableView&,
                                                                      ui::IndexPath) {
  return kRowHeight;
}

std::shared_ptr<ui::View> FamilyPickerViewController::viewForHeaderInSection(ui::TableView&,
                                                                             std::size_t) {
  // No header view is given, but heightForHeaderInSection still reserves kHeaderHeight points,
  // leaving a blank gap above the rows.
  return nullptr;
}

std::optional<ui::CGFloat> FamilyPickerViewController::heightForHeaderInSection(ui::TableView&,
                                                                                std::size_t) {
  return kHeaderHeight;
}

std::shared_ptr<ui::View> FamilyPickerViewController::viewForFooterInSection(ui::TableView&,
                                                                             std::size_t) {
  // The same footer view, carrying the My Family button, is returned for every section, and its
  // height is left to automatic sizing.
  return footer_;
}

std::optional<ui::CGFloat> FamilyPickerViewController::heightForFooterInSection(ui::TableView&,
                                                                                std::size_t) {
  return ui::TableView::automaticDimension;
}

}  // namespace halvoran::shell
