/*
 * Runs the survey end to end against the local service. The test signs in, opens "stream-derm",
 * fetches it and waits until the state carries its survey. It then answers both pages and taps
 * Done, then Close, checking the saved answers, the thank-you page, the HUD calls and the PATCH
 * requests the service received. Screen work runs inside `onMain`, and results are awaited with
 * `StateWaiter` on the store or with `eventually` on the screens.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/di/DI.h"
#include "core/effects/EventStreamEffects.h"
#include "core/state/MainStore.h"
#include "core/state/app/AppState.h"
#include "core/state/conversation/EventStreamAction.h"
#include "core/state/conversation/EventStreamState.h"
#include "core/state/models/Models.h"
#include "facade/Facade.h"
#include "platform/dispatch/Runtime.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/view/Window.h"
#include "support/Layers.h"
#include "support/core/StateWaiter.h"
#include "support/service/LocalService.h"
#include "support/service/ServiceScreenTest.h"
#include "support/ui/ControllerDriver.h"
#include "support/ui/RecordingHud.h"
#include "support/ui/UiDriver.h"
#include "survey/PatientSatSurveyViewController.h"
#include "uikit/controllers/StyledNavigation.h"

namespace halvoran::survey {
namespace survey_integration_test {

using namespace std::chrono_literals;
using Survey = model::MembershipStream::PatientSatSurvey;

using test_support::StateWaiter;

// Returns null unless the active stream is loaded, its id is "stream-derm" and it carries a
// survey.
const Survey* openSurvey(const App::State& state) {
  const auto& stream = state.activeStream->stream.value();
  return stream && stream->id == "stream-derm" && stream->patientSatSurvey
             ? &*stream->patientSatSurvey
             : nullptr;
}

// Needs exactly `count` saved answers: with two questions, `answered(s, 1)` is false once both are
// saved. It is false when there is no survey.
bool answered(const App::State& state, std::size_t count) {
  const auto* survey = openSurvey(state);
  if (!survey) return false;
  std::size_t saved = 0;
  for (const auto& question : survey->questions) saved += question.value.has_value();
  return saved == count;
}

// The local service's "stream-derm" carries the two-question survey.
class SurveyIntegrationTest : public testing_service::ServiceScreenTest {
 protected:
  testing_service::LocalService::Options serviceOptions() const override {
    return {{}, "stream-derm"};
  }

  void signInAndOpenTheSurveyStream(StateWaiter& waiter) {
    signInAndOpen(waiter, "stream-derm");
    // An `ASSERT` failing inside `signInAndOpen` only returns from it, so the failure is checked
    // again here.
    ASSERT_FALSE(HasFatalFailure());
    // The stream is fetched explicitly, and the wait then holds until its survey is in the state.
    core::fetchActiveStream(*container_, facade_->effectPorts());
    ASSERT_TRUE(waiter.waitFor([](const App::State& s) { return openSurvey(s) != nullptr; }));
  }
};

TEST_F(SurveyIntegrationTest, TwoAnswersAndDoneShowTheThankYouPageAndCloseLeavesNothing) {
  auto& store = *container_->resolve(DI::Name::mainStore);
  StateWaiter waiter(store);
  signInAndOpenTheSurveyStream(waiter);
  ASSERT_FALSE(HasFatalFailure());

  const auto presenter = std::make_shared<ui::ViewController>();
  std::shared_ptr<PatientSatSurveyViewController> pager;
  onMain([&] {
    window_ = ui::test_support::makeKeyWindow(presenter);
    pager = PatientSatSurveyViewController::make(*openSurvey(*store.state()));
    presenter->present(uikit::styled(pager), false);
  });
  ASSERT_EQ(pager->pages().size(), 2U);

  // Rating 5 on the first page must be saved in the state before the pager is expected to show the
  // second page.
  onMain([&] { std::dynamic_pointer_cast<StarRatingViewController>(pager->pages()[0])->rate(5); });
  ASSERT_TRUE(waiter.waitFor([](const App::State& s) { return answered(s, 1); }));
  ASSERT_TRUE(eventually(
      [&] { return pager->pageViewController()->viewControllers().front() == pager->pages()[1]; }));
  onMain([&] {
    std::dynamic_pointer_cast<BinaryQuetionViewController>(pager->pages()[1])->choose(true);
  });
  ASSERT_TRUE(waiter.waitFor([](const App::State& s) { return answered(s, 2); }));
  const auto& questions = openSurvey(*store.state())->questions;
  EXPECT_EQ(questions[0].value->intValue, 5);
  EXPECT_EQ(questions[1].value->boolValue, true);

  // Done is tapped only once the button has become enabled after both answers.
  ASSERT_TRUE(eventually([&] { return pager->doneButton()->isEnabled(); }));
  onMain([&] { ASSERT_TRUE(ui::test_support::tap(*pager->doneButton())); });
  ASSERT_TRUE(eventually([&] {
    const auto navigation =
        std::dynamic_pointer_cast<ui::NavigationController>(pager->presentedViewController());
    return navigation &&
           std::dynamic_pointer_cast<PostSurveyViewController>(navigation->topViewController());
  }));
  onMain([&] {
    const auto navigation =
        std::dynamic_pointer_cast<ui::NavigationController>(pager->presentedViewController());
    const auto thanks =
        std::dynamic_pointer_cast<PostSurveyViewController>(navigation->topViewController());
    EXPECT_EQ(thanks->titleString(), "Thank you!");
    EXPECT_EQ(thanks->urlMessage(), "Tell us more");
    EXPECT_TRUE(ui::test_support::tap(*thanks->closeButton()));
  });
  ASSERT_TRUE(eventually([&] { return !presenter->presentedViewController(); }));
  // Exactly one HUD show and one dismiss are expected over the whole flow.
  onMain([&] { EXPECT_EQ((*hud_)->calls, (std::vector<std::string>{"show", "dismiss"})); });

  // Only PATCH requests are kept, in the order received: the two answers, then the completion flag
  // sent by Done.
  std::vector<std::string> patches;
  for (const auto& request : service_->received()) {
    if (request.method == "PATCH") patches.push_back(request.path + " " + request.bodyText());
  }
  EXPECT_EQ(patches, (std::vector<std::string>{
                         R"(/api/sdk/v2/streams/stream-derm/surveys {"visit_rating":5})",
                         R"(/api/sdk/v2/streams/stream-derm/surveys {"recommend":true})",
                         R"(/api/sdk/v2/streams/stream-derm/surveys {"is_completed_mobile":true})",
                     }));
}

}  // namespace survey_integration_test
}  // namespace halvoran::survey
