// The home screen's taps over the library's own store, effects and transport against the local
// service, as on a phone.
#include <gtest/gtest.h>

#include <algorithm>
#include <boost/json.hpp>
#include <memory>
#include <string>
#include <vector>

#include "conversation/EncounterViewController.h"
#include "core/state/app/AppAction.h"
#include "core/state/conversation/EventStreamState.h"
#include "model/CostAndQuality.h"
#include "model/Customer.h"
#include "model/Patient.h"
#include "platform/ui/controller/NavigationController.h"
#include "shell/home/PatientStreamPickerViewController.h"
#include "support/Layers.h"
#include "support/service/LiveScreenTest.h"
#include "support/ui/ControllerDriver.h"
#include "uikit/views/StyledTableView.h"

namespace halvoran::shell {
namespace home_actions_integration_test {

using Home = PatientStreamPickerViewController;

// Runs the home against the local service through the base fixture, and keeps strong references to
// the home and its navigation controller so checks can read the table and the stack between steps.
class HomeActionsIntegrationTest : public testing_service::LiveScreenTest {
 protected:
  // Signs in and shows the home as the first screen of a navigation controller, once its stream
  // cards are there.
  void openHome() {
    start();
    // Fatal assertions inside start and signIn only return from those helpers, so each one is
    // followed by this check to stop openHome as well.
    ASSERT_FALSE(HasFatalFailure());
    signIn();
    ASSERT_FALSE(HasFatalFailure());
    onMain([this] {
      // The home, its navigation controller and the key window are all built inside onMain, as are
      // the later taps and the teardown resets.
      home_ = Home::make(Home::scheduledTimerFactory(),
                         uikit::StyledTableView::make({}, ui::TableViewStyle::grouped));
      navigation_ = ui::NavigationController::make(home_);
      window_ = ui::test_support::makeKeyWindow(navigation_);
    });
    // Waiting for at least one stream row means a later tap on row 0 of the streams section always
    // finds a card.
    ASSERT_TRUE(eventually([this] { return home_->tableView()->numberOfRows(Home::streams) > 0; }));
  }

  // Calls the table delegate method directly for row 0 of the section, inside onMain, instead of
  // touching the view.
  void tap(Home::Section section) {
    onMain([this, section] {
      home_->didSelectRowAt(*home_->tableView(), ui::IndexPath{section, 0});
    });
  }

  // Counts only the encounter screens on the stack, by dynamic cast. The home at the root never
  // counts, so a stack of the home plus one conversation gives 1.
  std::size_t conversations() const {
    return static_cast<std::size_t>(std::count_if(
        navigation_->viewControllers().begin(), navigation_->viewControllers().end(),
        [](const auto& c) {
          return std::dynamic_pointer_cast<conversation::EncounterViewController>(c) != nullptr;
        }));
  }

  // The bodies of the home's own card events the service took, in the order it took them.
  std::vector<boost::json::value> cardEvents() const {
    std::vector<boost::json::value> out;
    for (const auto& request : service_->received()) {
      // Only POSTs to the analytics path are read, and a body whose metadata has no page_name is
      // skipped by the null check below.
      if (request.method != "POST" || request.path != "/api/sdk/v2/analytics") continue;
      auto body = boost::json::parse(request.bodyText());
      const auto* page = body.as_object().at("metadata").as_object().if_contains("page_name");
      if (page && *page == "patient_stream_selector") out.push_back(std::move(body));
    }
    return out;
  }

  void TearDown() override {
    // The references are dropped on the main runner before the base teardown runs, and only when
    // library_ is set.
    if (library_) {
      onMain([this] {
        home_.reset();
        navigation_.reset();
      });
    }
    LiveScreenTest::TearDown();
  }

  std::shared_ptr<Home> home_;
  std::shared_ptr<ui::NavigationController> navigation_;
};

TEST_F(HomeActionsIntegrationTest, TappingTheFirstCardPushesOneConversationAndLoadsItsFirstPage) {
  openHome();
  ASSERT_FALSE(HasFatalFailure());
  tap(Home::streams);
  // True once any GET for the primary stream's messages carried limit=100 in its query, which is
  // the first page the tap should ask for.
  const auto firstPageAsked = [this] {
    for (const auto& request : service_->received()) {
      if (request.method == "GET" &&
          request.path == "/api/sdk/v2/streams/stream-primary/messages" &&
          request.query.find("limit=100") != std::string::npos) {
        return true;
      }
    }
    return false;
  };
  EXPECT_TRUE(eventually([&] { return conversations() == 1 && firstPageAsked(); }));
  // Waits in the store until the active stream is stream-primary and has at least one event, so
  // the check below runs after the stream's later versions have arrived.
  ASSERT_TRUE(waiter().waitFor([](const core::App::State& s) {
    return s.activeStream->stream.value() &&
           s.activeStream->stream.value()->id == "stream-primary" &&
           !s.activeStream->events.value().empty();
  }));
  onMain([this] { EXPECT_EQ(conversations(), 1U) << "the stream's later versions push nothing"; });
}

TEST_F(HomeActionsIntegrationTest, CardEventsReachTheService) {
  openHome();
  ASSERT_FALSE(HasFatalFailure());
  // The service's patient with care guidance.
  auto user = std::make_shared<model::Patient>(*store().state()->currentUser.value());
  auto care = std::make_shared<model::CostAndQuality>();
  care->title = "Find care";
  user->costAndQuality = std::move(care);
  // Dispatching the edited copy as the current user is what makes the care guidance card appear.
  store().dispatch(core::App::Action::updateCurrentUser(std::move(user)));
  ASSERT_TRUE(waiter().waitFor([](const core::App::State& s) {
    return s.customer.value() && s.currentUser.value()->costAndQuality;
  }));
  // Both the goals row and the care guidance row must be shown before tapping, or the taps below
  // would fall on missing rows.
  ASSERT_TRUE(eventually([this] {
    return home_->tableView()->numberOfRows(Home::goals) == 1 &&
           home_->costAndQualityDataSource().dataSource().rows(Home::costAndQuality)->size() == 1;
  }));
  tap(Home::costAndQuality);
  tap(Home::goals);
  tap(Home::medicalRecords);
  std::vector<boost::json::value> events;
  // events keeps the last list read inside the wait, so the exact-size check below runs on it even
  // when the wait timed out.
  EXPECT_TRUE(eventually([&] {
    events = cardEvents();
    return events.size() >= 3;
  }));
  const auto expected = [](const char* activity, const char* button) {
    return boost::json::value{{"event_name", "product_patient_care"},
                              {"metadata",
                               {{"page_name", "patient_stream_selector"},
                                {"patient_type", "patient"},
                                {"activity_type", activity},
                                {"button_type", button}}}};
  };
  const std::vector<boost::json::value> all{expected("cost_and_quality", "care_guidance_card"),
                                            expected("patient_goals", "goals_card"),
                                            expected("patient_labs", "labs_card")};
  ASSERT_EQ(events.size(), 3U);
  // std::find ignores order, so the three events may arrive in any order, but each one must
  // appear.
  for (const auto& e : all) {
    EXPECT_NE(std::find(events.begin(), events.end(), e), events.end())
        << boost::json::serialize(e);
  }
}

}  // namespace home_actions_integration_test
}  // namespace halvoran::shell
