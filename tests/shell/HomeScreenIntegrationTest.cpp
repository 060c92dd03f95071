// The home screen over the library's own store, effects and transport against the local service.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "HomeCardTitles.h"
#include "platform/ui/controller/NavigationController.h"
#include "shell/home/PatientStreamPickerViewController.h"
#include "shell/home/StreamCardCell.h"
#include "support/Layers.h"
#include "support/service/LiveScreenTest.h"
#include "support/ui/ControllerDriver.h"
#include "uikit/views/StyledTableView.h"

namespace halvoran::shell {
namespace home_screen_integration_test {

using Home = PatientStreamPickerViewController;

// Runs against a live local service: start and signIn come from LiveScreenTest, and UI work goes
// through onMain.
class HomeScreenIntegrationTest : public testing_service::LiveScreenTest {
 protected:
  // The titles of the stream cards the table shows, then one line per card section it shows.
  std::vector<std::string> shown() const {
    auto& table = *home_->tableView();
    std::vector<std::string> out = home_cards::cardTitles(*home_);
    // Only the three card sections are checked, and a section with no rows adds no line, so a
    // missing card shows up as a missing line.
    for (const auto section : {Home::costAndQuality, Home::goals, Home::medicalRecords}) {
      if (table.numberOfRows(section) == 0) continue;
      // A section line is its header text plus " card", for example "Goals card".
      out.push_back(home_->sectionHeader(section)->label()->text().value_or("") + " card");
    }
    return out;
  }

  std::shared_ptr<Home> home_;
};

TEST_F(HomeScreenIntegrationTest, ListsThePatientsStreamsInOrderAndTheCardsTheCustomerEnables) {
  start();
  ASSERT_FALSE(HasFatalFailure());
  signIn();
  ASSERT_FALSE(HasFatalFailure());
  // The home and its window are built on the main thread, after sign-in has finished.
  onMain([this] {
    home_ = Home::make(Home::scheduledTimerFactory(),
                       uikit::StyledTableView::make({}, ui::TableViewStyle::grouped));
    window_ = ui::test_support::makeKeyWindow(ui::NavigationController::make(home_));
  });
  const std::vector<std::string> expected{"Primary Care",        "Dermatology",    "Urgent Care",
                                          "Virtual Visit",       "Walk-In Clinic", "Goals card",
                                          "Medical Records card"};
  std::vector<std::string> last;
  // The list fills in as responses arrive, so the test polls with eventually and keeps the last
  // result for the failure message.
  EXPECT_TRUE(eventually([&] {
    last = shown();
    return last == expected;
  })) << testing::PrintToString(last);
  onMain([this] {
    EXPECT_TRUE(home_->noActiveStreamsContainerView()->isHidden());
    EXPECT_EQ(home_->noActiveStreamsTextView()->text(), "No care streams yet. Call 555-0100.");
    EXPECT_EQ(home_->currentPatientId(), 101);
    // The home is released on the main thread.
    home_.reset();
  });
}

}  // namespace home_screen_integration_test
}  // namespace halvoran::shell
