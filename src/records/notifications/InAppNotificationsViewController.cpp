/*
 * Shows one patient's notification centre: a single table section of notification cells, filled by
 * a paged loader, with pull to refresh, an empty state and analytics events. `viewDidLoad` sets up
 * the views and then starts the first load. The loader's `first` rule replaces the rows, and its
 * `next` rule appends a page to the rows shown at the time. `willDisplay` passes scroll positions
 * to the loader so it can ask for more pages. Each cell gets this screen as its delegate, and
 * `handleNotificationAction` either opens a conversation stream and dismisses the screen or
 * presents an assessment.
 */
#include "records/notifications/InAppNotificationsViewController.h"

#include <boost/json.hpp>
#include <utility>

#include "core/di/DI.h"
#include "core/effects/RecordsEffects.h"
#include "core/state/MainStore.h"
#include "core/state/app/AppState.h"
#include "model/Customer.h"
#include "platform/texts/ConversationTexts.h"
#include "platform/ui/navigation/NavigationItem.h"
#include "platform/ui/view/LayoutConstraint.h"
#include "records/goals/GoalActions.h"
#include "uikit/controllers/ViewControllerUtilities.h"
#include "uikit/helpers/InstalledEffectPorts.h"
#include "uikit/theme/Styles.h"
#include "uikit/theme/ThemeConfiguration.h"

namespace halvoran::records {
namespace notification_centre_detail {

using Section = uikit::DataSource<model::InAppNotifications::Data>::Section;
// The same identifier registers the cell factory and tags every row, so dequeued cells are
// `InAppNotificationsTableViewCell`s.
constexpr const char* kCellIdentifier = InAppNotificationsTableViewCell::kReuseIdentifier;
constexpr const char* kPageName = "notification_center_home";
constexpr const char* kActivityType = "notification_center";

// `rows` are moved and `more` is copied after them in order; 20 shown rows plus a page of 10 give
// 30.
Section notificationRows(InAppNotificationsViewController::Notifications rows,
                         const InAppNotificationsViewController::Notifications& more = {}) {
  Section section;
  section.reserve(rows.size() + more.size());
  for (auto& row : rows) section.emplace_back(std::move(row), kCellIdentifier);
  for (const auto& row : more) section.emplace_back(row, kCellIdentifier);
  return section;
}

std::optional<std::int64_t> nextOf(const model::InAppNotifications& answer) {
  // No links or no `next` means no further page, which stops paging.
  return answer.links ? answer.links->next : std::nullopt;
}

core::AppStore::StatePtr centreState() {
  const auto& store = uikit::ThemeConfiguration::container().resolve(core::DI::Name::mainStore);
  // Without a registered main store this gives null, and callers skip their work.
  return store ? store->state() : nullptr;
}

std::string notificationsTitle() {
  return texts::localized(texts::InAppNotificationStrings::notificationTitleLabel, "Notifications");
}

}  // namespace notification_centre_detail

std::shared_ptr<ui::TableViewCell> InAppNotificationsPresenter::cell(
    const Model& notification, const uikit::TableViewProperties& properties) const {
  const auto cell =
      std::dynamic_pointer_cast<InAppNotificationsTableViewCell>(properties.dequeuedCell);
  // A dequeued cell of any other type comes back as a blank plain cell and is not configured.
  if (!cell) return std::make_shared<ui::TableViewCell>();
  cell->configure(notification);
  return cell;
}

InAppNotificationsViewController::InAppNotificationsViewController(
    std::int64_t patientId, std::shared_ptr<core::AnalyticsSender> analytics)
    : patientId_(patientId), analytics_(std::move(analytics)), loader_(makeLoader()) {}

std::shared_ptr<InAppNotificationsViewController> InAppNotificationsViewController::make(
    std::int64_t patientId, std::shared_ptr<core::AnalyticsSender> analytics) {
  return std::make_shared<InAppNotificationsViewController>(patientId, std::move(analytics));
}

std::shared_ptr<InAppNotificationsViewController> InAppNotificationsViewController::self() {
  return std::static_pointer_cast<InAppNotificationsViewController>(shared_from_this());
}

// The rules see the screen through `this`: the loader is a member, so it and its answers go
// with the screen.
InAppNotificationsViewController::Loader InAppNotificationsViewController::makeLoader() {
  Loader::Rules rules;
  // The first answer replaces the section. Later pages are appended to `shownRows()`, read when
  // the page arrives, so a refresh that replaced the rows in between is respected.
  rules.first = [this](model::InAppNotifications answer) {
    const auto next = notification_centre_detail::nextOf(answer);
    showNotifications(std::move(answer.data), next);
  };
  rules.next = [this](model::InAppNotifications answer, Page) {
    const auto next = notification_centre_detail::nextOf(answer);
    appendNotifications(std::move(answer.data), shownRows(), next);
  };
  // Every request takes its progress down once more after its effect has.
  rules.arrived = [](std::optional<Page>) {
    if (const auto hud = uikit::installedEffectPorts().hud) hud->dismissThemed();
  };
  // The loader calls this function for each request: with no page for the full load and with a
  // page number after that. The reply is handed on to the effect.
  return Loader([this](std::optional<Page> page,
                       Loader::Reply reply) { fetchNextNotificationsPage(page, std::move(reply)); },
                std::move(rules));
}

void InAppNotificationsViewController::viewDidLoad() {
  ViewController::viewDidLoad();
  // The table, refresh control and empty state are set up before the load starts, so they are
  // already in place when an answer is shown.
  setupView();
  loadNotifications();
}

// Every disappearance counts as a close, also when an assessment covers the centre.
void InAppNotificationsViewController::viewWillDisappear(bool animated) {
  ViewController::viewWillDisappear(animated);
  // Unread stays 0 when there is no state or no entry for this patient; patient 42 with 3 unread
  // sends "close:3".
  std::int64_t unread = 0;
  if (const auto state = notification_centre_detail::centreState()) {
    const auto& counts = *state->notificationCounts;
    const auto found = counts.find(std::to_string(patientId_));
    if (found != counts.end()) unread = found->second;
  }
  trackNotificationCenterEvent("close", "close:" + std::to_string(unread));
}

void InAppNotificationsViewController::traitCollectionDidChange(
    const std::optional<ui::TraitCollection>& previous) {
  ViewController::traitCollectionDidChange(previous);
  // Reloading lets each cell apply the new text size and button layout.
  tableView_->reloadData();
}

// ---- loading

void InAppNotificationsViewController::loadNotifications() {
  loader_.loadFirst();
}

void InAppNotificationsViewController::fetchNextNotificationsPage(std::optional<Page> page,
                                                                  Loader::Reply reply) {
  boost::json::object params;
  // The full load sends no page key; a later page sends, for example, {"page": 2}.
  if (page) params["page"] = *page;
  core::fetchInAppNotifications(
      uikit::ThemeConfiguration::container(), uikit::installedEffectPorts(), patientId_,
      std::make_shared<const boost::json::object>(std::move(params)), std::move(reply));
}

InAppNotificationsViewController::Notifications InAppNotificationsViewController::shownRows()
    const {
  // An empty section 0 gives an empty list.
  return rows_->dataSource().items(0).value_or(Notifications{});
}

void InAppNotificationsViewController::showNotifications(Notifications notifications,
                                                         std::optional<Page> nextPage) {
  // An empty full load only shows the empty state over the table.
  if (notifications.empty()) {
    empty_.view->setHidden(false);  // the rows under it and their next page stay as they were
    return;
  }
  // A null next page ends paging until the next full load sets one.
  loader_.setNextPage(nextPage);
  empty_.view->setHidden(true);
  rows_->dataSource().replace(
      0, notification_centre_detail::notificationRows(std::move(notifications)));
  tableView_->reloadData();
}

void InAppNotificationsViewController::appendNotifications(Notifications page, Notifications rows,
                                                           std::optional<Page> nextPage) {
  // An empty page leaves the next page unchanged, so the same page is asked for again on a later
  // scroll; the table is reloaded either way.
  if (!page.empty()) {
    loader_.setNextPage(nextPage);
    rows_->dataSource().replace(
        0, notification_centre_detail::notificationRows(std::move(rows), page));
  }
  tableView_->reloadData();
}

// ---- actions

// The event goes at once, before the conversation or the form opens.
void InAppNotificationsViewController::handleNotificationAction(
    InAppNotificationAction action, const model::InAppNotifications::Data::ActionButton& button) {
  // Each action returns without sending an event when its data is incomplete. `navigate` needs a
  // resource that maps to a stream id, and `loadActionMessage` needs both a message name and a
  // resource.
  switch (action) {
    case InAppNotificationAction::navigate: {
      const auto stream = button.resource ? navigateStreamId(*button.resource) : std::nullopt;
      if (!stream) return;
      trackNotificationCenterEvent("start_chat", button.buttonAction);
      navigateToStream(*stream);
      return;
    }
    case InAppNotificationAction::loadActionMessage:
      if (!button.actionMessageName || !button.resource) return;
      trackNotificationCenterEvent(goalActionValue(button.actionMessageName),
                                   *button.actionMessageName);
      presentAssessment(*button.actionMessageName, *button.resource);
      return;
  }
}

void InAppNotificationsViewController::navigateToStream(const std::string& streamId) {
  // The stream is activated before the centre is dismissed, with animation as `transitionsAnimate`
  // decides.
  activateStream(streamId);
  dismiss(uikit::transitionsAnimate());
}

void InAppNotificationsViewController::presentAssessment(const std::string& actionMessageName,
                                                         const std::string& resource) {
  // This screen is both the presenter of the form and, through a weak pointer, its refresh
  // delegate.
  presentActionMessageAssessment(self(), std::weak_ptr<forms::RefreshViewDelegate>(self()),
                                 actionMessageName, resource);
}

void InAppNotificationsViewController::trackNotificationCenterEvent(
    const std::string& buttonType, const std::string& detail) const {
  namespace detail_ = notification_centre_detail;
  const auto state = detail_::centreState();
  const auto& customer = state ? state->customer.value() : nullptr;
  // No customer in the state means no event at all.
  if (!customer) return;
  trackPatientCare(patientCarePayload(detail_::kPageName, detail_::kActivityType, buttonType,
                                      detail, patientId_, customer->id),
                   analytics_);
}

// ---- views

void InAppNotificationsViewController::setupView() {
  uikit::addLeftCancelButton(self());
  refreshControl_->setTintColor(uikit::Styles::color(uikit::Styles::Color::text));
  // The pull action is held weakly, so the control does not keep the screen alive.
  refreshControl_->addTarget(std::weak_ptr(self()),
                             &InAppNotificationsViewController::fetchInitialInAppNotifications,
                             ui::valueChanged);
  loader_.setRefreshControl(refreshControl_);
  // The title uses the same text as the empty state's title.
  navigationItem()->setTitle(notification_centre_detail::notificationsTitle());
  view()->setBackgroundColor(uikit::Styles::color(uikit::Styles::Color::background));
  placeTable();
  setupEmptyStateView();
}

// The table 16 inside the safe area's sides, from its top to its bottom.
void InAppNotificationsViewController::placeTable() {
  const auto& root = view();
  auto& table = *tableView_;
  table.setTranslatesAutoresizingMaskIntoConstraints(false);
  root->addSubview(tableView_);
  const auto safe = root->safeAreaLayoutGuide();
  ui::LayoutConstraint::activate({
      table.topAnchor().constraintEqualTo(safe->topAnchor()),
      table.bottomAnchor().constraintEqualTo(safe->bottomAnchor()),
      table.leadingAnchor().constraintEqualTo(safe->leadingAnchor(), kTableInset),
      table.trailingAnchor().constraintEqualTo(safe->trailingAnchor(), -kTableInset),
  });
  styleRecordsTable(table, refreshControl_, kHeaderHeight, kRowHeight);
  // Cells for the identifier come from this factory; it gets the identifier back, so each cell
  // keeps it as its reuse identifier.
  table.registerFactory(notification_centre_detail::kCellIdentifier,
                        [](const std::string& identifier) {
                          return InAppNotificationsTableViewCell::make(identifier);
                        });
  table.setDataSource(std::weak_ptr<ui::TableViewDataSource>(self()));
  table.setDelegate(self());
}

void InAppNotificationsViewController::setupEmptyStateView() {
  layOutEmptyState(*view(), *tableView_, empty_, uikit::Styles::symbolImage("bell.fill"),
                   notification_centre_detail::notificationsTitle(),
                   texts::localized(texts::InAppNotificationStrings::emptyStateMessageLabel,
                                    "You're all caught up! No new notifications."),
                   0);  // the stack may reach the bottom edge
}

// ---- table

std::size_t InAppNotificationsViewController::numberOfSections(ui::TableView&) {
  return 1;
}

std::size_t InAppNotificationsViewController::numberOfRowsInSection(ui::TableView& tableView,
                                                                    std::size_t section) {
  // Only section 0 has rows.
  return section == 0 ? rows_->numberOfRowsInSection(tableView, 0) : 0;
}

// Every cell handed out answers to this screen.
std::shared_ptr<ui::TableViewCell> InAppNotificationsViewController::cellForRowAt(
    ui::TableView& tableView, ui::IndexPath indexPath) {
  // A section other than 0, or a cell of another type, gets a blank plain cell.
  if (indexPath.section != 0) return std::make_shared<ui::TableViewCell>();
  auto cell = rows_->cellForRowAt(tableView, indexPath);
  const auto row = std::dynamic_pointer_cast<InAppNotificationsTableViewCell>(cell);
  if (!row) return std::make_shared<ui::TableViewCell>();
  // The delegate is set on every hand-out, so a reused cell always reports to this screen; the
  // weak pointer keeps the cell from owning the screen.
  row->setDelegate(std::weak_ptr<InAppNotificationTableViewCellDelegate>(self()));
  return cell;
}

void InAppNotificationsViewController::willDisplay(ui::TableView&, ui::TableViewCell&,
                                                   ui::IndexPath indexPath) {
  // With no next page, or no rows in section 0, scrolling asks for nothing. Otherwise the loader
  // gets the row index and the total, for example row 18 of 20.
  if (indexPath.section != 0 || !loader_.nextPage()) return;
  const auto rows = rows_->dataSource().rows(0);
  if (!rows) return;
  loader_.rowWillDisplay(indexPath.row, rows->size());
}

}  // namespace halvoran::records
