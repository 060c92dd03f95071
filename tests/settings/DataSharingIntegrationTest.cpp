// The data-sharing screen on the whole library (store, effects, transport and the document
// session) against the local service.
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <memory>
#include <string>

#include "net/CurlSession.h"
#include "net/NetworkURLSession.h"
#include "platform/ui/controller/NavigationController.h"
#include "records/documents/DocumentSession.h"
#include "records/documents/PDFViewController.h"
#include "settings/DataSharingRowLook.h"
#include "settings/datasharing/DataSharingVC.h"
#include "support/Layers.h"
#include "support/net/TestCaTrust.h"
#include "support/service/LiveScreenTest.h"
#include "support/ui/ControllerDriver.h"
#include "support/ui/UiDriver.h"

namespace halvoran::settings {
namespace data_sharing_integration_test {

namespace drive = ui::test_support;
using data_sharing_row_look::shownButtons;

// The service's patient signed in, the screen pushed over the host's screen in a key window, and
// documents fetched trusting the service's own authority.
class DataSharingIntegrationTest : public testing_service::LiveScreenTest {
 protected:
  // Starts the local service, installs a document session that trusts the service's own CA
  // certificate while keeping the previous session, signs in, and builds the screen on the main
  // thread. The HasFatalFailure checks are needed because an ASSERT inside start() or signIn()
  // returns only from that helper.
  void SetUp() override {
    start();
    ASSERT_FALSE(HasFatalFailure());
    previousDocuments_ = records::installDocumentSession(
        records::makeDocumentSession(testing_net::TestCaTrust::fromFile(service_->caDer())));
    signIn();
    ASSERT_FALSE(HasFatalFailure());
    onMain([this] {
      navigation_ = ui::NavigationController::make(std::make_shared<ui::ViewController>());
      window_ = drive::makeKeyWindow(navigation_);
      screen_ = DataSharingVC::make();
      navigation_->pushViewController(screen_, false);
    });
  }
  // UI objects are released on the main thread before the base teardown stops the service. The
  // document session is restored last.
  void TearDown() override {
    onMain([this] {
      screen_.reset();
      navigation_.reset();
    });
    LiveScreenTest::TearDown();
    records::installDocumentSession(previousDocuments_);
  }

  // The dependent's row as the screen shows it now; null before it is there. Main thread.
  std::shared_ptr<DataSharingTableViewCell> dependentRow() {
    // The tall frame and the forced layout make the table create the dependent's row at section 1,
    // row 0, so cellForRow can return it.
    const auto& table = screen_->tableView();
    table->setFrame({{0, 0}, {390, 3000}});
    table->layoutIfNeeded();
    return std::dynamic_pointer_cast<DataSharingTableViewCell>(table->cellForRow({1, 0}));
  }
  // Returns false while the row does not exist yet, so eventually() keeps polling until the live
  // load arrives.
  bool dependentShows(const std::string& buttons) {
    const auto row = dependentRow();
    return row && shownButtons(*row) == buttons;
  }

  std::shared_ptr<net::NetworkURLSession> previousDocuments_;
  std::shared_ptr<ui::NavigationController> navigation_;
  std::shared_ptr<DataSharingVC> screen_;
};

TEST_F(DataSharingIntegrationTest, ViewShowsTheDependentsSignedDocument) {
  // Waits for the service's dependent to load in the opted-in state, with OPT-OUT and VIEW shown.
  ASSERT_TRUE(eventually([this] { return dependentShows("O--V"); }));
  std::shared_ptr<records::PDFViewController> viewer;
  onMain([&] {
    // The ASSERT stops only the main-thread lambda. The presented viewer is read in the same
    // main-thread step as the tap.
    ASSERT_TRUE(drive::tap(*dependentRow()->viewButton()));
    viewer =
        std::dynamic_pointer_cast<records::PDFViewController>(screen_->presentedViewController());
  });
  ASSERT_TRUE(viewer);
  // The document arrives asynchronously over the trusted session; the page count is checked only
  // after it is set.
  ASSERT_TRUE(eventually([&] { return viewer->pdfView()->document() != nullptr; }));
  onMain([&] {
    EXPECT_EQ(viewer->pdfView()->document()->pageCount(), 1U);
    EXPECT_EQ(screen_->presentedViewController(), viewer);
    viewer->close();
  });
  // Closing the viewer must end the presentation, which is checked by polling.
  EXPECT_TRUE(eventually([this] { return !screen_->presentedViewController(); }));
}

TEST_F(DataSharingIntegrationTest, OptingTheDependentOutTurnsItsRowToOptedOut) {
  ASSERT_TRUE(eventually([this] { return dependentShows("O--V"); }));
  onMain([this] { ASSERT_TRUE(drive::tap(*dependentRow()->optOutButton())); });
  ASSERT_TRUE(eventually([] { return drive::presentedAlert() != nullptr; }));
  onMain([] { EXPECT_TRUE(drive::tapAlertAction("YES")); });
  ASSERT_TRUE(eventually([this] { return dependentShows("--R-"); }));
  bool posted = false;
  // Scans every request the service received for the POST to dependent 202's decisions. posted
  // makes sure at least one matched, and each match must carry the opt_out body.
  for (const auto& request : service_->received()) {
    if (request.method != "POST" ||
        request.path != "/api/sdk/v2/patients/202/hie_consent/decisions") {
      continue;
    }
    posted = true;
    EXPECT_EQ(boost::json::parse(request.bodyText()),
              boost::json::parse(R"({"hie_consent_decision": {"decision": "opt_out"}})"));
  }
  EXPECT_TRUE(posted);
}

}  // namespace data_sharing_integration_test
}  // namespace halvoran::settings
