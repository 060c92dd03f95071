#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/analytics/AnalyticsSender.h"
#include "forms/assessment/RefreshViewDelegate.h"
#include "model/InAppNotifications.h"
#include "platform/ui/control/RefreshControl.h"
#include "platform/ui/controller/ViewController.h"
#include "platform/ui/table/TableViewProtocols.h"
#include "records/PagedLoader.h"
#include "records/RecordsListViews.h"
#include "records/notifications/InAppNotificationsTableViewCell.h"
#include "uikit/lists/TableViewDataSource.h"
#include "uikit/views/StyledTableView.h"

namespace halvoran::records {

// A notification row: the dequeued cell shows the notification.
struct InAppNotificationsPresenter {
  using Model = model::InAppNotifications::Data;
  std::shared_ptr<ui::TableViewCell> cell(const Model& notification,
                                          const uikit::TableViewProperties& properties) const;
};

// The notification centre of one patient: the messages the care service posted, paged as the list
// is scrolled to its end, with pull to refresh and an empty state. A row's buttons open a
// conversation (the centre closes) or a service-described assessment over the centre, whose
// submission reloads the list. Nothing is marked read. Shown modally in a navigation controller of
// its own, which it closes with its Cancel item. Main thread only.
class InAppNotificationsViewController : public ui::ViewController,
                                         public ui::TableViewDataSource,
                                         public ui::TableViewDelegate,
                                         public forms::RefreshViewDelegate,
                                         public InAppNotificationTableViewCellDelegate {
 public:
  using DataSource =
      uikit::TableViewDataSource<model::InAppNotifications::Data, InAppNotificationsPresenter>;
  using Loader = PagedLoader<model::InAppNotifications>;
  using Page = Loader::Page;
  using Notifications = std::vector<model::InAppNotifications::Data>;

  static constexpr ui::CGFloat kHeaderHeight = 35;
  static constexpr ui::CGFloat kRowHeight = 84;
  static constexpr ui::CGFloat kTableInset = 16;

  // Events go to `analytics`, or to the service when none is given. Made only through
  // `std::make_shared` (or `make`).
  explicit InAppNotificationsViewController(
      std::int64_t patientId, std::shared_ptr<core::AnalyticsSender> analytics = nullptr);
  static std::shared_ptr<InAppNotificationsViewController> make(
      std::int64_t patientId, std::shared_ptr<core::AnalyticsSender> analytics = nullptr);

  const std::shared_ptr<DataSource>& inAppNotificationsDataSource() const { return rows_; }
  std::int64_t patientId() const { return patientId_; }
  // The page asked for next; nothing before the first answer and after the last page.
  std::optional<Page> nextPageNumber() const { return loader_.nextPage(); }
  const Loader& loader() const { return loader_; }
  const std::shared_ptr<ui::RefreshControl>& refreshControl() const { return refreshControl_; }
  const std::shared_ptr<uikit::StyledTableView>& tableView() const { return tableView_; }
  const std::shared_ptr<ui::View>& emptyStateView() const { return empty_.view; }
  const std::shared_ptr<ui::ImageView>& emptyStateImageView() const { return empty_.image; }
  const std::shared_ptr<ui::Label>& emptyStateTitleLabel() const { return empty_.title; }
  const std::shared_ptr<ui::Label>& emptyStateDescriptionLabel() const { return empty_.body; }

  void viewDidLoad() override;
  void viewWillDisappear(bool animated) override;
  void traitCollectionDidChange(const std::optional<ui::TraitCollection>& previous) override;

  // Loads the first page again, superseding any load on its way.
  void loadNotifications();
  // The refresh control's action.
  void fetchInitialInAppNotifications() { loadNotifications(); }
  // A submitted assessment: the list is loaded again from its first page.
  void refreshView() override { loadNotifications(); }
  // Shows a first page and sets `nextPage` as the page to ask for next; an empty one shows the
  // empty state over the rows and leaves the next page.
  void showNotifications(Notifications notifications, std::optional<Page> nextPage);
  // Shows a page after `rows`, the rows shown when it was asked for, and sets `nextPage` as the
  // page to ask for next; an empty page changes nothing and is asked for again.
  void appendNotifications(Notifications page, Notifications rows, std::optional<Page> nextPage);

  void handleNotificationAction(
      InAppNotificationAction action,
      const model::InAppNotifications::Data::ActionButton& button) override;
  // Opens the stream's conversation and closes the centre.
  void navigateToStream(const std::string& streamId);
  // Fetches the action message's model and presents its assessment over the centre.
  void presentAssessment(const std::string& actionMessageName, const std::string& resource);
  // The centre's "product_patient_care" event; sent only while a patient is signed in and the
  // organisation is known.
  void trackNotificationCenterEvent(const std::string& buttonType, const std::string& detail) const;

  std::size_t numberOfSections(ui::TableView& tableView) override;
  std::size_t numberOfRowsInSection(ui::TableView& tableView, std::size_t section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAt(ui::TableView& tableView,
                                                  ui::IndexPath indexPath) override;
  void willDisplay(ui::TableView& tableView, ui::TableViewCell& cell,
                   ui::IndexPath indexPath) override;

 private:
  std::shared_ptr<InAppNotificationsViewController> self();
  Loader makeLoader();
  // Sends the first load (no page) or page `page`.
  void fetchNextNotificationsPage(std::optional<Page> page, Loader::Reply reply);
  Notifications shownRows() const;
  void setupView();
  void placeTable();
  void setupEmptyStateView();

  const std::shared_ptr<DataSource> rows_ =
      std::make_shared<DataSource>(InAppNotificationsPresenter{});
  const std::int64_t patientId_;
  const std::shared_ptr<core::AnalyticsSender> analytics_;
  Loader loader_;
  const std::shared_ptr<ui::RefreshControl> refreshControl_ =
      std::make_shared<ui::RefreshControl>();
  const std::shared_ptr<uikit::StyledTableView> tableView_ =
      uikit::StyledTableView::make({}, ui::TableViewStyle::grouped);
  const EmptyStateViews empty_;
};

}  // namespace halvoran::records
