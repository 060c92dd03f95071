#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "GoalFixture.h"
#include "model/helpers/DateHelper.h"
#include "platform/foundation/LocalizedText.h"
#include "platform/foundation/ResourceBundle.h"
#include "platform/ui/controller/NavigationController.h"
#include "records/documents/PDFViewController.h"
#include "records/labs/PatientLabsViewController.h"
#include "support/net/HeldURLSession.h"
#include "support/ui/ControllerDriver.h"
#include "support/ui/TableDriver.h"
#include "support/ui/UiDriver.h"
#include "uikit/theme/Styles.h"

namespace halvoran::records {
namespace labs_screen_test {

using testing_net::httpAnswer;
namespace drive = ui::test_support;

// A lab record as the service sends it.
boost::json::object lab(const std::string& id) {
  return {{"id", id},
          {"lab_organization", "Quest"},
          {"lab_types", boost::json::array{"CBC"}},
          {"ordered_at", "2026-03-07T10:00:00Z"},
          {"ordered_by", "Dr Who"},
          {"requisition_pdf_url", "https://labs.example.test/req-" + id + ".pdf"},
          {"results_pdf_url", "https://labs.example.test/res-" + id + ".pdf"}};
}
boost::json::object group(const std::vector<std::string>& ids, std::optional<int> next) {
  boost::json::array data;
  for (const auto& id : ids) data.push_back(lab(id));
  boost::json::object out{{"data", data}};
  if (next) out["links"] = {{"next", *next}};
  return out;
}
// A labs answer: the orders and results given (a group left out when nothing is given for it).
std::string labs(std::optional<std::vector<std::string>> orders,
                 std::optional<std::vector<std::string>> results,
                 std::optional<int> next = std::nullopt) {
  boost::json::object out;
  if (orders) out["lab_orders"] = group(*orders, std::nullopt);
  if (results) out["lab_results"] = group(*results, next);
  return boost::json::serialize(out);
}
const net::DataResult kFailure = httpAnswer(500, R"({"errors": ["Down"]})");

// The labs of patient `screenPatient` as the root of a navigation controller in a key window, over
// the real store (`user` signed in) and a REST client whose answers the test releases. The view
// has loaded, so the full load is on its way.
class LabsScreenTest : public goal_testing::HeldListTest {
 public:
  explicit LabsScreenTest(std::int64_t screenPatient = 101)
      : screen_(PatientLabsViewController::make(screenPatient, care_)) {
    restart(test_support::makePatient(101), held_);
    window_ = drive::makeKeyWindow(navigation_ = ui::NavigationController::make(screen_));
    drive::pump();
  }

  ui::TableView& table() const { return *screen_->tableView(); }
  std::vector<std::string> results() const {
    std::vector<std::string> ids;
    for (const auto& row : screen_->labResultsDataSource()->dataSource().items(1).value_or(
             std::vector<model::PatientLab::Data>{})) {
      ids.push_back(row.id);
    }
    return ids;
  }
  std::vector<std::string> orders() const {
    std::vector<std::string> ids;
    for (const auto& row : screen_->labOrdersDataSource()->dataSource().items(0).value_or(
             std::vector<model::PatientLab::Data>{})) {
      ids.push_back(row.id);
    }
    return ids;
  }
  void lastResultShows() { lastRowShows(table(), 1); }
  bool pull() { return HeldListTest::pull(table()); }

  std::shared_ptr<PatientLabsViewController> screen_;
  std::shared_ptr<ui::NavigationController> navigation_;
  std::shared_ptr<ui::Window> window_;
};

// Each case is a pull after the orders o1 and results r1 were shown; refreshing always ends.
TEST_F(LabsScreenTest, AFullLoadShowsItsGroupsPlaceholdersOrTheEmptyState) {
  struct Case {
    const char* name;
    net::DataResult answer;
    std::vector<std::string> orders;
    std::vector<std::string> results;
    bool emptyShown;
  };
  const Case cases[] = {
      {"two empty groups", httpAnswer(200, labs({{}}, {{}})), {"o1"}, {"r1"}, true},
      {"a group missing", httpAnswer(200, labs({{"o2"}}, std::nullopt)), {"o1"}, {"r1"}, true},
      {"orders only", httpAnswer(200, labs({{"o2"}}, {{}})), {"o2"}, {"labResultsEmptyId"}, false},
      {"results only", httpAnswer(200, labs({{}}, {{"r2"}})), {"labOrdersEmptyId"}, {"r2"}, false},
      {"failure", kFailure, {"o1"}, {"r1"}, false},
  };
  ASSERT_EQ(held_->held(), 1U);
  EXPECT_EQ(held_->query(0), "");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (held_->held() == 0) {
      screen_->fetchInitialPatientLabs();
      drive::pump();
    }
    answer(0, labs({{"o1"}}, {{"r1"}}));
    ASSERT_TRUE(pull());
    answer(0, c.answer);
    EXPECT_EQ(orders(), c.orders);
    EXPECT_EQ(results(), c.results);
    EXPECT_EQ(screen_->emptyStateView()->isHidden(), !c.emptyShown);
    EXPECT_FALSE(screen_->refreshControl()->isRefreshing());
  }
  EXPECT_EQ(screen_->emptyStateTitleLabel()->text(), "Labs");
  EXPECT_EQ(screen_->emptyStateDescriptionLabel()->text(), "No lab orders or results available.");
}

TEST_F(LabsScreenTest, ResultsPageOnceEachAndALateOrStalePageIsNotTaken) {
  answer(0, labs({{"o1"}}, {{"r1", "r2"}}, 2));
  lastResultShows();
  lastResultShows();
  ASSERT_EQ(held_->held(), 1U);
  EXPECT_EQ(held_->query(0), "page=2&status=lab_results");
  answer(0, labs(std::nullopt, {{"r3"}}, 3));
  EXPECT_EQ(results(), (std::vector<std::string>{"r1", "r2", "r3"}));
  // An empty page still names the next one.
  lastResultShows();
  answer(0, labs(std::nullopt, {{}}, 4));
  EXPECT_EQ(screen_->labResultsPageNumber(), 4);
  // A page answered after a refresh is dropped; the refresh shows the first page only.
  lastResultShows();
  ASSERT_EQ(held_->held(), 1U);
  ASSERT_TRUE(pull());
  ASSERT_EQ(held_->held(), 2U);
  answer(1, labs({{"o1"}}, {{}}));
  answer(0, labs(std::nullopt, {{"late"}}, 9));
  EXPECT_EQ(results(), std::vector<std::string>{"labResultsEmptyId"});
  // A full load with empty results leaves the page to ask for next as it was.
  EXPECT_EQ(screen_->labResultsPageNumber(), 4);
  lastResultShows();
  ASSERT_EQ(held_->held(), 1U);
  EXPECT_EQ(held_->query(0), "page=4&status=lab_results");
  answer(0, labs(std::nullopt, {{}}));
  // Without a next page, paging ends.
  ASSERT_TRUE(pull());
  answer(0, labs({{"o1"}}, {{"r1"}}));
  lastResultShows();
  EXPECT_EQ(held_->held(), 0U);
}

// A full load without results keeps the results page to ask for next, whatever it brings instead:
// the last results row still asks for the page of the earlier load (after the rows left under the
// empty state, or after the placeholder), and the next full load with results sets it anew.
TEST_F(LabsScreenTest, AnEmptyFullLoadKeepsTheResultsPageToAskForNext) {
  struct Case {
    const char* name;
    std::string empty;
    std::vector<std::string> paged;
  } const cases[] = {
      {"two empty groups", labs({{}}, {{}}, 7), {"r1", "r2"}},
      {"results missing", labs({{"o2"}}, std::nullopt), {"r1", "r2"}},
      {"orders only", labs({{"o2"}}, {{}}, 7), {"labResultsEmptyId", "r2"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (held_->held() == 0) {
      ASSERT_TRUE(pull());
    }
    answer(0, labs({{"o1"}}, {{"r1"}}, 2));
    ASSERT_TRUE(pull());
    answer(0, c.empty);
    EXPECT_EQ(screen_->labResultsPageNumber(), 2);
    lastResultShows();
    ASSERT_EQ(held_->held(), 1U);
    EXPECT_EQ(held_->query(0), "page=2&status=lab_results");
    answer(0, labs(std::nullopt, {{"r2"}}, 3));
    EXPECT_EQ(results(), c.paged);
    // A full load with results: its next page is the one.
    ASSERT_TRUE(pull());
    answer(0, labs({{"o1"}}, {{"r4"}}, 5));
    EXPECT_EQ(results(), std::vector<std::string>{"r4"});
    lastResultShows();
    ASSERT_EQ(held_->held(), 1U);
    EXPECT_EQ(held_->query(0), "page=5&status=lab_results");
    answer(0, labs(std::nullopt, {{}}));
  }
}

// The document of the tapped card, named after the time it is opened in the device's zone by the
// screen's own patterns: a translation table's entries under the name keys change nothing, as a
// name becomes a file's.
TEST_F(LabsScreenTest, ACardOpensItsDocumentAndAMissingAddressShowsTheLabAlert) {
  platform::StringTables::add("Localizable",
                              {{"MedicalRecordsStrings_labOrderFileNameText", "../../x/%@"},
                               {"MedicalRecordsStrings_labResultsFileNameText", "../y_%@"}});
  model::DateHelper::setDeviceTimeZone("UTC");
  // The clock starts at 1 January 2026, 00:00 UTC: on to 3:07 on 5 December.
  drive::advance(338 * 86400 + 3 * 3600 + 7 * 60);
  answer(0, labs({{"o1"}}, {{"r1"}}));
  struct Case {
    ui::IndexPath row;
    const char* url;
    const char* name;
    const char* button;
  };
  for (const auto& c : {Case{{0, 0},
                             "https://labs.example.test/req-o1.pdf",
                             "My_lab_order_12-5-2026_3-07",
                             "view_patient_labs_ordered"},
                        Case{{1, 0},
                             "https://labs.example.test/res-r1.pdf",
                             "My_lab_results_12-5-2026_3-07",
                             "view_patient_lab_results"}}) {
    SCOPED_TRACE(c.name);
    care_->events.clear();
    screen_->didSelectRowAt(table(), c.row);
    const auto viewer =
        std::dynamic_pointer_cast<PDFViewController>(drive::topMostController(*window_));
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->urlToDisplay(), c.url);
    EXPECT_EQ(viewer->fileName(), c.name);
    ASSERT_EQ(care_->events.size(), 1U);
    const auto& metadata = care_->events[0].at("metadata").as_object();
    EXPECT_EQ(metadata.at("button_type").as_string(), c.button);
    EXPECT_EQ(metadata.at("page_name").as_string(), "labs_home");
    EXPECT_EQ(metadata.at("patient_type").as_string(), "patient");
    EXPECT_EQ(metadata.at("detail").as_string(), c.row.section == 0 ? "o1" : "r1");
    viewer->presentingViewController()->dismiss(false);
    drive::settle();
  }
  model::DateHelper::setDeviceTimeZone("");
  platform::StringTables::clear();
}

TEST_F(LabsScreenTest, AMissingOrUnusableAddressOrAFailingViewerShowsTheLabAlert) {
  answer(0, labs({{"o1"}}, {{"r1"}}));
  auto unusable = *screen_->labOrdersDataSource()->dataSource().item({0, 0});
  unusable.first.requisitionPdfUrl = "not a url";
  auto missing = *screen_->labResultsDataSource()->dataSource().item({1, 0});
  missing.first.resultsPdfUrl.reset();
  screen_->labOrdersDataSource()->dataSource().replace(0, {unusable});
  screen_->labResultsDataSource()->dataSource().replace(1, {missing});
  const std::string message =
      "There was an error accessing your lab, please reload the page and try again";
  const std::function<void()> ways[] = {
      [this] {
        screen_->didSelectRowAt(table(), {0, 0});
      },
      [this] {
        screen_->didSelectRowAt(table(), {1, 0});
      },
      [this] { screen_->pdfViewControllerDidFail(); },
  };
  for (const auto& way : ways) {
    way();
    drive::settle();
    const auto alert = drive::presentedAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->message(), message);
    EXPECT_EQ(alert->title(), std::nullopt);
    EXPECT_TRUE(drive::tapAlertAction("OK"));
    drive::settle();
  }
  EXPECT_TRUE(care_->events.empty());
}

TEST_F(LabsScreenTest, SectionsHaveTheirTitles) {
  const std::pair<std::size_t, const char*> titles[] = {{0, "Labs Ordered"}, {1, "Lab Results"}};
  for (const auto& entry : titles) {
    const auto section = entry.first;
    const std::string title = entry.second;
    const auto header = std::dynamic_pointer_cast<LabsSectionHeaderView>(
        screen_->viewForHeaderInSection(table(), section));
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->label()->text(), title);
  }
  EXPECT_EQ(
      std::dynamic_pointer_cast<LabsSectionHeaderView>(screen_->viewForHeaderInSection(table(), 2)),
      nullptr);
  EXPECT_EQ(screen_->numberOfSections(table()), 2U);
}

class DependentLabsTest : public LabsScreenTest {
 protected:
  DependentLabsTest() : LabsScreenTest(202) {}
};

// A dependent's lab reports "dependent", whatever type the signed-in profile carries.
TEST_F(DependentLabsTest, EventsTellADependentForAnyProfileType) {
  answer(0, labs({{"o1"}}, {{"r1"}}));
  screen_->didSelectRowAt(table(), {0, 0});
  ASSERT_EQ(care_->events.size(), 1U);
  EXPECT_EQ(care_->events[0].at("metadata").at("patient_type").as_string(), "dependent");
  care_->events.clear();
  auto provider = *test_support::makePatient(101);
  provider.type = model::UserType::provider;
  restart(std::make_shared<const model::Patient>(provider), held_);
  screen_->didSelectRowAt(table(), {1, 0});
  ASSERT_EQ(care_->events.size(), 1U);
  EXPECT_EQ(care_->events[0].at("metadata").at("patient_type").as_string(), "dependent");
}

}  // namespace labs_screen_test
}  // namespace halvoran::records
