/*
 * Runs the labs screen against a local service that holds one order and five results, three to a
 * page, with the real store, transport and document session. open signs in, installs a document
 * session that trusts the service's certificate, points the caches directory at a temporary
 * directory, and then builds the screen, navigation controller and window on the main thread. The
 * tests poll with eventually until the table settles, scroll to trigger paging, and read the
 * requests the service received. TearDown undoes open in reverse: it tears down the UI on the main
 * thread, then clears the caches directory and puts back the earlier session.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "GoalFixture.h"
#include "core/storage/LibraryDirectory.h"
#include "net/CurlSession.h"
#include "platform/ui/controller/ActivityViewController.h"
#include "platform/ui/controller/NavigationController.h"
#include "records/documents/DocumentSession.h"
#include "records/documents/PDFViewController.h"
#include "records/labs/PatientLabsViewController.h"
#include "support/Layers.h"
#include "support/core/TemporaryDirectory.h"
#include "support/net/TestCaTrust.h"
#include "support/service/ServiceScreenTest.h"
#include "support/ui/ControllerDriver.h"
#include "support/ui/TableDriver.h"
#include "support/ui/UiDriver.h"

namespace halvoran::records {
namespace labs_integration_test {

namespace fs = std::filesystem;
namespace drive = ui::test_support;

// What `pdfinfo` says of `file`, or nothing when it cannot read it.
std::string pdfinfoOf(const fs::path& file) {
  // The path is single-quoted for the shell, and stderr is merged into the output, so a failed
  // check shows pdfinfo's own message.
  const auto command = "/usr/bin/pdfinfo '" + file.string() + "' 2>&1";
  std::string out;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    // fgets null-terminates each chunk of at most 255 characters, so appending data() stays within
    // what was read.
    std::array<char, 256> chunk{};
    while (std::fgets(chunk.data(), chunk.size(), pipe) != nullptr) out += chunk.data();
    ::pclose(pipe);
  }
  return out;
}

// The labs screen over the real store, effects, transport and document session against the local
// service (one order, five results three to a page), on the runtime's main thread, its table
// about two cards tall.
class LabsIntegrationTest : public testing_service::ServiceScreenTest {
 protected:
  // Opens the screen with its table `height` points tall.
  void open(ui::CGFloat height = 2 * PatientLabsViewController::kRowHeight) {
    signIn();
    // The replaced session is kept so TearDown can reinstall it.
    previousSession_ = installDocumentSession(
        makeDocumentSession(testing_net::TestCaTrust::fromFile(service_->caDer())));
    core::setCachesDirectory(caches_.path() / "Caches");
    // The UI objects are created and touched only on the main thread; the test thread just waits.
    onMain([this, height] {
      screen_ = PatientLabsViewController::make(101, care_);
      navigation_ = ui::NavigationController::make(screen_);
      window_ = drive::makeKeyWindow(navigation_);
      // The height decides how many cards are visible at once; the default two rows leave the
      // third result off screen, so paging waits for a scroll.
      screen_->tableView()->setFrame({0, 0, 358, height});
    });
  }
  // The presented viewer is dismissed before the window, navigation and screen are released.
  void TearDown() override {
    onMain([this] {
      if (navigation_) navigation_->dismiss(false);
      window_.reset();
      navigation_.reset();
      screen_.reset();
    });
    core::setCachesDirectory(std::nullopt);
    installDocumentSession(previousSession_);
    ServiceScreenTest::TearDown();
  }
  // Other requests, such as document downloads, are filtered out; the first full load has an empty
  // query.
  std::vector<std::string> labQueries() const {
    std::vector<std::string> queries;
    for (const auto& request : service_->received()) {
      if (request.path == "/api/sdk/v2/patients/101/labs") queries.push_back(request.query);
    }
    return queries;
  }
  // Layout fills the rows; true only when section 1 has `count` rows and neither the first load
  // nor a page load is still in flight.
  bool settledWithResults(std::size_t count) const {
    auto& table = *screen_->tableView();
    table.layoutIfNeeded();
    return table.numberOfRows(1) == count && !screen_->loader().isLoadingFirst() &&
           !screen_->loader().pageLoading();
  }

  const std::shared_ptr<goal_testing::RecordingCare> care_ =
      std::make_shared<goal_testing::RecordingCare>();
  test_support::TemporaryDirectory caches_;
  std::shared_ptr<net::NetworkURLSession> previousSession_;
  std::shared_ptr<PatientLabsViewController> screen_;
  std::shared_ptr<ui::NavigationController> navigation_;
};

TEST_F(LabsIntegrationTest, TwoResultPagesArriveOnceEachAndAResultOpensAndShares) {
  open();
  ASSERT_TRUE(eventually([this] { return settledWithResults(3); }));
  onMain([this] {
    auto& table = *screen_->tableView();
    // With three results the target is row {1, 2}, which makes the last row show and asks for page
    // 2.
    drive::scroll(table, {1, table.numberOfRows(1) - 1});
  });
  ASSERT_TRUE(eventually([this] { return settledWithResults(5); }));
  // Exactly one request per page, even if the last row shows more than once.
  EXPECT_EQ(labQueries(), (std::vector<std::string>{"", "page=2&status=lab_results"}));

  std::shared_ptr<PDFViewController> viewer;
  onMain([this, &viewer] {
    // The second page named no next one, so paging has ended.
    EXPECT_EQ(screen_->labResultsPageNumber(), std::nullopt);
    // Row 4 is the fifth result, which is why the recorded detail is "lab-result-5".
    screen_->didSelectRowAt(*screen_->tableView(), {1, 4});
    viewer = std::dynamic_pointer_cast<PDFViewController>(screen_->presentedViewController());
  });
  ASSERT_NE(viewer, nullptr);
  ASSERT_TRUE(eventually([&viewer] { return viewer->pdfView()->document() != nullptr; }));
  const auto shared = caches_.path() / "Caches" / (viewer->fileName() + ".pdf");
  // rfind at position 0 returns 0 only when the name starts with the prefix.
  EXPECT_EQ(viewer->fileName().rfind("My_lab_results_", 0), 0U);
  std::shared_ptr<ui::ActivityViewController> sheet;
  onMain([&viewer] { EXPECT_TRUE(drive::tap(*viewer->btnShare())); });
  EXPECT_TRUE(eventually([&viewer, &sheet] {
    sheet =
        std::dynamic_pointer_cast<ui::ActivityViewController>(viewer->presentedViewController());
    return sheet != nullptr;
  }));
  ASSERT_NE(sheet, nullptr);
  // "Pages:" only appears when pdfinfo reads a valid PDF; the output is streamed to help diagnose
  // a failure.
  EXPECT_NE(pdfinfoOf(shared).find("Pages:"), std::string::npos) << pdfinfoOf(shared);
  // Completing the share deletes the shared copy; only the row selection records an event.
  onMain([&sheet] { sheet->finish("mail", true, std::nullopt); });
  EXPECT_FALSE(fs::exists(shared));
  ASSERT_EQ(care_->events.size(), 1U);
  EXPECT_EQ(care_->events[0].at("metadata").at("detail").as_string(), "lab-result-5");
}

// A table five cards tall holds both headers, the order and the first three results: the last of
// them asks for the second page at once, and scrolling to the end asks for nothing more.
TEST_F(LabsIntegrationTest, AFirstResultsPageThatFitsTheScreenLeadsToTheSecond) {
  // Five rows fit both headers, the order and all three first-page results, so the last result
  // shows without scrolling.
  open(5 * PatientLabsViewController::kRowHeight);
  ASSERT_TRUE(eventually([this] { return settledWithResults(5); }));
  onMain([this] {
    auto& table = *screen_->tableView();
    drive::scroll(table, {1, table.numberOfRows(1) - 1});
    EXPECT_EQ(screen_->labResultsPageNumber(), std::nullopt);
    EXPECT_NE(table.cellForRow({1, 4}), nullptr);
  });
  // Scrolling to the end sent no request beyond the page already loaded.
  EXPECT_EQ(labQueries(), (std::vector<std::string>{"", "page=2&status=lab_results"}));
}

// A document the service cannot give: the viewer goes, animated, and then the lab alert shows.
TEST_F(LabsIntegrationTest, ADocumentThatFailsShowsTheLabAlertOnceTheViewerWent) {
  open();
  ASSERT_TRUE(eventually([this] { return settledWithResults(3); }));
  std::shared_ptr<PDFViewController> viewer;
  onMain([this, &viewer] {
    auto row = *screen_->labResultsDataSource()->dataSource().item({1, 0});
    auto& url = *row.first.resultsPdfUrl;
    // The file name in the URL is switched to one the service cannot serve.
    url.replace(url.find("one-page.pdf"), std::string("one-page.pdf").size(), "missing.pdf");
    screen_->labResultsDataSource()->dataSource().replace(1, {row});
    screen_->didSelectRowAt(*screen_->tableView(), {1, 0});
    viewer = std::dynamic_pointer_cast<PDFViewController>(screen_->presentedViewController());
  });
  ASSERT_NE(viewer, nullptr);
  std::shared_ptr<ui::AlertController> alert;
  EXPECT_TRUE(eventually([&alert] { return (alert = drive::presentedAlert()) != nullptr; }));
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(alert->message(),
            "There was an error accessing your lab, please reload the page and try again");
  // Tapping OK dismisses the alert so TearDown finds no alert still on screen.
  onMain([] { EXPECT_TRUE(drive::tapAlertAction("OK")); });
}

}  // namespace labs_integration_test
}  // namespace halvoran::records
