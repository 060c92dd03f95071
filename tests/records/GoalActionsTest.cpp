/*
 * Checks the goal action helpers: the look and reported value of action buttons for each message
 * name, the patient-care analytics payload, the extraction of a stream id from a navigate
 * resource, and when a stream activation runs relative to its caller. The store-backed cases use
 * GoalStoreTest, whose `restart` sets the signed-in profile and whose scripted session records
 * each request. The plain TEST cases call free functions directly.
 */
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "GoalFixture.h"
#include "core/analytics/SegmentPayload.h"
#include "core/state/conversation/EventStreamAction.h"
#include "platform/foundation/TestSuite.h"
#include "records/goals/GoalActions.h"
#include "support/Layers.h"
#include "support/state/StateFixtures.h"
#include "support/ui/UiDriver.h"

namespace halvoran::records {
namespace goal_actions_test {

using goal_testing::GoalStoreTest;

TEST(GoalActionButtons, LookAndReportByTheActionMessagesName) {
  using Config = uikit::FancyButton::Config;
  using Color = uikit::Styles::Color;
  struct Case {
    std::optional<std::string> name;
    Color color;
    Config config;
    std::string value;
  };
  // Only the two named actions differ. Any other name, or no name, falls back to a primary, normal
  // button with an empty value.
  const std::vector<Case> cases{
      {"goal_complete_confirmation", Color::primary, Config::normal, "yes"},
      {"goal_abandon_with_reason", Color::text, Config::outline, "no"},
      {"something_else", Color::primary, Config::normal, ""},
      {std::nullopt, Color::primary, Config::normal, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name.value_or("(none)"));
    EXPECT_EQ(actionButtonColor(c.name), c.color);
    EXPECT_EQ(actionButtonConfig(c.name), c.config);
    EXPECT_EQ(goalActionValue(c.name), c.value);
  }
}

TEST_F(GoalStoreTest, PatientCareEventsNameThePatientOrADependentForAnySignedInProfile) {
  // With the fixture's profile, id 101 is reported as the patient and 202 as a dependent. When the
  // detail is nullopt it is left out of the JSON entirely.
  const auto own =
      patientCarePayload("patient_goal_details", "patient_goals", "yes", std::nullopt, 101);
  ASSERT_TRUE(own.has_value());
  EXPECT_EQ(boost::json::value(*own->asDictionary()), boost::json::parse(R"({
      "event_name": "product_patient_care",
      "metadata": {"page_name": "patient_goal_details", "patient_type": "patient",
                   "activity_type": "patient_goals", "button_type": "yes"}})"));

  const auto dependent = patientCarePayload("labs", "patient_labs", "view", "lab-1", 202);
  ASSERT_TRUE(dependent.has_value());
  EXPECT_EQ(dependent->metadata->patientType, "dependent");
  EXPECT_EQ(dependent->metadata->detail, "lab-1");
  EXPECT_EQ(dependent->metadata->customerId, std::nullopt);
  // A customer id appears only when the sixth argument is given.
  const auto withOrganisation = patientCarePayload(
      "notification_center_home", "notification_center", "close", "close:0", 101, 7);
  ASSERT_TRUE(withOrganisation.has_value());
  EXPECT_EQ(withOrganisation->metadata->customerId, 7);

  // A provider profile still yields a payload. With no profile at all there is none.
  auto provider = *test_support::makePatient(101);
  provider.type = model::UserType::provider;
  restart(std::make_shared<const model::Patient>(provider));
  EXPECT_NE(patientCarePayload("labs", "patient_labs", "view", std::nullopt, 101), std::nullopt);
  restart(nullptr);
  EXPECT_EQ(patientCarePayload("labs", "patient_labs", "view", std::nullopt, 101), std::nullopt);
}

TEST(GoalActionButtons, ANavigateResourceNamesItsStreamInItsSecondPart) {
  // The id is the second '/'-separated part and must be non-empty. For "/42" the first part is
  // empty and the second is "42"; "streams//42" has an empty second part; "42" has no second part.
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {"streams/42", "42"},       {"streams/42/events", "42"},   {"/42", "42"},
      {"streams/", std::nullopt}, {"streams//42", std::nullopt}, {"42", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [resource, stream] : cases) {
    SCOPED_TRACE(resource);
    EXPECT_EQ(navigateStreamId(resource), stream);
  }
}

// A switch the caller makes right after the call tells when the activation ran: after it (the
// activation wins) or, under the test suite, before it returned (the caller's switch wins).
TEST_F(GoalStoreTest, ActivatingAStreamRunsAfterTheCallerUnlessATestSuiteRuns) {
  struct Case {
    bool testSuite;
    std::string open;
    std::string loaded;
  };
  // On the host, the activation runs after the caller's switch to 43, so 42 stays open. Under the
  // test suite it runs inside the call, so 43 wins.
  for (const auto& c :
       {Case{false, "42", "streams/42/messages"}, Case{true, "43", "streams/42/messages"}}) {
    SCOPED_TRACE(c.testSuite ? "test suite" : "host");
    platform::setRunningTestSuite(c.testSuite);
    restart(test_support::makePatient(101));
    const auto sentBefore = session_->requests().size();
    // A single scripted answer with no messages serves the one load that the activation starts.
    session_->script(testing_net::httpAnswer(200, R"({"data": [], "links": {}})"));
    // Both calls run in one main-queue block, so the caller's switch follows the call before any
    // queued work can run.
    env_.runtime()->mainQueue()->async([this] {
      activateStream("42");
      store_->dispatch(EventStream::Action::setActiveStream("43"));
    });
    ui::test_support::pump();
    EXPECT_EQ(openStream(), c.open);
    // Either way the load follows the activation's own switch.
    ASSERT_EQ(session_->requests().size(), sentBefore + 1);
    EXPECT_NE(session_->requests().back().url.find("streams/42/messages"), std::string::npos)
        << session_->requests().back().url;
  }
  // Resets the flag so later tests see host behaviour.
  platform::setRunningTestSuite(false);
}

}  // namespace goal_actions_test
}  // namespace halvoran::records
