/*
 * Drives the home screen's table of four sections: the shown person's stream cards, then three
 * single-card sections that appear only while the patient or customer allows them. Views are built
 * once at load; on each appearance the screen subscribes to the main store on the main queue and
 * asks for the customer, and viewDidDisappear cancels that subscription. Every delivered state
 * goes through handleStateUpdate, which runs a reaction only for fields whose version changed and
 * then keeps the state as the previous one. Stream reactions refill section 0, toggle the
 * empty-state overlay and start per-stream typing time-outs, each of which ends by dispatching a
 * typing-off action.
 */
#include "shell/home/PatientStreamPickerViewController.h"

#include <halvoran/HalvoranDelegate.h>

#include <algorithm>
#include <utility>

#include "core/di/DI.h"
#include "core/effects/ProfileEffects.h"
#include "core/state/MainStore.h"
#include "core/state/conversation/EventStreamAction.h"
#include "core/state/conversation/EventStreamState.h"
#include "core/state/models/Models.h"
#include "core/streams/StreamCards.h"
#include "core/versions/DoWithVersion.h"
#include "model/Customer.h"
#include "model/MembershipStream.h"
#include "model/Patient.h"
#include "platform/dispatch/Runtime.h"
#include "platform/texts/ConversationTexts.h"
#include "platform/texts/RecordsTexts.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/app/UiTimers.h"
#include "platform/ui/controller/SplitViewController.h"
#include "platform/ui/controller/TransitionCoordinator.h"
#include "platform/ui/values/Font.h"
#include "platform/ui/view/ImageView.h"
#include "shell/banner/PinnedBannerHost.h"
#include "shell/cards/HomeListLayout.h"
#include "shell/cards/SimplifiedCardCell.h"
#include "shell/home/HomeScreenDetail.h"
#include "shell/home/StreamCardCell.h"
#include "shell/unauthenticated/HostViews.h"
#include "uikit/controllers/ViewControllerUtilities.h"
#include "uikit/helpers/InstalledEffectPorts.h"
#include "uikit/helpers/ViewHelpers.h"
#include "uikit/theme/Styles.h"
#include "uikit/theme/ThemeConfiguration.h"
#include "uikit/views/BrandedFooterView.h"

namespace halvoran::shell {

namespace home_screen_detail {

using uikit::Styles;
using Home = PatientStreamPickerViewController;

// The store is resolved from the theme configuration's container on every call; each caller in
// this file treats a null store as a reason to skip its work.
const std::shared_ptr<core::AppStore>& homeMainStore() {
  return uikit::ThemeConfiguration::container().resolve(core::DI::Name::mainStore);
}

// Null when no store is registered, so callers must check before dereferencing.
Home::StatePtr homeCurrentState() {
  const auto& store = homeMainStore();
  return store ? store->state() : nullptr;
}

// Only the pad idiom makes currentDependentDidChange open the first stream on its own.
bool homeIsPad() {
  return ui::Screen::main().traitCollection().userInterfaceIdiom == ui::UserInterfaceIdiom::pad;
}

// The size of the home's larger texts: (body − 2) × 1.5.
ui::CGFloat homeTextSize() {
  // With a body font of 17 points this gives (17 − 2) × 1.5 = 22.5 points. The size follows the
  // user's preferred text size, which is why updateFonts recomputes it on trait changes.
  return (ui::Font::preferredFont(ui::TextStyle::body).pointSize() - 2) * Home::kTextFactor;
}

// The bundle's picture in the `primary` tint; an empty view when the bundle lacks it (the one
// error line names it).
std::shared_ptr<ui::View> cardIcon(std::string_view name) {
  const auto tint = Styles::color(Styles::Color::primary);
  auto icon = std::make_shared<ui::ImageView>();
  if (const auto picture = Styles::bundleImage(name)) icon->setImage(picture->withTintColor(tint));
  icon->setTintColor(tint);
  return icon;
}

// Each card builder pairs a fixed id constant from the header with an icon and two localized
// texts, each given with its English fallback.
UniversalCardCellModel careGuidanceCard() {
  return {Home::kCareGuidanceCardId, cardIcon("findCareClipboardIcon"),
          texts::localized(texts::CareGuidanceStrings::findLocalCareTitleLabel, "Find Local Care"),
          texts::localized(texts::CareGuidanceStrings::careGuidancePickerCellDetailsLabel,
                           "Locate in-network doctors, specialists, care centers near you.")};
}

UniversalCardCellModel goalsCard() {
  return {Home::kGoalsCardId, cardIcon("healthGoalsTarget"),
          texts::localized(texts::PatientGoalsStrings::cardCellHeaderLabel, "Health Goals"),
          texts::localized(texts::PatientGoalsStrings::cardCellDescriptionLabel,
                           "View your personalized health goals")};
}

UniversalCardCellModel labsCard() {
  return {Home::kLabsCardId, cardIcon("medicalRecordsLabsIcon"),
          texts::localized(texts::MedicalRecordsStrings::labsTitleLabel, "Labs"),
          texts::localized(texts::MedicalRecordsStrings::labsCardDescriptionLabel,
                           "View lab orders and final results")};
}

// One card section: the card when `shown`, else no rows.
uikit::DataSource<UniversalCardCellModel>::Section cardSection(bool shown,
                                                               UniversalCardCellModel (*card)()) {
  uikit::DataSource<UniversalCardCellModel>::Section rows;
  // The row carries kSimplifiedCardIdentifier, the reuse id that setUpTableView registers for
  // SimplifiedCardCell, so the table can dequeue a cell for it.
  if (shown) rows.emplace_back(card(), Home::kSimplifiedCardIdentifier);
  return rows;
}

std::string sectionTitle(Home::Section section) {
  using texts::PatientStreamStrings;
  // Every Section value has a case, so the switch returns a title for each of the four sections.
  switch (section) {
    case Home::streams:
      return texts::localized(PatientStreamStrings::accessCareSectionTitle, "Access Care");
    case Home::costAndQuality:
      return texts::localized(PatientStreamStrings::inPersonSectionTitle, "In Person Care");
    case Home::goals:
      return texts::localized(PatientStreamStrings::goalsSectionTitle, "Goals");
    case Home::medicalRecords:
      return texts::localized(PatientStreamStrings::medicalRecordsSectionTitle, "Medical Records");
  }
  // Reached only for a value outside the four sections, which gives an empty title.
  return {};
}

// The person shown: the chosen dependent, else the signed-in patient, else nobody.
std::optional<std::int64_t> shownPersonId(const core::App::State& state) {
  if (const auto& dependent = state.currentDependent.value()) return dependent->id;
  if (const auto& user = state.currentUser.value()) return user->id;
  return std::nullopt;
}

}  // namespace home_screen_detail

using home_screen_detail::homeMainStore;
using uikit::Styles;

PatientStreamPickerViewController::PatientStreamPickerViewController(
    Tag, TimerFactory buildTimer, std::shared_ptr<ui::TableView> tableView,
    std::shared_ptr<core::AnalyticsSender> analytics)
    : buildTimer_(std::move(buildTimer)),
      tableView_(std::move(tableView)),
      header_(UserHeaderViewController::make()),
      analytics_(std::move(analytics)) {
  // Only the signed-in user seeds the id here; a chosen dependent replaces it once
  // currentDependentDidChange or currentUserDidChange runs.
  if (const auto state = home_screen_detail::homeCurrentState()) {
    if (const auto& user = state->currentUser.value()) currentPatientId_ = user->id;
  }
  // Headers are built in section order, so sectionHeaders_[s] is the header of section s;
  // viewForHeaderInSection, sectionHeader and updateFonts all rely on that indexing.
  for (std::size_t section = 0; section < kSectionCount; ++section) {
    sectionHeaders_.push_back(
        makeStreamSectionHeader(home_screen_detail::sectionTitle(static_cast<Section>(section))));
  }
}

std::shared_ptr<PatientStreamPickerViewController> PatientStreamPickerViewController::make(
    TimerFactory buildTimer, std::shared_ptr<ui::TableView> tableView,
    std::shared_ptr<core::AnalyticsSender> analytics) {
  // An empty factory falls back to real main-queue timers; a caller may pass its own factory to
  // control when typing time-outs fire.
  if (!buildTimer) buildTimer = scheduledTimerFactory();
  return std::make_shared<PatientStreamPickerViewController>(
      Tag{}, std::move(buildTimer), std::move(tableView), std::move(analytics));
}

PatientStreamPickerViewController::TimerFactory
PatientStreamPickerViewController::scheduledTimerFactory() {
  // The returned handle captures the timer id, so cancelling it cancels that one scheduled delay.
  return [](double seconds, std::function<void()> fire) {
    const auto id = ui::UiTimers::after(ui::UiTimers::Seconds(seconds), std::move(fire));
    return platform::Cancellable([id] { ui::UiTimers::cancel(id); });
  };
}

std::shared_ptr<PatientStreamPickerViewController> PatientStreamPickerViewController::self() {
  // shared_from_this needs a shared_ptr that already owns the screen, which make provides; calling
  // self or weakSelf from the constructor would fail.
  return std::static_pointer_cast<PatientStreamPickerViewController>(shared_from_this());
}

std::weak_ptr<PatientStreamPickerViewController> PatientStreamPickerViewController::weakSelf() {
  return self();
}

const std::shared_ptr<uikit::DefaultSectionHeader>&
PatientStreamPickerViewController::sectionHeader(Section section) const {
  // at throws std::out_of_range for an index past the four headers built in the constructor.
  return sectionHeaders_.at(section);
}

std::shared_ptr<uikit::DefaultSectionHeader>
PatientStreamPickerViewController::makeStreamSectionHeader(const std::string& title) {
  // The frame takes the main screen's width at the moment the header is made and a height of
  // kSectionHeaderHeight (40).
  const auto width = ui::Screen::main().bounds().width();
  auto header = uikit::DefaultSectionHeader::make(Styles::color(Styles::Color::background),
                                                  ui::Rect{0, 0, width, kSectionHeaderHeight});
  // The title starts flush with the table, which already sits kTableSideInset (16) in from the
  // view's sides.
  header->leadingInset = 0;
  const auto& label = header->label();
  label->setText(title);
  label->setAccessibilityLabel(title);
  label->setFont(ui::Font::boldSystemFont(home_screen_detail::homeTextSize()));
  header->setAccessibilityLabel(title);
  return header;
}

// ---- views

void PatientStreamPickerViewController::viewDidLoad() {
  // setUpViews must come first, because addHeader puts the header into the container that
  // setUpViews adds to the view.
  ViewController::viewDidLoad();
  setUpViews();
  addHeader();
  installFooter();
}

void PatientStreamPickerViewController::setUpViews() {
  view()->setBackgroundColor(Styles::color(Styles::Color::background));
  // The banner is added before the header container, because the container's top anchors to the
  // banner's bottom when a banner exists.
  pinnedBanner_ = addPinnedBanner(self(), true);
  // The table's top constraint refers to the container, so the container must already be in the
  // view hierarchy when the table is set up.
  setUpHeaderContainer();
  setUpTableView();
  // Set up after the table, since the overlay pins to the table's edges and, being added later,
  // sits above it.
  setUpEmptyState();
}

// Under the banner when there is one, else at the view's top, full width.
void PatientStreamPickerViewController::setUpHeaderContainer() {
  const auto& root = view();
  auto& container = *userHeaderContainerView_;
  // The container has no height constraint of its own; its height comes from the header view that
  // addHeader pins inside it.
  root->addSubview(userHeaderContainerView_);
  container.setTranslatesAutoresizingMaskIntoConstraints(false);
  ui::LayoutConstraint::activate({
      container.leadingAnchor().constraintEqualTo(root->leadingAnchor()),
      container.trailingAnchor().constraintEqualTo(root->trailingAnchor()),
      container.topAnchor().constraintEqualTo(pinnedBanner_ ? pinnedBanner_->bottomAnchor()
                                                            : root->topAnchor()),
  });
}

void PatientStreamPickerViewController::setUpTableView() {
  // Without a table nothing is laid out here. setUpEmptyState then adds the overlay unpinned, and
  // installFooter adds no footer.
  if (!tableView_) return;
  const auto& root = view();
  auto& table = *tableView_;
  root->addSubview(tableView_);
  table.setTranslatesAutoresizingMaskIntoConstraints(false);
  // The table fills the space between the header container's bottom and the view's bottom, inset
  // 16 points on each side.
  ui::LayoutConstraint::activate({
      table.leadingAnchor().constraintEqualTo(root->leadingAnchor(), kTableSideInset),
      table.trailingAnchor().constraintEqualTo(root->trailingAnchor(), -kTableSideInset),
      table.bottomAnchor().constraintEqualTo(root->bottomAnchor()),
      table.topAnchor().constraintEqualTo(userHeaderContainerView_->bottomAnchor()),
  });
  table.setBackgroundColor(Styles::color(Styles::Color::background));
  table.setAllowsSelection(true);
  table.setSeparatorStyle(ui::TableViewSeparatorStyle::none);
  table.setIndicatorStyle(ui::ScrollIndicatorStyle::white);
  // Headers and rows size themselves, with estimates of 35 and 160 points; visible headers get
  // this automatic height through heightForHeaderInSection.
  table.setSectionHeaderHeight(ui::TableView::automaticDimension);
  table.setEstimatedSectionHeaderHeight(kHeaderHeight);
  table.setRowHeight(ui::TableView::automaticDimension);
  table.setEstimatedRowHeight(kRowHeight);
  // These two reuse ids must match the ids the data sources put on their rows: kReuseIdentifier in
  // showStreams and kSimplifiedCardIdentifier in cardSection.
  table.registerFactory(std::string(StreamCardCell::kReuseIdentifier),
                        [](const std::string& id) { return StreamCardCell::make(id); });
  table.registerFactory(kSimplifiedCardIdentifier,
                        [](const std::string& id) { return SimplifiedCardCell::make(id); });
  // The data source is handed over as a weak pointer, so the table does not keep the screen alive
  // through it.
  table.setDataSource(std::weak_ptr<ui::TableViewDataSource>(self()));
  table.setDelegate(self());
}

// The overlay covers the whole table, card sections included, while the person has no streams.
void PatientStreamPickerViewController::setUpEmptyState() {
  auto& container = *noActiveStreamsContainerView_;
  container.setBackgroundColor(Styles::color(Styles::Color::background));
  container.setContentCompressionResistancePriority(ui::LayoutPriority::required(),
                                                    ui::LayoutAxis::vertical);
  // Hidden until showStreams finds no streams for the shown person.
  container.setHidden(true);
  view()->addSubview(noActiveStreamsContainerView_);
  if (tableView_) pinToTableEdges(container, *tableView_);
  auto& text = *noActiveStreamsTextView_;
  text.setEditable(false);
  text.setSelectable(true);
  text.setScrollEnabled(true);
  // Phone numbers and links in the customer's message are detected and drawn with the link
  // attributes set below. The view is selectable but not editable.
  text.setDataDetectorTypes(ui::dataDetectorPhoneNumber | ui::dataDetectorLink);
  ui::TextAttributes link;
  link.foregroundColor = Styles::color(Styles::Color::link);
  link.underlineColor = Styles::color(Styles::Color::link);
  link.underlineStyle = ui::UnderlineStyle::single;
  text.setLinkTextAttributes(std::move(link));
  text.setTextColor(Styles::color(Styles::Color::text));
  text.setTextAlignment(ui::TextAlignment::center);
  // Required vertical compression resistance on both the container and the text keeps the message
  // from being squeezed below its full height.
  text.setContentCompressionResistancePriority(ui::LayoutPriority::required(),
                                               ui::LayoutAxis::vertical);
  container.addSubview(noActiveStreamsTextView_);
  text.setTranslatesAutoresizingMaskIntoConstraints(false);
  ui::LayoutConstraint::activate({
      text.leadingAnchor().constraintEqualTo(container.leadingAnchor(), kEmptyTextInset),
      text.trailingAnchor().constraintEqualTo(container.trailingAnchor(), -kEmptyTextInset),
      text.topAnchor().constraintEqualTo(container.topAnchor(), kEmptyTextInset),
      text.bottomAnchor().constraintEqualTo(container.bottomAnchor(), -kEmptyTextInset),
  });
  // Applies the first fonts, which needs the section headers built in the constructor; trait
  // changes apply them again later.
  updateFonts();
}

void PatientStreamPickerViewController::addHeader() {
  // Standard child containment: register the child, add its view, then tell it the move has
  // finished.
  addChild(header_);
  userHeaderContainerView_->addSubview(header_->view());
  // Pinning the header to all edges is what gives the container its height.
  uikit::pinToEdges(*header_->view(), *userHeaderContainerView_);
  header_->didMove(self());
}

void PatientStreamPickerViewController::installFooter() {
  if (!tableView_) return;
  const auto footer = uikit::BrandedFooterView::make();
  footer->setBackgroundColor(Styles::color(Styles::Color::background));
  footer->extendedView()->setBackgroundColor(Styles::color(Styles::Color::background));
  // The footer keeps the screen's background colour but shows no logo.
  footer->logo()->setHidden(true);
  tableView_->setTableFooterView(footer);
}

void PatientStreamPickerViewController::updateFonts() {
  const auto size = home_screen_detail::homeTextSize();
  // Both texts use the same size from homeTextSize: regular weight for the empty-state message and
  // bold for the section titles.
  noActiveStreamsTextView_->setFont(ui::Font::systemFont(size, ui::FontWeight::regular));
  for (const auto& header : sectionHeaders_) {
    header->label()->setFont(ui::Font::boldSystemFont(size));
  }
}

void PatientStreamPickerViewController::reloadTable() {
  if (tableView_) tableView_->reloadData();
}

// ---- lifecycle

void PatientStreamPickerViewController::viewWillAppear(bool animated) {
  ViewController::viewWillAppear(animated);
  // Subscribes on every appearance; viewDidDisappear cancels it through cancellables_.
  observeStore();
  fetchCustomer();
}

// While on screen every state arrives on the main queue; the subscription holds the screen weakly.
void PatientStreamPickerViewController::observeStore() {
  const auto& store = homeMainStore();
  if (!store) return;
  store->publisher()
      .receive(platform::Runtime::shared()->mainQueue())
      .sink([weak = weakSelf()](const StatePtr& state) {
        // prevState_ is read as the previous state before handleStateUpdate replaces it at its
        // end.
        if (const auto screen = weak.lock()) screen->handleStateUpdate(state, screen->prevState_);
      })
      .store(cancellables_);
}

// The answer reaches the screen as a new customer in the state.
void PatientStreamPickerViewController::fetchCustomer() {
  // Skipped when no store is registered, since nothing would receive the answer.
  if (!homeMainStore()) return;
  core::fetchCustomer(uikit::ThemeConfiguration::container(), uikit::installedEffectPorts());
}

void PatientStreamPickerViewController::viewDidAppear(bool animated) {
  ViewController::viewDidAppear(animated);
  // These flags are cleared on every appearance, so each appearance can handle the open stream and
  // a pending labs notice again.
  handledActiveStreamAfterInitialization_ = false;
  handlePendingLabsNotificationAfterInitialization_ = false;
  // Clearing this lets requestInAppReviewOnce ask once more during the new appearance.
  didRequestInAppReview_ = false;
}

void PatientStreamPickerViewController::viewDidDisappear(bool animated) {
  ViewController::viewDidDisappear(animated);
  cancellables_.cancelAll();
}

void PatientStreamPickerViewController::traitCollectionDidChange(
    const std::optional<ui::TraitCollection>& previous) {
  ViewController::traitCollectionDidChange(previous);
  // homeTextSize follows the preferred body font, so the fonts are recomputed and the rows
  // reloaded to pick up the new size.
  updateFonts();
  reloadTable();
}

void PatientStreamPickerViewController::viewWillTransition(
    ui::Size size, const std::shared_ptr<ui::TransitionCoordinator>& coordinator) {
  ViewController::viewWillTransition(size, coordinator);
  // Reloads both along the size-change animation and at its completion; the weak capture lets the
  // screen go away meanwhile.
  const auto reload = [weak = weakSelf()] {
    if (const auto screen = weak.lock()) screen->reloadTable();
  };
  coordinator->animateAlongside(reload, reload);
}

// ---- table

std::size_t PatientStreamPickerViewController::itemCount(std::size_t section) const {
  // Each data source is updated at its own section index (for example, goals at 2), so rows are
  // read at that same index. A missing section counts as zero rows.
  const auto count = [section](const auto& source) {
    const auto rows = source.dataSource().rows(static_cast<std::int64_t>(section));
    return rows ? rows->size() : std::size_t{0};
  };
  switch (section) {
    case streams:
      return count(streamsDataSource_);
    case costAndQuality:
      return count(costAndQualityDataSource_);
    case goals:
      return count(goalsDataSource_);
    case medicalRecords:
      return count(medicalRecordsDataSource_);
    // Any index past the four sections has no rows.
    default:
      return 0;
  }
}

std::size_t PatientStreamPickerViewController::numberOfSections(ui::TableView&) {
  return kSectionCount;
}

std::size_t PatientStreamPickerViewController::numberOfRowsInSection(ui::TableView&,
                                                                     std::size_t section) {
  return itemCount(section);
}

std::shared_ptr<ui::TableViewCell> PatientStreamPickerViewController::cellForRowAt(
    ui::TableView& tableView, ui::IndexPath indexPath) {
  switch (indexPath.section) {
    case streams:
      return streamsDataSource_.cellForRowAt(tableView, indexPath);
    case costAndQuality:
      return costAndQualityDataSource_.cellForRowAt(tableView, indexPath);
    case goals:
      return goalsDataSource_.cellForRowAt(tableView, indexPath);
    case medicalRecords:
      return medicalRecordsDataSource_.cellForRowAt(tableView, indexPath);
    default:
      // A section outside the four gets a plain empty cell rather than null.
      return std::make_shared<ui::TableViewCell>();
  }
}

// "Access Care" always has its header; a card section only while it holds its card.
std::shared_ptr<ui::View> PatientStreamPickerViewController::viewForHeaderInSection(
    ui::TableView&, std::size_t section) {
  if (section >= kSectionCount) return nullptr;
  if (section != streams && itemCount(section) == 0) return nullptr;
  return sectionHeaders_[section];
}

std::optional<ui::CGFloat> PatientStreamPickerViewController::heightForHeaderInSection(
    ui::TableView& tableView, std::size_t section) {
  if (section >= kSectionCount) return 0;
  // Matches the rule in viewForHeaderInSection, so an empty card section takes no header space;
  // visible headers use the table's header height, which is automatic.
  if (section != streams && itemCount(section) == 0) return 0;
  return tableView.sectionHeaderHeight();
}

std::optional<ui::IndexPath> PatientStreamPickerViewController::willSelectRowAt(
    ui::TableView&, ui::IndexPath indexPath) {
  // Every row can be selected as it is; what a tap does is handled in didSelectRowAt.
  return indexPath;
}

bool PatientStreamPickerViewController::shouldHighlightRowAt(ui::TableView&, ui::IndexPath) {
  return true;
}

// ---- state

void PatientStreamPickerViewController::handleStateUpdate(const StatePtr& state,
                                                          const StatePtr& previousState) {
  // A null state is ignored, and prevState_ keeps the last real state.
  if (!state) return;
  const auto screen = self();
  const auto& models = *state->models;
  // The reactions run in this fixed order on one state. When several fields change at once, the
  // stream rows are refilled before the dependent, the open stream, the user and the customer are
  // handled.
  core::DoWithVersion(screen, models.streamViewModels, [&] { streamViewModelsDidChange(*state); });
  core::DoWithVersion(screen, state->currentDependent, [&] { currentDependentDidChange(*state); });
  core::DoWithVersion(screen, state->activeStream->stream,
                      [&] { activeStreamDidChange(*state, previousState); });
  core::DoWithVersion(screen, state->currentUser, [&] { currentUserDidChange(*state); });
  core::DoWithVersion(screen, state->customer, [&] { customerDidChange(); });
  // The pending navigations run on every delivery, not only on a version change, so a request
  // still in the state is retried.
  handlePendingLabsNavigation(*state);
  handlePendingNotificationCenterNavigation(*state);
  // Stored last, so every reaction above still sees the earlier state through previousState.
  prevState_ = state;
}

std::vector<core::StreamViewModel> PatientStreamPickerViewController::showStreams(
    const core::App::State& state) {
  auto models = core::currentPatientStreamViewModels(state);
  uikit::DataSource<core::StreamViewModel>::Section rows;
  rows.reserve(models.size());
  for (const auto& model : models) rows.emplace_back(model, StreamCardCell::kReuseIdentifier);
  // Replaces every row of section 0 with the shown person's streams, each tagged with the stream
  // card's reuse id, then reloads the whole table.
  streamsDataSource_.dataSource().update(streams, std::move(rows));
  reloadTable();
  // With zero streams the overlay is shown and raised above the table, covering the card sections
  // too; with one or more it is hidden.
  noActiveStreamsContainerView_->setHidden(!models.empty());
  if (models.empty()) view()->bringSubviewToFront(noActiveStreamsContainerView_);
  return models;
}

void PatientStreamPickerViewController::streamViewModelsDidChange(const core::App::State& state) {
  // After the rows are rebuilt, the open stream's row is selected again so the refilled list still
  // marks it.
  scheduleTypingTimeouts(showStreams(state));
  selectActiveStreamRow(state);
}

void PatientStreamPickerViewController::currentDependentDidChange(const core::App::State& state) {
  // The id switches to the chosen dependent, or back to the signed-in patient when the dependent
  // is cleared.
  currentPatientId_ = home_screen_detail::shownPersonId(state);
  const auto models = showStreams(state);
  // On a pad with at least one stream, the first stream is opened on the main queue through a weak
  // pointer. On a phone, or with no streams, nothing opens.
  if (home_screen_detail::homeIsPad() && !models.empty()) {
    uikit::runOnMain([weak = weakSelf(), first = models.front()] {
      if (const auto screen = weak.lock()) screen->openStream(first);
    });
  }
  scheduleTypingTimeouts(models);
}

// Each stream has its own time-out, restarted only when that stream's typing notices grew: two
// streams typing at once both clear, and a renewed notice delays only its own stream.
void PatientStreamPickerViewController::scheduleTypingTimeouts(
    const std::vector<core::StreamViewModel>& models) {
  for (const auto& model : models) {
    if (!model.typing) continue;
    // operator[] creates an entry with zero notices and an empty timer the first time a stream is
    // seen typing.
    auto& timeout = typingTimers_[model.id];
    // For example, a stream with 5 notices and a running timer is skipped when 5 arrives again. A
    // 6 starts a new timer, and assigning it drops the old handle, which by the TimerFactory
    // contract stops that timer.
    if (timeout.timer.isActive() && timeout.notices == model.typingNotices) continue;
    timeout.notices = model.typingNotices;
    timeout.timer = buildTimer_(kTypingTimeout, [weak = weakSelf(), id = model.id] {
      const auto screen = weak.lock();
      if (!screen) return;
      const std::string streamId = id;  // the entry erased may hold this very timer
      screen->typingTimers_.erase(streamId);
      // The entry is erased before dispatching, so the next typing notice for this stream starts a
      // fresh entry and timer.
      screen->hideTypingIndicator(streamId);
    });
  }
}

void PatientStreamPickerViewController::hideTypingIndicator(
    const std::optional<std::string>& streamId) {
  if (!streamId) return;
  if (const auto& store = homeMainStore()) {
    // Reports an empty participant list with typing set to false for that stream.
    store->dispatch(core::EventStream::Action::participantsTyping(*streamId, {}, false));
  }
}

// The shown person stays the chosen dependent when the signed-in patient changes.
void PatientStreamPickerViewController::currentUserDidChange(const core::App::State& state) {
  const auto& user = state.currentUser.value();
  // Without a signed-in user nothing changes, and the care-guidance section keeps its previous
  // rows.
  if (!user) return;
  currentPatientId_ = home_screen_detail::shownPersonId(state);
  showCaptureEmailSSOIfNeeded(user);
  // The care-guidance card is shown only while the patient has cost-and-quality data.
  costAndQualityDataSource_.dataSource().update(
      costAndQuality, home_screen_detail::cardSection(user->costAndQuality != nullptr,
                                                      &home_screen_detail::careGuidanceCard));
}

void PatientStreamPickerViewController::customerDidChange() {
  const auto state = home_screen_detail::homeCurrentState();
  // Reads the customer from the store's current state, not from the delivered one. With no state
  // or no customer, the message is empty and the goals and labs sections have no rows.
  const auto customer = state ? state->customer.value() : nullptr;
  noActiveStreamsTextView_->setText(customer ? customer->noStreamsAccessMessage : std::string());
  goalsDataSource_.dataSource().update(
      goals, home_screen_detail::cardSection(customer && customer->patientGoalsEnabled,
                                             &home_screen_detail::goalsCard));
  medicalRecordsDataSource_.dataSource().update(
      medicalRecords, home_screen_detail::cardSection(customer && customer->labOrderingEnabled,
                                                      &home_screen_detail::labsCard));
  reloadTable();
  // The review request needs a customer, because only the customer's settings can enable it.
  if (customer) requestInAppReviewOnce(*customer);
}

// At most once per appearance; the request counts as made even when the host set no delegate.
void PatientStreamPickerViewController::requestInAppReviewOnce(const model::Customer& customer) {
  if (!customer.inAppReviewEnabled || didRequestInAppReview_) return;
  if (const auto delegate = installedHostDelegate()) delegate->requestInAppReview();
  didRequestInAppReview_ = true;
}

void PatientStreamPickerViewController::selectActiveStreamRow(const core::App::State& state) {
  const auto& active = state.activeStream->stream.value();
  // With no open stream, the current selection is left as it is.
  if (!active) return;
  const auto models = core::currentPatientStreamViewModels(state);
  // Matches by stream id; view models without a stream never match.
  const auto found = std::find_if(models.begin(), models.end(), [&](const auto& model) {
    return model.stream && model.stream->id == active->id;
  });
  if (found == models.end()) return;
  // The row is marked only inside a split view controller; on a phone nothing is selected.
  if (splitViewController()) selectRow(*found, streams);
}

void PatientStreamPickerViewController::selectRow(const core::StreamViewModel& model,
                                                  std::size_t section) {
  if (!tableView_) return;
  // Rows are always read from section 0 and matched by view model id; `section` only sets the
  // index path of the selected row.
  const auto rows = streamsDataSource_.dataSource().rows(streams);
  if (rows) {
    for (std::size_t row = 0; row < rows->size(); ++row) {
      if ((*rows)[row].first.id != model.id) continue;
      // The first matching row is selected without animation or scrolling.
      tableView_->selectRow(ui::IndexPath{section, row}, false, ui::TableViewScrollPosition::none);
      return;
    }
  }
  // When no row matches, or the section has no rows, the current selection is cleared, animated as
  // transitionsAnimate decides.
  uikit::deselectSelectedRow(*tableView_, uikit::transitionsAnimate());
}

}  // namespace halvoran::shell
