#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "GoalFixture.h"
#include "platform/ui/controller/NavigationController.h"
#include "records/goals/PatientGoalsViewController.h"
#include "support/Layers.h"
#include "support/service/ServiceScreenTest.h"
#include "support/ui/ControllerDriver.h"
#include "support/ui/TableDriver.h"
#include "support/ui/ValueDriver.h"

namespace halvoran::records {
namespace goals_list_integration_test {

namespace drive = ui::test_support;

// The goals list over the real store, effects and transport against the local service (seven
// active goals, three to a page), on the runtime's main thread, its table not quite two rows tall.
class GoalsListIntegrationTest : public testing_service::ServiceScreenTest {
 protected:
  // Opens the screen with its table `height` points tall.
  void open(ui::CGFloat height = 2 * PatientGoalsViewController::kRowHeight - 10) {
    signIn();
    onMain([this, height] {
      screen_ = PatientGoalsViewController::make("Set goals with your care team.", 101, care_);
      navigation_ = ui::NavigationController::make(screen_);
      window_ = drive::makeKeyWindow(navigation_);
      screen_->tableView()->setFrame({0, 0, 358, height});
    });
  }
  // The goal queries the service took, in order.
  std::vector<std::string> goalQueries() const {
    std::vector<std::string> queries;
    for (const auto& request : service_->received()) {
      if (request.path == "/api/sdk/v2/patients/101/goals") queries.push_back(request.query);
    }
    return queries;
  }
  // Whether the list holds `count` rows, laying the table out as a display pass would.
  bool showsRows(std::size_t count) const {
    auto& table = *screen_->tableView();
    table.layoutIfNeeded();
    return table.numberOfRows(0) == count && !screen_->loader().isLoadingFirst() &&
           !screen_->loader().pageLoading();
  }
  void close() {
    onMain([this] {
      window_.reset();
      navigation_.reset();
      screen_.reset();
    });
  }

  const std::shared_ptr<goal_testing::RecordingCare> care_ =
      std::make_shared<goal_testing::RecordingCare>();
  std::shared_ptr<PatientGoalsViewController> screen_;
  std::shared_ptr<ui::NavigationController> navigation_;
};

TEST_F(GoalsListIntegrationTest, ThreePagesArriveInOrderAndARefreshStartsAgain) {
  open();
  ASSERT_TRUE(eventually([this] { return showsRows(3); }));
  for (const std::size_t rows : {6U, 7U}) {
    onMain([this] {
      auto& table = *screen_->tableView();
      drive::scroll(table, {0, table.numberOfRows(0) - 1});
    });
    ASSERT_TRUE(eventually([this, rows] { return showsRows(rows); })) << rows;
  }
  onMain([this] {
    EXPECT_EQ(screen_->pageNumber(), std::nullopt);
    const auto items = screen_->goalsDataSource()->dataSource().items(0).value();
    std::vector<std::string> ids;
    for (const auto& goal : items) ids.push_back(goal.id);
    EXPECT_EQ(ids, (std::vector<std::string>{"goal-walk", "goal-active-2", "goal-active-3",
                                             "goal-active-4", "goal-active-5", "goal-active-6",
                                             "goal-active-7"}));
    EXPECT_EQ(goalQueries(),
              (std::vector<std::string>{"status=in_progress", "page=2&status=in_progress",
                                        "page=3&status=in_progress"}));
    // A pull starts at the top of the list.
    drive::scroll(*screen_->tableView(), {0, 0});
    EXPECT_TRUE(drive::pullToRefresh(*screen_->tableView()));
  });
  ASSERT_TRUE(eventually([this] { return showsRows(3) && goalQueries().size() >= 4; }));
  onMain([this] {
    EXPECT_FALSE(screen_->refreshControl()->isRefreshing());
    EXPECT_EQ(screen_->pageNumber(), 2);
  });
  // The refreshed first page shows two of its rows at the top: none of them is the last.
  EXPECT_EQ(goalQueries().size(), 4U);
  EXPECT_EQ(goalQueries().back(), "status=in_progress");
  close();
}

// Every status holds more goals than a page, and a table four rows tall fits a first page: its
// last row asks for the second page at once, and scrolling to the end brings the rest, each page
// once and in order.
TEST_F(GoalsListIntegrationTest, AFirstPageThatFitsTheScreenLeadsToTheEndOfEachStatus) {
  open(4 * PatientGoalsViewController::kRowHeight);
  const std::vector<std::pair<std::string, std::size_t>> statuses = {
      {"in_progress", 7}, {"initiated", 4}, {"completed", 4}, {"abandoned", 4}};
  std::vector<std::string> expected;
  for (std::size_t index = 0; index < statuses.size(); ++index) {
    const std::string& status = statuses[index].first;
    const std::size_t count = statuses[index].second;
    SCOPED_TRACE(status);
    if (index > 0) {
      onMain([this, index] {
        const auto& control = screen_->scrollableSegmentControlView()->segmentedControl();
        EXPECT_TRUE(drive::selectSegment(*control, index));
      });
    }
    // The second page comes without a scroll.
    ASSERT_TRUE(eventually([this, &status, count] {
      return screen_->status() == status && showsRows(std::min<std::size_t>(count, 6));
    }));
    onMain([this] {
      auto& table = *screen_->tableView();
      drive::scroll(table, {0, table.numberOfRows(0) - 1});
    });
    ASSERT_TRUE(eventually([this, count] { return showsRows(count) && !screen_->pageNumber(); }));
    expected.push_back("status=" + status);
    for (std::size_t page = 2; page <= (count + 2) / 3; ++page) {
      expected.push_back("page=" + std::to_string(page) + "&status=" + status);
    }
    EXPECT_EQ(goalQueries(), expected);
  }
  close();
}

}  // namespace goals_list_integration_test
}  // namespace halvoran::records
