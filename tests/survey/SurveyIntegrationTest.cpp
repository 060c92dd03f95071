#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/di/DI.h"
#include "core/di/LiveServices.h"
#include "core/effects/EventStreamEffects.h"
#include "core/state/MainStore.h"
#include "core/state/app/AppState.h"
#include "core/state/conversation/EventStreamAction.h"
#include "core/state/conversation/EventStreamState.h"
#include "core/state/models/Models.h"
#include "core/storage/ArchiverStore.h"
#include "facade/Facade.h"
#include "platform/dispatch/Runtime.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/view/Window.h"
#include "support/Layers.h"
#include "support/core/StateWaiter.h"
#include "support/core/TemporaryDirectory.h"
#include "support/net/PythonPeer.h"
#include "support/service/LibraryOnService.h"
#include "support/service/LocalService.h"
#include "support/ui/ControllerDriver.h"
#include "support/ui/RecordingHud.h"
#include "support/ui/UiDriver.h"
#include "survey/PatientSatSurveyViewController.h"
#include "uikit/controllers/StyledNavigation.h"
#include "uikit/helpers/InstalledEffectPorts.h"
#include "uikit/theme/ThemeConfiguration.h"

namespace halvoran::survey {
namespace survey_integration_test {

using namespace std::chrono_literals;
using Survey = model::MembershipStream::PatientSatSurvey;

using test_support::StateWaiter;

const Survey* openSurvey(const App::State& state) {
  const auto& stream = state.activeStream->stream.value();
  return stream && stream->id == "stream-derm" && stream->patientSatSurvey
             ? &*stream->patientSatSurvey
             : nullptr;
}

bool answered(const App::State& state, std::size_t count) {
  const auto* survey = openSurvey(state);
  if (!survey) return false;
  std::size_t saved = 0;
  for (const auto& question : survey->questions) saved += question.value.has_value();
  return saved == count;
}

// The library's own store, transport and dispatcher on a threaded runtime against the local
// service, whose "stream-derm" carries the two-question survey; the screens run on the runtime's
// main thread.
class SurveyIntegrationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(testing_net::pythonAvailable());
    library_.emplace(testing_service::LocalService::Options{{}, "stream-derm"});
    previousPorts_ = uikit::installEffectPorts(library_->facade()->effectPorts());
    hud_.emplace();
  }
  void TearDown() override {
    if (!library_) return;
    onMain([this] {
      window_.reset();
      hud_.reset();
    });
    uikit::installEffectPorts(previousPorts_);
    library_.reset();
  }

  // Runs `work` on the main thread and waits for it.
  void onMain(const std::function<void()>& work) { ASSERT_TRUE(library_->onMain(work)); }
  bool eventually(const std::function<bool()>& check) { return library_->eventually(check); }

  void signInAndOpenTheSurveyStream(StateWaiter& waiter) {
    ASSERT_EQ(library_->signIn(), HalvoranResult::success);
    ASSERT_TRUE(waiter.waitFor(
        [](const App::State& s) { return !s.models->streamViewModels.value().empty(); }));
    library_->container()
        .resolve(DI::Name::mainStore)
        ->dispatch(EventStream::Action::setActiveStream("stream-derm"));
    ASSERT_TRUE(waiter.waitFor([](const App::State& s) {
      const auto& open = s.activeStream->stream.value();
      return open && open->id == "stream-derm";
    }));
    core::fetchActiveStream(library_->container(), library_->facade()->effectPorts());
    ASSERT_TRUE(waiter.waitFor([](const App::State& s) { return openSurvey(s) != nullptr; }));
  }

  std::optional<testing_service::LibraryOnService> library_;
  core::EffectPorts previousPorts_;
  std::optional<ui::test_support::InstalledRecordingHud> hud_;
  std::shared_ptr<ui::Window> window_;
};

TEST_F(SurveyIntegrationTest, TwoAnswersAndDoneShowTheThankYouPageAndCloseLeavesNothing) {
  auto& store = *library_->container().resolve(DI::Name::mainStore);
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
  onMain([&] { EXPECT_EQ((*hud_)->calls, (std::vector<std::string>{"show", "dismiss"})); });

  std::vector<std::string> patches;
  for (const auto& request : library_->service().received()) {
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
