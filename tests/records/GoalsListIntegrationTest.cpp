#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GoalFixture.h"
#include "platform/ui/controller/NavigationController.h"
#include "records/goals/PatientGoalsViewController.h"
#include "support/Layers.h"
#include "support/service/ServiceScreenTest.h"
#include "support/ui/ControllerDriver.h"
#include "support/ui/TableDriver.h"

namespace halvoran::records {
namespace goals_list_integration_test {

namespace drive = ui::test_support;

// The goals list over the real store, effects and transport against the local service (seven
// active goals, three to a page), on the runtime's main thread, its table not quite two rows tall.
class GoalsListIntegrationTest : public testing_service::ServiceScreenTest {
 protected:
  void open() {
    signIn();
    onMain([this] {
      screen_ = PatientGoalsViewController::make("Set goals with your care team.", 101, care_);
      navigation_ = ui::NavigationController::make(screen_);
      window_ = drive::makeKeyWindow(navigation_);
      screen_->tableView()->setFrame({0, 0, 358, 2 * PatientGoalsViewController::kRowHeight - 10});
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

}  // namespace goals_list_integration_test
}  // namespace halvoran::records
