// The pharmacy search through the library's own store, effects and REST layer against the local
// service.
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/analytics/AnalyticsSender.h"
#include "forms/pharmacy/PharmacySearchDelegates.h"
#include "forms/pharmacy/PharmacySelectResultsViewController.h"
#include "forms/pharmacy/PharmacySelectSearchViewController.h"
#include "platform/ui/controller/NavigationController.h"
#include "support/service/LiveScreenTest.h"
#include "support/ui/ControllerDriver.h"
#include "support/ui/TextDriver.h"
#include "support/ui/UiDriver.h"

namespace halvoran::forms {
namespace pharmacy_search_integration_test {

namespace drive = ui::test_support;

// Clicks stay here: a click still on its way to the service when a test ends would outlive the
// library.
class QuietClicks final : public core::AnalyticsSender {
 public:
  void trackSegmentEvent(const boost::json::object&) override {}
};

class TakingField final : public PharmacySelectSearchDelegate {
 public:
  // Every pharmacy is accepted, so no result is refused in these tests.
  bool didChoosePharmacy(const model::Pharmacies::Pharmacy&) override { return true; }
};

// The service's patient signed in; the search presented over the host's screen in a key window.
class PharmacySearchIntegrationTest : public testing_service::LiveScreenTest {
 protected:
  void open(testing_service::LocalService::Options options) {
    start(std::move(options));
    // A fatal ASSERT inside a helper leaves only the helper, so each step is checked here before
    // signing in to a service that did not start.
    ASSERT_FALSE(HasFatalFailure());
    signIn();
    ASSERT_FALSE(HasFatalFailure());
    // Building the screen inside onMain keeps every UI call on the main thread.
    onMain([this] {
      home_ = std::make_shared<ui::ViewController>();
      window_ = drive::makeKeyWindow(ui::NavigationController::make(home_));
      screen_ = presentPharmacySearch(home_, field_, 1, clicks_);
    });
  }
  void TearDown() override {
    if (container_) {
      onMain([this] {
        // The modal is dismissed without animation, and the screen and home are released before
        // the base class stops the service.
        home_->dismiss(false);
        screen_.reset();
        home_.reset();
      });
    }
    LiveScreenTest::TearDown();
  }
  // Enters a ZIP code (left in editing), picks 24-Hour and taps SEARCH.
  void searchZip() {
    onMain([this] {
      // The specialty is set through the delegate method rather than a tap on the radio row.
      screen_->radioOptionSelected("specialtyFilter", "open_24hr");
      ASSERT_TRUE(drive::focus(*screen_->zipcodeFieldView()->textField()));
      // The text stays in editing, so the search must read text that has not been committed.
      drive::type(*screen_->zipcodeFieldView()->textField(), "10001");
      ASSERT_TRUE(drive::tap(*screen_->searchButton()));
    });
  }
  std::shared_ptr<PharmacySelectResultsViewController> results() const {
    // Results exist only once they have been pushed onto the screen's navigation controller; until
    // then this returns null.
    const auto navigation = screen_->navigationController();
    return navigation ? std::dynamic_pointer_cast<PharmacySelectResultsViewController>(
                            navigation->topViewController())
                      : nullptr;
  }
  std::vector<testing_service::ReceivedRequest> searches() const {
    std::vector<testing_service::ReceivedRequest> found;
    for (auto& request : service_->received()) {
      // Only requests to the search path are kept, so sign-in and other calls are not counted.
      if (request.path == "/api/sdk/v2/pharmacies/search") found.push_back(std::move(request));
    }
    return found;
  }

  const std::shared_ptr<QuietClicks> clicks_ = std::make_shared<QuietClicks>();
  const std::shared_ptr<TakingField> field_ = std::make_shared<TakingField>();
  ui::ViewControllerPtr home_;
  std::shared_ptr<PharmacySelectSearchViewController> screen_;
};

TEST_F(PharmacySearchIntegrationTest, AZipCodeAnd24HourFindTheServicesTwoPharmacies) {
  open({});
  ASSERT_FALSE(HasFatalFailure());
  searchZip();
  // eventually waits for the push that follows the service's reply.
  ASSERT_TRUE(eventually([this] { return results() != nullptr; }));
  const auto sent = searches();
  ASSERT_EQ(sent.size(), 1U);
  EXPECT_EQ(sent[0].method, "GET");
  // Either order of the two query parameters is accepted.
  EXPECT_TRUE(sent[0].query == "zipcode=10001&open_24hr=true" ||
              sent[0].query == "open_24hr=true&zipcode=10001")
      << sent[0].query;
  onMain([this] {
    const auto list = results();
    // The frame is set by hand so that the table lays out its rows.
    list->tableView()->setFrame({0, 0, 390, 700});
    list->tableView()->layoutIfNeeded();
    EXPECT_EQ(list->tableView()->numberOfRows(0), 2U);
    // The second pharmacy's name comes from the local service's data.
    EXPECT_EQ(list->pharmacies().pharmacies.at(1).name, "Harbor Pharmacy");
  });
}

TEST_F(PharmacySearchIntegrationTest, AFailedSearchKeepsTheValuesAndTheHudGoes) {
  // The service is told to fail the search request.
  open({.fail = {{"GET", "pharmacies/search"}}, .surveyStream = std::nullopt});
  ASSERT_FALSE(HasFatalFailure());
  searchZip();
  // The button stops loading once the failed request has been handled.
  ASSERT_TRUE(eventually([this] { return !screen_->searchButton()->loading(); }));
  EXPECT_EQ(searches().size(), 1U);
  onMain([this] {
    EXPECT_EQ(screen_->navigationController()->topViewController(), screen_);
    // The entered values stay on the screen after the failure.
    EXPECT_EQ(screen_->apiParameters(),
              (boost::json::object{{"zipcode", "10001"}, {"open_24hr", true}}));
    ASSERT_FALSE((*hud_)->calls.empty());
    // The HUD's last call is dismiss, so it does not stay on screen after the error.
    EXPECT_EQ((*hud_)->calls.back(), "dismiss");
  });
}

}  // namespace pharmacy_search_integration_test
}  // namespace halvoran::forms
