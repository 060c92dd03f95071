#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/analytics/AnalyticsSender.h"
#include "model/PatientGoals.h"
#include "platform/texts/RecordsTexts.h"
#include "platform/ui/control/Menu.h"
#include "platform/ui/control/RefreshControl.h"
#include "platform/ui/controller/ViewController.h"
#include "platform/ui/table/TableViewProtocols.h"
#include "platform/ui/view/ImageView.h"
#include "platform/ui/view/Label.h"
#include "platform/ui/view/StackView.h"
#include "records/PagedLoader.h"
#include "records/RecordsListViews.h"
#include "records/goals/GoalCards.h"
#include "uikit/controllers/BackArrowViewController.h"
#include "uikit/lists/TableViewDataSource.h"
#include "uikit/views/ScrollableSegmentedControlView.h"
#include "uikit/views/StyledTableView.h"

namespace halvoran::records {

// The patient's health goals of one status at a time, chosen by four segments (Active, Upcoming,
// Completed, Inactive), loaded page by page as the list is scrolled to its end, with pull to
// refresh, an illustrated empty state for a status without goals, and the goal detail opened from
// a row. The first page is loaded again each time the screen appears, the segment changes or the
// list is pulled. Main thread only.
class PatientGoalsViewController : public ui::ViewController,
                                   public ui::TableViewDataSource,
                                   public ui::TableViewDelegate {
  struct Tag {};

 public:
  using GoalsDataSource = uikit::TableViewDataSource<model::PatientGoal::Data, GoalsPresenter>;
  using Loader = PagedLoader<model::PatientGoals>;
  using Page = Loader::Page;

  // A segment: its title's text key and English text, and the status it asks the service for.
  struct Segment {
    texts::PatientGoalsStrings key;
    std::string_view title;
    std::string_view status;
  };
  static constexpr std::array<Segment, 4> kSegments{{
      {texts::PatientGoalsStrings::activeGoalText, "Active", "in_progress"},
      {texts::PatientGoalsStrings::upcomingGoalText, "Upcoming", "initiated"},
      {texts::PatientGoalsStrings::completedGoalText, "Completed", "completed"},
      {texts::PatientGoalsStrings::inactiveGoalText, "Inactive", "abandoned"},
  }};
  static constexpr const char* kCellIdentifier = "UniversalCardCell";
  static constexpr ui::CGFloat kHeaderHeight = 35;
  static constexpr ui::CGFloat kRowHeight = 84;
  static constexpr ui::CGFloat kSegmentTop = 16;
  static constexpr ui::CGFloat kSegmentInset = 10;
  static constexpr ui::CGFloat kTableInset = 16;
  static constexpr ui::CGFloat kEmptyStateBottomMargin = 17;

  PatientGoalsViewController(Tag, std::string emptyStatePatientGoalsText, std::int64_t patientId,
                             std::shared_ptr<core::AnalyticsSender> analytics);
  // Events go to `analytics`, or to the service when none is given.
  static std::shared_ptr<PatientGoalsViewController> make(
      std::string emptyStatePatientGoalsText, std::int64_t patientId,
      std::shared_ptr<core::AnalyticsSender> analytics = nullptr);

  const std::shared_ptr<GoalsDataSource>& goalsDataSource() const { return goalsDataSource_; }
  const std::string& emptyStatePatientGoalsText() const { return emptyText_; }
  std::int64_t patientId() const { return patientId_; }
  const std::string& status() const { return status_; }
  // The page asked for next; nothing before the first answer and after the last page.
  std::optional<Page> pageNumber() const { return loader_.nextPage(); }
  const Loader& loader() const { return loader_; }
  const std::shared_ptr<uikit::BackArrowViewController>& backButton() const { return backButton_; }
  ui::CGFloat headerHeight() const { return kHeaderHeight; }
  ui::CGFloat rowHeight() const { return kRowHeight; }
  const std::shared_ptr<uikit::ScrollableSegmentedControlView>& scrollableSegmentControlView();
  const std::shared_ptr<ui::RefreshControl>& refreshControl() const { return refreshControl_; }
  const std::shared_ptr<uikit::StyledTableView>& tableView() const { return tableView_; }
  const std::shared_ptr<ui::View>& emptyStateView() const { return empty_.view; }
  const std::shared_ptr<ui::ImageView>& emptyStateImageView() const { return empty_.image; }
  const std::shared_ptr<ui::Label>& emptyStateTitleLabel() const { return empty_.title; }
  const std::shared_ptr<ui::Label>& emptyStateBodyLabel() const { return empty_.body; }
  // The segments' actions, made on first use: each sets its status and loads the first page.
  const ui::Action& activeSegmentAction() { return segmentAction(0); }
  const ui::Action& upcomingSegmentAction() { return segmentAction(1); }
  const ui::Action& completedSegmentAction() { return segmentAction(2); }
  const ui::Action& abandonedSegmentAction() { return segmentAction(3); }

  // Loads the first page of the current status, superseding every load on its way.
  void fetchInitialPatientGoals();
  // Shows a first page: the rows of its groups in place of the list, or the empty state when its
  // first group is missing or empty (the rows and the page to ask for next stay as they were).
  // Sets the page to ask for next before the rows show.
  void showGoals(const model::PatientGoals& goals);
  // Shows a next page after `rows`, the rows shown when it was asked for, and sets the page to ask
  // for next before they show; an answer without a group leaves it, to be asked for again.
  void appendGoals(const model::PatientGoals& goals, std::vector<model::PatientGoal::Data> rows);

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void viewDidDisappear(bool animated) override;
  void traitCollectionDidChange(const std::optional<ui::TraitCollection>& previous) override;

  std::size_t numberOfRowsInSection(ui::TableView& tableView, std::size_t section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAt(ui::TableView& tableView,
                                                  ui::IndexPath indexPath) override;
  void willDisplay(ui::TableView& tableView, ui::TableViewCell& cell,
                   ui::IndexPath indexPath) override;
  void didSelectRowAt(ui::TableView& tableView, ui::IndexPath indexPath) override;

 private:
  std::shared_ptr<PatientGoalsViewController> self();
  Loader makeLoader();
  const ui::Action& segmentAction(std::size_t index);
  void selectStatus(std::string_view status);
  // Sends the request for the first page (no page) or page `page` of the current status.
  void fetchPatientGoals(std::optional<Page> page, Loader::Reply reply);
  void setupView();
  void setupSegments();
  void setupTable();
  void setupEmptyStateView();
  // Shows `rows` followed by `more` in place of the list.
  void showRows(std::vector<model::PatientGoal::Data> rows,
                const std::vector<model::PatientGoal::Data>& more = {});
  void trackGoalCardTap() const;

  const std::shared_ptr<GoalsDataSource> goalsDataSource_ =
      std::make_shared<GoalsDataSource>(GoalsPresenter{});
  const std::string emptyText_;
  const std::int64_t patientId_;
  const std::shared_ptr<core::AnalyticsSender> analytics_;
  std::string status_ = "in_progress";
  Loader loader_;
  std::shared_ptr<uikit::BackArrowViewController> backButton_;
  std::shared_ptr<uikit::ScrollableSegmentedControlView> segmentView_;
  const std::shared_ptr<ui::RefreshControl> refreshControl_ =
      std::make_shared<ui::RefreshControl>();
  const std::shared_ptr<uikit::StyledTableView> tableView_ =
      uikit::StyledTableView::make({}, ui::TableViewStyle::grouped);
  const EmptyStateViews empty_;
  std::array<std::optional<ui::Action>, kSegments.size()> segmentActions_;
};

}  // namespace halvoran::records
