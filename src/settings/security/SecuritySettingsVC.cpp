#include "settings/security/SecuritySettingsVC.h"

#include <string>
#include <utility>

#include "core/di/DI.h"
#include "core/effects/ProfileEffects.h"
#include "core/state/MainStore.h"
#include "core/versions/DoWithVersion.h"
#include "forms/settings/AMSecSettingsModel.h"
#include "forms/settings/SettingsAMFormScreen.h"
#include "model/Patient.h"
#include "platform/dispatch/Runtime.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controller/TransitionCoordinator.h"
#include "platform/ui/values/Font.h"
#include "settings/rows/FormInputCells.h"
#include "settings/security/SecSettingsAMFormBuilder.h"
#include "uikit/controllers/StyledNavigation.h"
#include "uikit/controllers/ViewControllerUtilities.h"
#include "uikit/helpers/InstalledEffectPorts.h"
#include "uikit/theme/Styles.h"
#include "uikit/theme/ThemeConfiguration.h"
#include "uikit/views/StyledTableView.h"

namespace halvoran::settings {

namespace security_settings_screen_detail {

constexpr const char* kEmailRow = "email";
constexpr const char* kMfaPhoneRow = "mfa_phone_number";
constexpr ui::CGFloat kHeaderSizeDrop = 2;

std::shared_ptr<const model::Patient> signedInPatient() {
  const auto& store = uikit::ThemeConfiguration::container().resolve(core::DI::Name::mainStore);
  return store ? store->state()->currentUser.value() : nullptr;
}

ui::CGFloat headerTextSize() {
  return ui::Font::preferredFont(ui::TextStyle::body).pointSize() - kHeaderSizeDrop;
}

// The form a row of this kind opens; nothing for a kind without one.
std::optional<SecSettingsAMFormBuilder::Built> formFor(const FieldType& type,
                                                       const model::Patient& patient) {
  if (std::holds_alternative<field_type::Password>(type)) {
    return SecSettingsAMFormBuilder::makeChangePasswordScreen();
  }
  if (std::holds_alternative<field_type::Email>(type)) {
    return SecSettingsAMFormBuilder::makeChangeEmailScreen();
  }
  if (std::holds_alternative<field_type::MfaPhone>(type)) {
    return SecSettingsAMFormBuilder::makeMFAPhoneNumberScreen(patient.mfaChannel);
  }
  return std::nullopt;
}

}  // namespace security_settings_screen_detail

SecuritySettingsVC::SecuritySettingsVC(Tag, std::vector<FormFieldInputPtr> securityFields)
    : securityFields_(std::move(securityFields)) {}

std::shared_ptr<SecuritySettingsVC> SecuritySettingsVC::make(
    std::vector<FormFieldInputPtr> securityFields) {
  return std::make_shared<SecuritySettingsVC>(Tag{}, std::move(securityFields));
}

std::shared_ptr<SecuritySettingsVC> SecuritySettingsVC::self() {
  return std::static_pointer_cast<SecuritySettingsVC>(shared_from_this());
}

// ---- lifecycle

void SecuritySettingsVC::viewDidLoad() {
  ViewController::viewDidLoad();
  setupView();
  uikit::DataSource<FormFieldInputPtr>::Section section;
  for (const auto& row : securityFields_) section.emplace_back(row, kReuseIdentifier);
  rows_->dataSource().update(0, std::move(section));
  tableView_->reloadData();
}

void SecuritySettingsVC::viewWillAppear(bool animated) {
  ViewController::viewWillAppear(animated);
  if (backButton_) backButton_->observeStore();
  observeStore();
}

void SecuritySettingsVC::viewDidDisappear(bool animated) {
  ViewController::viewDidDisappear(animated);
  if (backButton_) backButton_->cancellables().cancelAll();
  cancellables_.cancelAll();
}

void SecuritySettingsVC::traitCollectionDidChange(
    const std::optional<ui::TraitCollection>& previous) {
  ViewController::traitCollectionDidChange(previous);
  if (!tableView_) return;
  mainSectionHeader_->label()->setFont(
      ui::Font::systemFont(security_settings_screen_detail::headerTextSize()));
  tableView_->reloadData();
}

void SecuritySettingsVC::viewWillTransition(
    ui::Size size, const std::shared_ptr<ui::TransitionCoordinator>& coordinator) {
  ViewController::viewWillTransition(size, coordinator);
  if (!coordinator) return;
  coordinator->animateAlongside({}, [weak = std::weak_ptr(self())] {
    if (const auto screen = weak.lock()) screen->reloadTable();
  });
}

// Each new version of the current user (a reload, a form's change) is copied into the rows.
void SecuritySettingsVC::observeStore() {
  const auto& store = uikit::ThemeConfiguration::container().resolve(core::DI::Name::mainStore);
  if (!store) return;
  store->publisher()
      .receive(platform::Runtime::shared()->mainQueue())
      .sink([weak = std::weak_ptr(self())](const core::AppStore::StatePtr& state) {
        const auto screen = weak.lock();
        if (!screen) return;
        core::DoWithVersion(screen, state->currentUser, [&screen] { screen->refreshFields(); });
      })
      .store(cancellables_);
}

// ---- set-up

void SecuritySettingsVC::setupView() {
  const auto me = self();
  if (traitCollection().userInterfaceIdiom == ui::UserInterfaceIdiom::pad) {
    uikit::addLeftCancelButton(me);
  } else {
    backButton_ = uikit::addBackArrow(me);
  }
  view()->setBackgroundColor(uikit::Styles::color(uikit::Styles::Color::backgroundDark));
  refreshControl_->setTintColor(uikit::Styles::color(uikit::Styles::Color::text));
  refreshControl_->addTarget(std::weak_ptr(me), &SecuritySettingsVC::updatePatientInfo,
                             ui::valueChanged);
  mainSectionHeader_ = makeSecurityHeader();
  setUpTable();
}

void SecuritySettingsVC::setUpTable() {
  const auto me = self();
  tableView_ = uikit::StyledTableView::make({}, ui::TableViewStyle::insetGrouped);
  auto& table = *tableView_;
  table.setBackgroundColor(uikit::Styles::color(uikit::Styles::Color::backgroundDark));
  table.setAllowsSelection(true);
  table.setDataSource(std::weak_ptr<ui::TableViewDataSource>(me));
  table.setDelegate(me);
  table.setSeparatorStyle(ui::TableViewSeparatorStyle::singleLine);
  table.setSeparatorInset({});
  table.setIndicatorStyle(ui::ScrollIndicatorStyle::white);
  table.setSectionHeaderHeight(ui::TableView::automaticDimension);
  table.setEstimatedSectionHeaderHeight(headerHeight);
  table.setRowHeight(ui::TableView::automaticDimension);
  table.setEstimatedRowHeight(rowHeight);
  table.setRefreshControl(refreshControl_);
  table.setShowsVerticalScrollIndicator(true);
  table.setScrollEnabled(true);
  table.setContentSizeObserver([weak = std::weak_ptr(me)](ui::Size size) {
    if (const auto screen = weak.lock()) screen->followContentHeight(size);
  });
  table.setTableFooterView(std::make_shared<ui::View>());
  table.registerClass<AMFormInputCell>(kReuseIdentifier);
  const auto& root = view();
  root->addSubview(tableView_);
  table.setTranslatesAutoresizingMaskIntoConstraints(false);
  ui::LayoutConstraint::activate({
      table.topAnchor().constraintEqualTo(root->topAnchor()),
      table.leadingAnchor().constraintEqualTo(root->leadingAnchor()),
      table.trailingAnchor().constraintEqualTo(root->trailingAnchor()),
      table.bottomAnchor().constraintEqualTo(root->bottomAnchor()),
  });
}

// The height follows the content but yields to the edge pins, so a long list scrolls inside the
// screen and a short one leaves the rest of the screen to the background.
void SecuritySettingsVC::followContentHeight(ui::Size size) {
  if (tableHeight_) {
    tableHeight_->setConstant(size.height);
    return;
  }
  tableHeight_ = tableView_->heightAnchor().constraintEqualToConstant(size.height);
  tableHeight_->setPriority(ui::LayoutPriority{kTableHeightPriority});
  tableHeight_->setActive(true);
}

// No text: the header only leaves room above the rows.
std::shared_ptr<uikit::DefaultSectionHeader> SecuritySettingsVC::makeSecurityHeader() const {
  const auto width = ui::Screen::main().bounds().size.width;
  auto header =
      uikit::DefaultSectionHeader::make(uikit::Styles::color(uikit::Styles::Color::backgroundDark),
                                        ui::Rect{{0, 0}, {width, kHeaderFrameHeight}});
  header->leadingInset = kHeaderInset;
  header->trailingInset = kHeaderInset;
  header->topInset = kHeaderVerticalInset;
  header->bottomInset = kHeaderVerticalInset;
  const auto& label = header->label();
  label->setFont(ui::Font::systemFont(security_settings_screen_detail::headerTextSize()));
  label->setTextColor(uikit::Styles::color(uikit::Styles::Color::text));
  label->setNumberOfLines(0);
  label->setLineBreakMode(ui::LineBreakMode::byWordWrapping);
  label->setText("");
  header->setAccessibilityLabel("");
  header->setNeedsUpdateConstraints();
  return header;
}

// ---- the rows

void SecuritySettingsVC::refreshFields() {
  using namespace security_settings_screen_detail;
  const auto patient = signedInPatient();
  if (!patient) return;
  for (const auto& row : securityFields_) {
    if (row->name() == kEmailRow) {
      row->setFieldType(FieldType::email(securityEmailText(patient->email)));
    } else if (row->name() == kMfaPhoneRow) {
      row->setFieldType(FieldType::mfaPhone(patient->mfaPhoneNumber.value_or("")));
    }
  }
  reloadTable();
}

void SecuritySettingsVC::reloadTable() {
  if (tableView_) tableView_->reloadData();
}

void SecuritySettingsVC::updatePatientInfo() {
  core::fetchCurrentUser(uikit::ThemeConfiguration::container(), uikit::installedEffectPorts(),
                         [weak = std::weak_ptr(self())](bool) {
                           platform::Runtime::shared()->mainQueue()->async([weak] {
                             if (const auto screen = weak.lock())
                               screen->refreshControl_->endRefreshing();
                           });
                         });
}

void SecuritySettingsVC::didUpdateField() {
  updatePatientInfo();
}

// ---- forms

void SecuritySettingsVC::openForm(const FormFieldInputPtr& row) {
  const auto patient = security_settings_screen_detail::signedInPatient();
  if (!row || !patient) return;
  auto built = security_settings_screen_detail::formFor(row->fieldType(), *patient);
  const auto navigation = navigationController();
  if (!built || !navigation) return;
  auto model = forms::AMSecSettingsModel::make(std::move(built->first));
  const auto form = forms::SettingsAMFormScreen::make(std::move(built->second), std::move(model));
  form->setDelegate(std::weak_ptr<EditProfileFieldViewControllerDelegate>(self()));
  const auto wrapper = uikit::styled(form);
  wrapper->setModalPresentationStyle(ui::ModalPresentationStyle::formSheet);
  wrapper->setPreferredContentSize(kFormSize);
  navigation->present(wrapper, uikit::transitionsAnimate());
}

// ---- table

std::size_t SecuritySettingsVC::numberOfSections(ui::TableView&) {
  return 1;
}

std::size_t SecuritySettingsVC::numberOfRowsInSection(ui::TableView& tableView,
                                                      std::size_t section) {
  return section == 0 ? rows_->numberOfRowsInSection(tableView, 0) : 0;
}

std::shared_ptr<ui::TableViewCell> SecuritySettingsVC::cellForRowAt(ui::TableView& tableView,
                                                                    ui::IndexPath indexPath) {
  if (indexPath.section != 0) return std::make_shared<ui::TableViewCell>();
  return rows_->cellForRowAt(tableView, indexPath);
}

std::shared_ptr<ui::View> SecuritySettingsVC::viewForHeaderInSection(ui::TableView&,
                                                                     std::size_t section) {
  return section == 0 ? mainSectionHeader_ : nullptr;
}

std::optional<ui::CGFloat> SecuritySettingsVC::heightForHeaderInSection(ui::TableView&,
                                                                        std::size_t section) {
  return section == 0 ? ui::TableView::automaticDimension : 0;
}

void SecuritySettingsVC::didSelectRowAt(ui::TableView&, ui::IndexPath indexPath) {
  if (indexPath.section != 0) return;
  const auto* row = rows_->dataSource().item(indexPath);
  if (row && row->first && !row->first->disabled()) openForm(row->first);
}

}  // namespace halvoran::settings
