/*
 * Tests the encounter effects, which fetch or cancel an encounter through ApiService and dispatch
 * store actions on success. The fixture builds an AppStore whose only middleware, Recorder, logs
 * each dispatched action's leading word, then wires that store and a scripted fake session into an
 * effect container. run starts an effect with a completion callback, drains the manual runtime,
 * and expects the callback to have fired. The first test also checks that the live request
 * environment signs requests and fixes the main store's state at the moment a request is made.
 */
#include <gtest/gtest.h>

#include "core/di/DI.h"
#include "core/di/LiveServices.h"
#include "core/effects/EncounterEffects.h"
#include "core/state/MainStore.h"
#include "core/state/app/AppAction.h"
#include "support/Layers.h"
#include "support/core/EffectContainer.h"
#include "support/net/FakeURLSession.h"
#include "support/net/TokenFixtures.h"

namespace halvoran {
namespace {

using testing_net::httpAnswer;

// Lets every action through and remembers the first words of its description.
class Recorder final : public Middleware {
 public:
  bool shouldContinueStateUpdate(const Action& action) override {
    const auto text = action.description();
    // The text is kept up to the first parenthesis or space, so an action's arguments stay out of
    // the log; when neither occurs, npos keeps the whole description.
    seen.push_back(text.substr(0, text.find_first_of("( ")));
    // Returning true lets every action reach the reducers.
    return true;
  }
  std::vector<std::string> seen;
};

class EncounterEffectsTest : public ::testing::Test {
 protected:
  EncounterEffectsTest() {
    auto store = std::make_shared<AppStore>(
        makeMainReducers(runtime_->dateProvider()), App::State::initial(*runtime_->dateProvider()),
        "halvoran.state.sync", std::vector<MiddlewarePtr>{recorder_}, false, runtime_);
    service_ = std::make_shared<net::ApiService>(std::make_shared<net::NetworkApiGateway>(
        session_, runtime_->scheduler(), runtime_->globalQueue()));
    // Failures are counted so the tests can tell loud failures from dispatched actions.
    service_->setDefaultFailureCallback([this](const CError&) { ++failures_; });
    container_ = test_support::makeEffectContainer(runtime_, store, service_);
  }

  void run(const std::function<void(std::function<void()>)>& effect) {
    bool finished = false;
    // The completion callback only sets a flag; runUntilIdle then drains the effect's network
    // work, and the expectation fails if the effect never calls done.
    effect([&] { finished = true; });
    runtime_->runUntilIdle();
    EXPECT_TRUE(finished);
  }

  std::shared_ptr<platform::Runtime> runtime_ = platform::Runtime::makeManual();
  std::shared_ptr<testing_net::FakeURLSession> session_ =
      std::make_shared<testing_net::FakeURLSession>(runtime_);
  std::shared_ptr<Recorder> recorder_ = std::make_shared<Recorder>();
  std::shared_ptr<net::ApiService> service_;
  std::unique_ptr<DI> container_;
  int failures_ = 0;
};

TEST_F(EncounterEffectsTest, LiveEnvironmentSignsRequestsFromTheContainer) {
  const auto environment = liveRequestEnvironment(*container_);
  const HalvoranApiRequest request(HTTPMethod::get, Endpoint::profile(), nullptr, std::nullopt,
                                   environment);
  const auto built = buildURLRequest(request, {});
  ASSERT_TRUE(std::holds_alternative<URLRequest>(built));
  const auto& r = std::get<URLRequest>(built);
  EXPECT_EQ(r.url, "https://api.example.test/sdk/v2/profile");
  EXPECT_TRUE(r.value("Authorization").value_or("").starts_with("Bearer "));
  // Besides the bearer token, the built request carries a non-empty User-Agent.
  EXPECT_NE(r.value("User-Agent").value_or(""), "");
  // The request keeps the main store's state of its making, and a later state does not reach it.
  const auto& store = container_->resolve(DI::Name::mainStore);
  EXPECT_EQ(request.currentState(), store->state());
  // The dispatch changes the store's state, but the request keeps the active state it captured
  // when it was made.
  store->dispatch(App::Action::appChangedActive(App::AppActiveState::inactive));
  runtime_->runUntilIdle();
  EXPECT_EQ(store->state()->appActiveState.value(), App::AppActiveState::inactive);
  EXPECT_EQ(request.currentState()->appActiveState.value(), App::AppActiveState::active);
}

TEST_F(EncounterEffectsTest, FetchDispatchesCreatedThenViewModelsOnlyOnSuccess) {
  session_->script(httpAnswer(200));
  run([&](auto done) { fetchEncounterEffect(*container_, "e1", done); });
  EXPECT_EQ(session_->requests().at(0).url, "https://api.example.test/sdk/v2/encounters/e1");
  ASSERT_EQ(recorder_->seen.size(), 2U);
  // Each search omits the first letter, so it matches whichever case the description starts with.
  EXPECT_NE(recorder_->seen[0].find("ncounterCreated"), std::string::npos) << recorder_->seen[0];
  EXPECT_NE(recorder_->seen[1].find("pdateStreamViewModels"), std::string::npos);

  recorder_->seen.clear();
  // A 404 dispatches nothing and reaches the failure callback once.
  session_->script(httpAnswer(404));
  run([&](auto done) { fetchEncounterEffect(*container_, "e1", done); });
  EXPECT_TRUE(recorder_->seen.empty());
  EXPECT_EQ(failures_, 1) << "the failure goes to the callback, loud";
}

TEST_F(EncounterEffectsTest, ChannelRemovalUsesTheStreamIdAndNeedsASuccessfulGet) {
  // streamIdOfChannel removes the halvoran:pubsub:stream: prefix; other channels pass through
  // unchanged, and every occurrence of the prefix is removed, so only x and y are left.
  EXPECT_EQ(streamIdOfChannel("halvoran:pubsub:stream:s-9"), "s-9");
  EXPECT_EQ(streamIdOfChannel("other:s-9"), "other:s-9");
  EXPECT_EQ(streamIdOfChannel("xhalvoran:pubsub:stream:halvoran:pubsub:stream:y"), "xy");
  // A 500 on the GET dispatches nothing, so the encounter is not deleted.
  session_->script(httpAnswer(500));
  run([&](auto done) {
    fetchEncounterForChannelEffect(*container_, "e1", "halvoran:pubsub:stream:s-9", done);
  });
  EXPECT_TRUE(recorder_->seen.empty());
  session_->script(httpAnswer(200));
  run([&](auto done) {
    fetchEncounterForChannelEffect(*container_, "e1", "halvoran:pubsub:stream:s-9", done);
  });
  // After a 200 answer two actions follow, the first of them a deletion.
  ASSERT_EQ(recorder_->seen.size(), 2U);
  EXPECT_NE(recorder_->seen[0].find("ncounterDeleted"), std::string::npos) << recorder_->seen[0];
}

TEST_F(EncounterEffectsTest, CancelSendsOnlyTheCanceledState) {
  session_->script(httpAnswer(200));
  run([&](auto done) { cancelEncounterEffect(*container_, "e1", done); });
  const auto sent = session_->requests().at(0);
  // Cancel is a PUT whose body holds only the state, and on success it dispatches nothing.
  EXPECT_EQ(sent.httpMethod, "PUT");
  EXPECT_EQ(std::string(sent.httpBody->begin(), sent.httpBody->end()), R"({"state":"canceled"})");
  EXPECT_TRUE(recorder_->seen.empty());
}

}  // namespace
}  // namespace halvoran
