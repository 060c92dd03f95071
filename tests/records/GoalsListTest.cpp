#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "GoalFixture.h"
#include "platform/foundation/ResourceBundle.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/controller/NavigationController.h"
#include "records/goals/PatientGoalDetailViewController.h"
#include "records/goals/PatientGoalsViewController.h"
#include "shell/cards/UniversalCardCell.h"
#include "support/ui/ControllerDriver.h"
#include "support/ui/TableDriver.h"
#include "support/ui/UiDriver.h"
#include "support/ui/ValueDriver.h"
#include "uikit/theme/Styles.h"

namespace halvoran::records {
namespace goals_list_test {

using goal_testing::RecordingCare;
using testing_net::HeldURLSession;
using testing_net::httpAnswer;
namespace drive = ui::test_support;

// A goals answer: the group `status` with a card per id and `next` as its next page.
std::string page(const std::string& status, const std::vector<std::string>& ids,
                 std::optional<int> next = std::nullopt) {
  boost::json::array data;
  for (const auto& id : ids) {
    data.push_back({{"id", id},
                    {"title", "Goal " + id},
                    {"start_date", "2025-03-01"},
                    {"end_date", "2099-06-30"}});
  }
  boost::json::object group{{"data", data}};
  if (next) group["links"] = {{"next", *next}};
  return boost::json::serialize(boost::json::object{{status, group}});
}
const net::DataResult kFailure = httpAnswer(500, R"({"errors": ["Down"]})");

// The goals list of patient `screenPatient` as the root of a navigation controller in a key
// window, over the real store (the patient 101 signed in) and a REST client whose answers the test
// releases. The list has appeared, so its first page is on its way.
class GoalsListTest : public goal_testing::HeldListTest {
 public:
  explicit GoalsListTest(std::int64_t screenPatient = 101)
      : screen_(PatientGoalsViewController::make("Set goals with your care team.", screenPatient,
                                                 care_)) {
    uikit::registerIconFont();
    restart(test_support::makePatient(101), held_);
    screen_->view()->setFrame({0, 0, 390, 844});
    window_ = drive::makeKeyWindow(navigation_ = ui::NavigationController::make(screen_));
    drive::pump();
  }

  ui::TableView& table() const { return *screen_->tableView(); }
  std::vector<std::string> ids() const {
    std::vector<std::string> out;
    for (const auto& goal : screen_->goalsDataSource()->dataSource().items(0).value_or(
             std::vector<model::PatientGoal::Data>{})) {
      out.push_back(goal.id);
    }
    return out;
  }
  // Gives the table a frame (constraints are not solved here) and shows its rows.
  void layOut() {
    table().setFrame({0, 0, 358, 600});
    table().layoutIfNeeded();
    drive::pump();
  }
  // The list's last row is about to show, as a scroll to it would tell.
  void lastRowShows() { HeldListTest::lastRowShows(table(), 0); }
  // The first page of "in_progress" with a1..a3 and the next page 2.
  void showFirstPage() {
    ASSERT_EQ(held_->held(), 1U);
    answer(0, page("in_progress", {"a1", "a2", "a3"}, 2));
    ASSERT_EQ(ids(), (std::vector<std::string>{"a1", "a2", "a3"}));
  }
  std::shared_ptr<PatientGoalDetailViewController> openedDetail() const {
    return std::dynamic_pointer_cast<PatientGoalDetailViewController>(
        navigation_->topViewController());
  }
  bool pull() { return HeldListTest::pull(table()); }
  bool selectSegment(std::size_t index) {
    const auto& control = screen_->scrollableSegmentControlView()->segmentedControl();
    const bool taken = drive::selectSegment(*control, index);
    drive::pump();
    return taken;
  }

  std::shared_ptr<PatientGoalsViewController> screen_;
  std::shared_ptr<ui::NavigationController> navigation_;
  std::shared_ptr<ui::Window> window_;
};

TEST_F(GoalsListTest, TheLastRowAsksForTheNextPageOnceAndThePageIsAppended) {
  EXPECT_EQ(held_->query(0), "status=in_progress");
  showFirstPage();
  EXPECT_EQ(screen_->pageNumber(), 2);

  // Shown twice before the answer: one request.
  lastRowShows();
  lastRowShows();
  ASSERT_EQ(held_->held(), 1U);
  EXPECT_EQ(held_->query(0), "page=2&status=in_progress");
  answer(0, page("in_progress", {"a4", "a5"}, 3));
  EXPECT_EQ(ids(), (std::vector<std::string>{"a1", "a2", "a3", "a4", "a5"}));
  EXPECT_EQ(table().numberOfRows(0), 5U);
  EXPECT_EQ(screen_->pageNumber(), 3);

  // A page without a next one ends paging.
  lastRowShows();
  ASSERT_EQ(held_->held(), 1U);
  EXPECT_EQ(held_->query(0), "page=3&status=in_progress");
  answer(0, page("in_progress", {"a6"}));
  EXPECT_EQ(screen_->pageNumber(), std::nullopt);
  lastRowShows();
  EXPECT_EQ(held_->held(), 0U);
  EXPECT_EQ(ids().size(), 6U);
}

// A page on its way when the list starts again belongs to the old list: its answer is dropped,
// whenever it comes, and the new first page's rows and next page stay.
TEST_F(GoalsListTest, APageAnsweredAfterARefreshOrASegmentSwitchIsDropped) {
  struct Case {
    const char* name;
    void (*restartList)(GoalsListTest&);
    const char* query;
    const char* status;
  };
  const Case cases[] = {
      {"pull to refresh", [](GoalsListTest& t) { ASSERT_TRUE(t.pull()); }, "status=in_progress",
       "in_progress"},
      {"segment switch", [](GoalsListTest& t) { ASSERT_TRUE(t.selectSegment(2)); },
       "status=completed", "completed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    showFirstPage();
    lastRowShows();
    ASSERT_EQ(held_->held(), 1U);  // page 2
    c.restartList(*this);
    ASSERT_EQ(held_->held(), 2U);
    EXPECT_EQ(held_->query(1), c.query);
    lastRowShows();  // no page while the list starts again
    EXPECT_EQ(held_->held(), 2U);
    answer(1, page(c.status, {"n1"}, 5));
    EXPECT_EQ(ids(), std::vector<std::string>{"n1"});
    answer(0, page("in_progress", {"a4", "a5"}));
    EXPECT_EQ(ids(), std::vector<std::string>{"n1"});
    EXPECT_EQ(screen_->pageNumber(), 5);
    EXPECT_FALSE(screen_->refreshControl()->isRefreshing());
    // Back to the first segment and a new first page for the next case.
    if (screen_->scrollableSegmentControlView()->segmentedControl()->selectedSegmentIndex() != 0) {
      ASSERT_TRUE(selectSegment(0));
    } else {
      screen_->fetchInitialPatientGoals();
      drive::pump();
    }
  }
}

TEST_F(GoalsListTest, AFailedPageChangesNothingAndIsAskedForAgain) {
  showFirstPage();
  lastRowShows();
  answer(0, kFailure);
  EXPECT_EQ(ids(), (std::vector<std::string>{"a1", "a2", "a3"}));
  EXPECT_EQ(screen_->pageNumber(), 2);
  EXPECT_TRUE(screen_->emptyStateView()->isHidden());
  lastRowShows();
  ASSERT_EQ(held_->held(), 1U);
  EXPECT_EQ(held_->query(0), "page=2&status=in_progress");
  answer(0, page("in_progress", {"a4"}));
  EXPECT_EQ(ids(), (std::vector<std::string>{"a1", "a2", "a3", "a4"}));
}

// Each case starts from shown rows and a pull to refresh; refreshing ends whatever comes.
TEST_F(GoalsListTest, TheFirstPageShowsRowsOrTheEmptyStateAndAFailureKeepsTheRows) {
  struct Case {
    const char* name;
    net::DataResult answer;
    std::vector<std::string> rows;
    bool emptyShown;
    std::optional<int> nextPage;
  };
  const Case cases[] = {
      {"rows", httpAnswer(200, page("in_progress", {"b1", "b2"})), {"b1", "b2"}, false, {}},
      {"an empty group", httpAnswer(200, page("in_progress", {}, 7)), {"a1", "a2", "a3"}, true, 2},
      {"no group", httpAnswer(200, "{}"), {"a1", "a2", "a3"}, true, 2},
      {"failure", kFailure, {"a1", "a2", "a3"}, false, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (held_->held() == 0) {
      screen_->fetchInitialPatientGoals();
      drive::pump();
    }
    showFirstPage();
    ASSERT_TRUE(pull());
    hud_->calls.clear();
    answer(0, c.answer);
    EXPECT_EQ(ids(), c.rows);
    EXPECT_EQ(screen_->emptyStateView()->isHidden(), !c.emptyShown);
    EXPECT_FALSE(screen_->refreshControl()->isRefreshing());
    // The request's own progress and the list's take-down of it.
    EXPECT_EQ(hud_->calls, (std::vector<std::string>{"dismiss", "dismiss"}));
    // Only rows set the page to ask for next; an empty answer leaves it as it was.
    EXPECT_EQ(screen_->pageNumber(), c.nextPage);
  }
  EXPECT_EQ(screen_->emptyStateTitleLabel()->text(), "Health Goals");
  EXPECT_EQ(screen_->emptyStateBodyLabel()->text(), "Set goals with your care team.");
  EXPECT_TRUE(screen_->emptyStateImageView()->image().has_value());
}

// An empty first page, after a pull or on another segment, keeps the page to ask for next: the last
// row of the rows left under the empty state asks for it, of the status shown now. The next first
// page with rows sets it anew.
TEST_F(GoalsListTest, AnEmptyFirstPageKeepsThePageToAskForNext) {
  struct Case {
    const char* name;
    void (*restartList)(GoalsListTest&);
    std::string empty;
    const char* status;
  };
  const Case cases[] = {
      {"pull, an empty group", [](GoalsListTest& t) { ASSERT_TRUE(t.pull()); },
       page("in_progress", {}, 7), "in_progress"},
      {"pull, no group", [](GoalsListTest& t) { ASSERT_TRUE(t.pull()); }, "{}", "in_progress"},
      {"segment switch, an empty group", [](GoalsListTest& t) { ASSERT_TRUE(t.selectSegment(1)); },
       page("initiated", {}), "initiated"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (held_->held() == 0) {
      ASSERT_TRUE(pull());
    }
    showFirstPage();
    c.restartList(*this);
    answer(0, c.empty);
    EXPECT_FALSE(screen_->emptyStateView()->isHidden());
    EXPECT_EQ(screen_->pageNumber(), 2);
    lastRowShows();
    ASSERT_EQ(held_->held(), 1U);
    EXPECT_EQ(held_->query(0), std::string("page=2&status=") + c.status);
    answer(0, page(c.status, {"p1"}, 3));
    EXPECT_EQ(ids(), (std::vector<std::string>{"a1", "a2", "a3", "p1"}));
    // A first page with rows: its next page is the one.
    ASSERT_TRUE(pull());
    answer(0, page(c.status, {"b1"}, 5));
    EXPECT_TRUE(screen_->emptyStateView()->isHidden());
    lastRowShows();
    ASSERT_EQ(held_->held(), 1U);
    EXPECT_EQ(held_->query(0), std::string("page=5&status=") + c.status);
    answer(0, page(c.status, {}));
  }
}

TEST_F(GoalsListTest, EachSegmentAsksForItsStatus) {
  showFirstPage();
  const std::vector<std::string> statuses = {"in_progress", "initiated", "completed", "abandoned"};
  std::string shown = "a1";
  for (const std::size_t index : {1, 2, 3, 0}) {
    SCOPED_TRACE(index);
    ASSERT_TRUE(selectSegment(index));
    ASSERT_EQ(held_->held(), 1U);
    EXPECT_EQ(held_->query(0), "status=" + statuses[index]);
    EXPECT_EQ(screen_->status(), statuses[index]);
    // The previous status's rows stay until the answer replaces them.
    EXPECT_EQ(ids().front(), shown);
    answer(0, page(statuses[index], {statuses[index]}));
    shown = statuses[index];
    EXPECT_EQ(ids(), std::vector<std::string>{shown});
  }
}

// Completed with page 3 to come, then Active: the Active answer's next page, or none, is the one.
TEST_F(GoalsListTest, ASwitchedSegmentTakesTheNewAnswersNextPage) {
  for (const std::optional<int> next : {std::optional<int>(2), std::optional<int>()}) {
    SCOPED_TRACE(next ? "next 2" : "no next");
    if (held_->held() == 1) answer(0, page("in_progress", {"a1"}));
    ASSERT_TRUE(selectSegment(2));
    answer(0, page("completed", {"c1", "c2"}, 3));
    lastRowShows();
    ASSERT_EQ(held_->held(), 1U);
    EXPECT_EQ(held_->query(0), "page=3&status=completed");
    ASSERT_TRUE(selectSegment(0));
    answer(1, page("in_progress", {"a1", "a2"}, next));
    EXPECT_EQ(screen_->pageNumber(), next);
    answer(0, page("completed", {"c3"}, 4));
    EXPECT_EQ(ids(), (std::vector<std::string>{"a1", "a2"}));
    EXPECT_EQ(screen_->pageNumber(), next);
  }
}

TEST_F(GoalsListTest, ATappedGoalOpensItsDetailAndReportsTheStatus) {
  showFirstPage();
  ASSERT_TRUE(selectSegment(1));
  answer(0, page("initiated", {"u1", "u2"}));
  layOut();
  ASSERT_TRUE(drive::tapRow(table(), {0, 1}));
  drive::pump();
  const auto detail = openedDetail();
  ASSERT_NE(detail, nullptr);
  EXPECT_EQ(detail->patientId(), 101);
  EXPECT_EQ(detail->goalId(), "u2");
  EXPECT_EQ(table().indexPathForSelectedRow(), std::nullopt);
  ASSERT_EQ(care_->events.size(), 1U);
  const auto& event = care_->events[0];
  EXPECT_EQ(event.at("event_name").as_string(), "product_patient_care");
  const auto& metadata = event.at("metadata").as_object();
  EXPECT_EQ(metadata.at("page_name").as_string(), "patient_goals_home");
  EXPECT_EQ(metadata.at("patient_type").as_string(), "patient");
  EXPECT_EQ(metadata.at("activity_type").as_string(), "patient_goals");
  EXPECT_EQ(metadata.at("button_type").as_string(), "goals_card");
  EXPECT_EQ(metadata.at("detail").as_string(), "initiated");
}

TEST_F(GoalsListTest, ARowCarryingAnEmptyStateTextOpensNothing) {
  showFirstPage();
  model::PatientGoal::Data placeholder;
  placeholder.id = "none";
  placeholder.emptyStateText = "No goals";
  model::PatientGoals goals;
  goals.active = model::PatientGoal{{placeholder}, std::nullopt};
  screen_->showGoals(goals);
  layOut();
  ASSERT_TRUE(drive::tapRow(table(), {0, 0}));
  drive::pump();
  EXPECT_EQ(navigation_->viewControllers().size(), 1U);
  EXPECT_TRUE(care_->events.empty());
}

class DependentGoalsListTest : public GoalsListTest {
 protected:
  DependentGoalsListTest() : GoalsListTest(202) {}
};

TEST_F(DependentGoalsListTest, ADependentsGoalReportsADependent) {
  ASSERT_EQ(held_->held(), 1U);
  answer(0, page("in_progress", {"d1"}));
  layOut();
  ASSERT_TRUE(drive::tapRow(table(), {0, 0}));
  drive::pump();
  const auto detail = openedDetail();
  ASSERT_NE(detail, nullptr);
  EXPECT_EQ(detail->patientId(), 202);
  ASSERT_EQ(care_->events.size(), 1U);
  EXPECT_EQ(care_->events[0].at("metadata").at("patient_type").as_string(), "dependent");
  EXPECT_EQ(care_->events[0].at("metadata").at("detail").as_string(), "in_progress");
}

// Cards follow the segment being viewed, and a trait change redraws them.
TEST_F(GoalsListTest, CardsAreRedrawnOnATraitChange) {
  showFirstPage();
  layOut();
  auto card = std::dynamic_pointer_cast<shell::UniversalCardCell>(table().cellForRow({0, 0}));
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->nameLabel()->text(), "Goal a1");
  EXPECT_EQ(card->detailsLabel()->text(), "Start on 3/1/2025\nFinish by 6/30/2099");
  auto renamed = *screen_->goalsDataSource()->dataSource().item({0, 0});
  renamed.first.title = "Renamed";
  screen_->goalsDataSource()->dataSource().replace(0, {renamed});
  drive::setContentSizeCategory(ui::ContentSizeCategory::accessibilityLarge);
  drive::pump();
  layOut();
  card = std::dynamic_pointer_cast<shell::UniversalCardCell>(table().cellForRow({0, 0}));
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->nameLabel()->text(), "Renamed");
  EXPECT_EQ(table().numberOfRows(0), 1U);
}

// The screen holds its loads weakly: an answer for a screen that went is dropped.
TEST_F(GoalsListTest, AnAnswerForAScreenThatWentIsDropped) {
  const std::weak_ptr<PatientGoalsViewController> weak = screen_;
  window_.reset();
  navigation_.reset();
  screen_.reset();
  drive::pump();
  EXPECT_TRUE(weak.expired());
  answer(0, page("in_progress", {"a1"}, 2));
  EXPECT_EQ(hud_->calls.back(), "dismiss");
}

TEST_F(GoalsListTest, TheScreenIsLaidOutWithItsSegmentsTableAndEmptyState) {
  const auto& control = screen_->scrollableSegmentControlView()->segmentedControl();
  ASSERT_EQ(control->numberOfSegments(), 4U);
  EXPECT_EQ(control->titleForSegment(0), "Active");
  EXPECT_EQ(control->titleForSegment(3), "Inactive");
  EXPECT_EQ(control->selectedSegmentIndex(), 0);
  EXPECT_EQ(screen_->status(), "in_progress");
  const auto& t = *screen_->tableView();
  EXPECT_TRUE(t.allowsSelection());
  EXPECT_EQ(t.separatorStyle(), ui::TableViewSeparatorStyle::none);
  EXPECT_FALSE(t.showsVerticalScrollIndicator());
  EXPECT_EQ(t.indicatorStyle(), ui::ScrollIndicatorStyle::white);
  EXPECT_EQ(t.refreshControl(), screen_->refreshControl());
  EXPECT_EQ(t.estimatedRowHeight(), 84);
  EXPECT_EQ(t.estimatedSectionHeaderHeight(), 35);
  EXPECT_EQ(t.style(), ui::TableViewStyle::grouped);
  EXPECT_TRUE(screen_->emptyStateView()->isHidden());
  EXPECT_EQ(screen_->emptyStateView()->superview(), screen_->view());
  EXPECT_NE(screen_->backButton(), nullptr);
}

}  // namespace goals_list_test
}  // namespace halvoran::records
