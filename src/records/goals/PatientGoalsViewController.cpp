/*
 * Lists a patient's goals for one status at a time: a scrollable segmented control over a table of
 * goal cards, with an empty state shown over the table. viewDidAppear, pull-to-refresh and segment
 * choice all call loadFirst on the Loader, which calls fetchPatientGoals with status_ and an
 * optional page. The Loader passes the answer to its first rule (showGoals) or its next rule
 * (appendGoals). Both end in showRows, which replaces section 0 wholly and reloads the table.
 * willDisplay lets the Loader ask for the next page as rows scroll into view. cellForRowAt styles
 * each card for the current status and time, and a row tap pushes the detail screen and sends an
 * event.
 */
#include "records/goals/PatientGoalsViewController.h"

#include <boost/json.hpp>
#include <utility>

#include "core/effects/RecordsEffects.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/view/LayoutConstraint.h"
#include "records/goals/GoalActions.h"
#include "records/goals/PatientGoalDetailViewController.h"
#include "shell/cards/UniversalCardCell.h"
#include "uikit/controllers/ViewControllerUtilities.h"
#include "uikit/helpers/InstalledEffectPorts.h"
#include "uikit/theme/Styles.h"
#include "uikit/theme/ThemeConfiguration.h"

namespace halvoran::records {
namespace goals_list_detail {

using Goals = std::vector<model::PatientGoal::Data>;

// The answer's groups in the order the list reads them.
std::array<const std::optional<model::PatientGoal>*, 4> groupsOf(const model::PatientGoals& g) {
  // Pointers into `g`, valid only while `g` lives.
  return {&g.active, &g.upcoming, &g.completed, &g.abandoned};
}

const model::PatientGoal* firstPresent(const model::PatientGoals& goals) {
  for (const auto* group : groupsOf(goals)) {
    // The first group present is returned even if it holds no rows; the result is null when all
    // four are absent.
    if (*group) return &**group;
  }
  return nullptr;
}

std::optional<std::int64_t> nextOf(const model::PatientGoal& group) {
  // A group without links has no next page.
  return group.links ? group.links->next : std::nullopt;
}

}  // namespace goals_list_detail

PatientGoalsViewController::PatientGoalsViewController(
    Tag, std::string emptyStatePatientGoalsText, std::int64_t patientId,
    std::shared_ptr<core::AnalyticsSender> analytics)
    : emptyText_(std::move(emptyStatePatientGoalsText)),
      patientId_(patientId),
      analytics_(std::move(analytics)),
      loader_(makeLoader()) {}

std::shared_ptr<PatientGoalsViewController> PatientGoalsViewController::make(
    std::string emptyStatePatientGoalsText, std::int64_t patientId,
    std::shared_ptr<core::AnalyticsSender> analytics) {
  return std::make_shared<PatientGoalsViewController>(Tag{}, std::move(emptyStatePatientGoalsText),
                                                      patientId, std::move(analytics));
}

std::shared_ptr<PatientGoalsViewController> PatientGoalsViewController::self() {
  return std::static_pointer_cast<PatientGoalsViewController>(shared_from_this());
}

// The rules see the screen through `this`: the loader is a member, so it and its answers go
// with the screen.
PatientGoalsViewController::Loader PatientGoalsViewController::makeLoader() {
  Loader::Rules rules;
  // A first-page answer replaces what is shown.
  rules.first = [this](model::PatientGoals goals) { showGoals(goals); };
  rules.next = [this](model::PatientGoals goals, Page) {
    // A later page is added after section 0's current rows, or after none if the section is empty.
    appendGoals(goals,
                goalsDataSource_->dataSource().items(0).value_or(goals_list_detail::Goals{}));
  };
  // The HUD is dismissed only for an answer to the first request (no page).
  rules.arrived = [](std::optional<Page> page) {
    const auto hud = uikit::installedEffectPorts().hud;
    if (hud && !page) hud->dismissThemed();
  };
  return Loader([this](std::optional<Page> page,
                       Loader::Reply reply) { fetchPatientGoals(page, std::move(reply)); },
                std::move(rules));
}

void PatientGoalsViewController::viewDidLoad() {
  ViewController::viewDidLoad();
  setupView();
}

void PatientGoalsViewController::viewWillAppear(bool animated) {
  ViewController::viewWillAppear(animated);
  if (backButton_) backButton_->observeStore();
}

void PatientGoalsViewController::viewDidAppear(bool animated) {
  ViewController::viewDidAppear(animated);
  // Each appearance, such as a return from a goal's details, loads the first page again.
  fetchInitialPatientGoals();
}

void PatientGoalsViewController::viewDidDisappear(bool animated) {
  ViewController::viewDidDisappear(animated);
  if (backButton_) backButton_->cancellables().cancelAll();
}

void PatientGoalsViewController::traitCollectionDidChange(
    const std::optional<ui::TraitCollection>& previous) {
  ViewController::traitCollectionDidChange(previous);
  // Reloading styles every visible card again, so it follows the new traits.
  tableView_->reloadData();
}

// ---- loading

void PatientGoalsViewController::fetchInitialPatientGoals() {
  loader_.loadFirst();
}

void PatientGoalsViewController::fetchPatientGoals(std::optional<Page> page, Loader::Reply reply) {
  boost::json::object params;
  // The first request sends no page, and every request carries the selected status.
  if (page) params["page"] = *page;
  params["status"] = status_;
  core::fetchGoals(uikit::ThemeConfiguration::container(), uikit::installedEffectPorts(),
                   patientId_, std::make_shared<const boost::json::object>(std::move(params)),
                   std::move(reply));
}

void PatientGoalsViewController::showGoals(const model::PatientGoals& goals) {
  // Only the first group present decides emptiness: if it has no rows, the empty state shows even
  // when later groups have rows.
  const auto* decides = goals_list_detail::firstPresent(goals);
  if (!decides || decides->data.empty()) {
    // Nothing else changes: the rows of an earlier load stay under the empty state, and so does
    // the page to ask for next.
    empty_.view->setHidden(false);
    return;
  }
  empty_.view->setHidden(true);
  // Each non-empty group replaces section 0 and sets the next page in turn, so the last non-empty
  // group in list order is what remains shown.
  for (const auto* group : goals_list_detail::groupsOf(goals)) {
    if (!*group || (*group)->data.empty()) continue;
    loader_.setNextPage(goals_list_detail::nextOf(**group));
    showRows((*group)->data);
  }
}

void PatientGoalsViewController::appendGoals(const model::PatientGoals& goals,
                                             std::vector<model::PatientGoal::Data> rows) {
  // Only the first group present counts for a later page.
  const auto* group = goals_list_detail::firstPresent(goals);
  if (!group) {
    // Nothing usable arrived: the rows and the next page stay as they were.
    tableView_->reloadData();
    return;
  }
  loader_.setNextPage(goals_list_detail::nextOf(*group));
  // The current rows are moved in first and the new page's rows are copied after them.
  showRows(std::move(rows), group->data);
}

// One section built in place: a long list is moved, not copied again, when a page joins it.
void PatientGoalsViewController::showRows(std::vector<model::PatientGoal::Data> rows,
                                          const std::vector<model::PatientGoal::Data>& more) {
  uikit::DataSource<model::PatientGoal::Data>::Section section;
  // Reserving the full size lets a single allocation hold both parts.
  section.reserve(rows.size() + more.size());
  for (auto& goal : rows) section.emplace_back(std::move(goal), kCellIdentifier);
  for (const auto& goal : more) section.emplace_back(goal, kCellIdentifier);
  // Section 0 is replaced wholly, then the table is reloaded.
  goalsDataSource_->dataSource().replace(0, std::move(section));
  tableView_->reloadData();
}

// ---- segments

const std::shared_ptr<uikit::ScrollableSegmentedControlView>&
PatientGoalsViewController::scrollableSegmentControlView() {
  // Created on first use; setupTable anchors the table to it, so setupSegments must run first.
  if (!segmentView_) segmentView_ = uikit::ScrollableSegmentedControlView::make();
  return segmentView_;
}

const ui::Action& PatientGoalsViewController::segmentAction(std::size_t index) {
  // `at` throws for an index past the segments; each action is built once and cached per index.
  auto& action = segmentActions_.at(index);
  if (!action) {
    const auto& segment = kSegments.at(index);
    action = ui::Action{texts::localized(segment.key, segment.title),
                        std::nullopt,
                        {},
                        [weak = std::weak_ptr(self()), status = segment.status](const ui::Action&) {
                          if (const auto screen = weak.lock()) screen->selectStatus(status);
                        }};
  }
  return *action;
}

void PatientGoalsViewController::selectStatus(std::string_view status) {
  // The old rows stay until the new status's first answer replaces them.
  status_ = std::string(status);
  fetchInitialPatientGoals();
}

// ---- views

void PatientGoalsViewController::setupView() {
  backButton_ = uikit::addCancelOrBackArrow(self());
  refreshControl_->setTintColor(uikit::Styles::color(uikit::Styles::Color::text));
  // Pulling to refresh loads the first page again.
  refreshControl_->addTarget(std::weak_ptr(self()),
                             &PatientGoalsViewController::fetchInitialPatientGoals,
                             ui::valueChanged);
  loader_.setRefreshControl(refreshControl_);
  view()->setBackgroundColor(uikit::Styles::color(uikit::Styles::Color::background));
  // The segments must precede the table, which anchors below them, and the table must precede the
  // empty state laid out against it.
  setupSegments();
  setupTable();
  setupEmptyStateView();
}

void PatientGoalsViewController::setupSegments() {
  std::vector<std::string> titles;
  for (const auto& segment : kSegments) {
    titles.push_back(texts::localized(segment.key, segment.title));
  }
  const auto& segments = scrollableSegmentControlView();
  auto control = std::make_shared<uikit::ScrollableSegmentedControl>(std::move(titles));
  // The first segment is shown as selected.
  control->setSelectedSegmentIndex(0);
  // Action i is bound to segment i, with the same index into kSegments.
  for (std::size_t i = 0; i < kSegments.size(); ++i) control->setAction(segmentAction(i), i);
  segments->setSegmentedControl(std::move(control));
  segments->setupViews();
  const auto& root = view();
  segments->setTranslatesAutoresizingMaskIntoConstraints(false);
  root->addSubview(segments);
  ui::LayoutConstraint::activate({
      segments->topAnchor().constraintEqualTo(root->topAnchor(), kSegmentTop),
      segments->leadingAnchor().constraintEqualTo(root->leadingAnchor(), kSegmentInset),
      segments->trailingAnchor().constraintEqualTo(root->trailingAnchor(), -kSegmentInset),
  });
}

void PatientGoalsViewController::setupTable() {
  const auto& root = view();
  auto& table = *tableView_;
  table.setTranslatesAutoresizingMaskIntoConstraints(false);
  root->addSubview(tableView_);
  // The table fills the space below the segments, inset kTableInset at each side.
  ui::LayoutConstraint::activate({
      table.topAnchor().constraintEqualTo(segmentView_->bottomAnchor()),
      table.leadingAnchor().constraintEqualTo(root->leadingAnchor(), kTableInset),
      table.trailingAnchor().constraintEqualTo(root->trailingAnchor(), -kTableInset),
      table.bottomAnchor().constraintEqualTo(root->bottomAnchor()),
  });
  styleRecordsTable(table, refreshControl_, kHeaderHeight, kRowHeight);
  // Every row uses this identifier, so each dequeued cell is a universal card.
  table.registerFactory(kCellIdentifier, [](const std::string& identifier) {
    return shell::UniversalCardCell::make(identifier);
  });
  // The data source is held weakly; the screen itself answers row counts and cells.
  table.setDataSource(std::weak_ptr<ui::TableViewDataSource>(self()));
  table.setDelegate(self());
}

void PatientGoalsViewController::setupEmptyStateView() {
  layOutEmptyState(
      *view(), *tableView_, empty_, uikit::Styles::bundleImage("healthGoalsTarget"),
      texts::localized(texts::PatientGoalsStrings::goalsNavigationTitleLabel, "Health Goals"),
      emptyText_, kEmptyStateBottomMargin);
}

// ---- table

std::size_t PatientGoalsViewController::numberOfRowsInSection(ui::TableView& tableView,
                                                              std::size_t section) {
  return goalsDataSource_->numberOfRowsInSection(tableView, section);
}

std::shared_ptr<ui::TableViewCell> PatientGoalsViewController::cellForRowAt(
    ui::TableView& tableView, ui::IndexPath indexPath) {
  // The data source supplies the base cell; the status and time look is then laid over it.
  auto cell = goalsDataSource_->cellForRowAt(tableView, indexPath);
  const auto card = std::dynamic_pointer_cast<shell::UniversalCardCell>(cell);
  const auto* row = goalsDataSource_->dataSource().item(indexPath);
  // The look depends on status_ and the current time, so a reload after midnight can mark a card
  // overdue.
  if (card && row) configureGoalCard(*card, row->first, status_, goalsNow());
  return cell;
}

void PatientGoalsViewController::willDisplay(ui::TableView&, ui::TableViewCell&,
                                             ui::IndexPath indexPath) {
  // With no next page left, scrolling triggers nothing.
  if (!loader_.nextPage()) return;
  const auto rows =
      goalsDataSource_->dataSource().rows(static_cast<std::int64_t>(indexPath.section));
  if (!rows) return;
  // The Loader decides from the row's index and the section's size whether to ask for more.
  loader_.rowWillDisplay(indexPath.row, rows->size());
}

void PatientGoalsViewController::didSelectRowAt(ui::TableView& tableView, ui::IndexPath indexPath) {
  const auto* row = goalsDataSource_->dataSource().item(indexPath);
  // Empty-state rows do nothing when tapped, not even deselect.
  if (!row || row->first.emptyStateText) return;
  if (const auto navigation = navigationController()) {
    navigation->pushViewController(
        PatientGoalDetailViewController::make(patientId_, row->first.id, analytics_),
        uikit::transitionsAnimate());
  }
  // Deselection and the event happen even when there is no navigation controller to push onto.
  tableView.deselectRow(indexPath, uikit::transitionsAnimate());
  trackGoalCardTap();
}

void PatientGoalsViewController::trackGoalCardTap() const {
  // Card-tap event from the goals home, carrying the status segment in view.
  trackPatientCare(
      patientCarePayload("patient_goals_home", "patient_goals", "goals_card", status_, patientId_),
      analytics_);
}

}  // namespace halvoran::records
