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
    service_.emplace(testing_service::LocalService::Options{{}, "stream-derm"});
    std::filesystem::copy_file(service_->caDer(), resources_.path() / "local-ca.der");
    core::setHostCertificateDirectory(resources_.path());
    previousRuntime_ = platform::Runtime::install(runtime_);
    runtime_->runMainOnOwnThread();
    container_ = std::make_unique<DI>(
        DI::registrations(),
        DI::Context{runtime_, std::make_shared<ArchiverStore>(archive_.path())});
    facade_ = std::make_shared<Facade>(*container_, runtime_->mainQueue());
    uikit::ThemeConfiguration::useContainer(container_.get());
    previousPorts_ = uikit::installEffectPorts(facade_->effectPorts());
    hud_.emplace();
  }
  void TearDown() override {
    onMain([this] {
      window_.reset();
      hud_.reset();
    });
    uikit::installEffectPorts(previousPorts_);
    uikit::ThemeConfiguration::useContainer(nullptr);
    if (facade_) facade_->end();
    runtime_->stop();
    platform::Runtime::install(previousRuntime_);
  }

  // Runs `work` on the main thread and waits for it.
  void onMain(std::function<void()> work) {
    std::promise<void> ran;
    runtime_->mainQueue()->async([&] {
      work();
      ran.set_value();
    });
    ASSERT_EQ(ran.get_future().wait_for(30s), std::future_status::ready);
  }

  // Asks `check` on the main thread until it holds or ten seconds pass.
  bool eventually(const std::function<bool()>& check) {
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (std::chrono::steady_clock::now() < deadline) {
      bool holds = false;
      onMain([&] { holds = check(); });
      if (holds) return true;
      std::this_thread::yield();
    }
    return false;
  }

  void signInAndOpenTheSurveyStream(StateWaiter& waiter) {
    std::promise<HalvoranResult> heard;
    facade_->configureWithToken(service_->token(), service_->secret(),
                                [&heard](HalvoranResult r) { heard.set_value(r); });
    auto result = heard.get_future();
    ASSERT_EQ(result.wait_for(30s), std::future_status::ready);
    ASSERT_EQ(result.get(), HalvoranResult::success);
    ASSERT_TRUE(waiter.waitFor(
        [](const App::State& s) { return !s.models->streamViewModels.value().empty(); }));
    container_->resolve(DI::Name::mainStore)
        ->dispatch(EventStream::Action::setActiveStream("stream-derm"));
    ASSERT_TRUE(waiter.waitFor([](const App::State& s) {
      const auto& open = s.activeStream->stream.value();
      return open && open->id == "stream-derm";
    }));
    core::fetchActiveStream(*container_, facade_->effectPorts());
    ASSERT_TRUE(waiter.waitFor([](const App::State& s) { return openSurvey(s) != nullptr; }));
  }

  std::optional<testing_service::LocalService> service_;
  test_support::TemporaryDirectory resources_;
  test_support::TemporaryDirectory archive_;
  std::shared_ptr<platform::Runtime> runtime_ = platform::Runtime::makeThreaded(2);
  std::shared_ptr<platform::Runtime> previousRuntime_;
  std::unique_ptr<DI> container_;
  std::shared_ptr<Facade> facade_;
  core::EffectPorts previousPorts_;
  std::optional<ui::test_support::InstalledRecordingHud> hud_;
  std::shared_ptr<ui::Window> window_;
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
