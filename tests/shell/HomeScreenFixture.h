/*
 * Shared fixture and helpers for home screen tests that run PatientStreamPickerViewController over
 * a real app store, real effects and a network gateway on a scripted fake session. The builders
 * stream, dependent, patient, customer and homeState assemble the state a test opens with.
 * Recorder reducers in the store's combined reducer capture typing notices and active-stream
 * requests, and CountingHome logs which change reactions ran before passing each one to the real
 * home. A test calls open, which calls start, once per scenario, then drives changes through
 * dispatch, edit and leaveAndReturn, each of which pumps the UI so reactions have run before
 * assertions. The destructor drops the window, then restores the effect ports, theme container and
 * bundle path that the constructor and start replaced.
 */
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "core/state/MainStore.h"
#include "core/state/app/AppAction.h"
#include "core/state/conversation/EventStreamAction.h"
#include "core/state/conversation/EventStreamState.h"
#include "core/streams/StreamCards.h"
#include "model/Customer.h"
#include "model/Patient.h"
#include "net/ApiService.h"
#include "net/NetworkApiGateway.h"
#include "platform/foundation/ResourceBundle.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controller/SplitViewController.h"
#include "platform/ui/controller/TransitionCoordinator.h"
#include "platform/ui/values/Font.h"
#include "shell/UserHeaderFixture.h"
#include "shell/cards/SimplifiedCardCell.h"
#include "shell/home/PatientStreamPickerViewController.h"
#include "shell/home/StreamCardCell.h"
#include "support/Layers.h"
#include "support/core/EffectContainer.h"
#include "support/core/SilentHostDelegate.h"
#include "support/net/FakeURLSession.h"
#include "support/state/StateFixtures.h"
#include "support/ui/ControllerDriver.h"
#include "support/ui/UiDriver.h"
#include "uikit/helpers/InstalledEffectPorts.h"
#include "uikit/theme/Styles.h"
#include "uikit/theme/ThemeConfiguration.h"
#include "uikit/views/StyledTableView.h"

namespace halvoran::shell::home_screen_fixture {

namespace drive = ui::test_support;
using core::App::State;
using Home = PatientStreamPickerViewController;

using user_header_fixture::StateEdits;

// Records every typing notice that reaches the store.
class TypingRecorder final : public core::Reducer<State> {
 public:
  // Returns a copy taken under the same lock that guards handle's appends.
  std::vector<std::string> typingNotices() const {
    const std::lock_guard lock(mutex_);
    return notices_;
  }
  // The state passes through unchanged, since this reducer only observes; any action other than an
  // event stream ParticipantsTyping is ignored.
  State handle(const core::Action& action, State state) const override {
    const auto* stream = action.as<core::EventStream::Action>();
    const auto* typing =
        stream ? stream->as<core::EventStream::Action::ParticipantsTyping>() : nullptr;
    if (!typing) return state;
    const std::lock_guard lock(mutex_);
    // Each notice reads "<stream> on" or "<stream> off", plus " named" when names were given:
    // stream "a" typing with one name gives "a on named", and stream "b" stopping with no names
    // gives "b off".
    notices_.push_back(typing->streamId + (typing->isTyping ? " on" : " off") +
                       (typing->names.empty() ? "" : " named"));
    return state;
  }

 private:
  // Both members are mutable because handle is const yet has to record.
  mutable std::mutex mutex_;
  mutable std::vector<std::string> notices_;
};

// Records the stream of every setActiveStream that reaches the store ("-" for none).
class ActiveStreamRequests final : public core::Reducer<State> {
 public:
  std::vector<std::string> streams() const {
    const std::lock_guard lock(mutex_);
    return streams_;
  }
  // Like TypingRecorder, this returns the state unchanged and records only SetActiveStream; an
  // action without a stream id is written as "-".
  State handle(const core::Action& action, State state) const override {
    const auto* stream = action.as<core::EventStream::Action>();
    const auto* set = stream ? stream->as<core::EventStream::Action::SetActiveStream>() : nullptr;
    if (!set) return state;
    const std::lock_guard lock(mutex_);
    streams_.push_back(set->streamId.value_or("-"));
    return state;
  }

 private:
  mutable std::mutex mutex_;
  mutable std::vector<std::string> streams_;
};

// The home, recording which reactions ran.
class CountingHome final : public Home {
 public:
  // Hands a default Tag, the scheduled timer factory, the table and the optional analytics sender
  // to the home's constructor.
  explicit CountingHome(std::shared_ptr<ui::TableView> table,
                        std::shared_ptr<core::AnalyticsSender> analytics = nullptr)
      : Home(Tag{}, Home::scheduledTimerFactory(), std::move(table), std::move(analytics)) {}
  // Each override appends its name before calling the base reaction, so ran lists reactions in the
  // order the home invoked them.
  void streamViewModelsDidChange(const State& state) override {
    ran.push_back("models");
    Home::streamViewModelsDidChange(state);
  }
  void currentDependentDidChange(const State& state) override {
    ran.push_back("dependent");
    Home::currentDependentDidChange(state);
  }
  void activeStreamDidChange(const State& state, const StatePtr& previous) override {
    ran.push_back("active stream");
    Home::activeStreamDidChange(state, previous);
  }
  void currentUserDidChange(const State& state) override {
    ran.push_back("user");
    Home::currentUserDidChange(state);
  }
  void customerDidChange() override {
    ran.push_back("customer");
    Home::customerDidChange();
  }
  // Cleared by leaveAndReturn; tests compare it against exact sequences.
  std::vector<std::string> ran;
};

// Counts in-app review requests; every other delegate call comes from SilentHostDelegate.
struct ReviewDelegate final : test_support::SilentHostDelegate {
  void requestInAppReview() override { ++reviews; }
  int reviews = 0;
};

// A membership stream with no encounter look and a plan named "Plan <id>", which is the text the
// stream rows show.
inline model::MembershipStream stream(const std::string& id, std::int64_t patientId) {
  auto made = *test_support::makeStream(id, patientId, test_support::EncounterLook::none);
  made.plan.name = "Plan " + id;
  return made;
}

// A dependent with the given id and one stream per name, each stream made with that dependent's
// id.
inline std::shared_ptr<const model::Dependent> dependent(std::int64_t id,
                                                         std::vector<std::string> streams = {}) {
  auto made = std::make_shared<model::Dependent>(*test_support::makeDependent(id));
  for (const auto& s : streams) made->streams.push_back(stream(s, id));
  return made;
}

// Patient 1 with streams "a" and "b" (none when `streams` is false); dependent 202 with stream
// "c", dependent 303 without streams.
inline std::shared_ptr<model::Patient> patient(bool streams = true, bool careGuidance = false) {
  // Dependent 202 gets stream "c" and 303 none; these are the ids tests look up with dependentOf.
  auto made = std::make_shared<model::Patient>(
      *test_support::makePatient(1, {dependent(202, {"c"}), dependent(303)}));
  if (streams) made->streams = {stream("a", 1), stream("b", 1)};
  // An empty CostAndQuality on the user is enough for the care guidance card to appear.
  if (careGuidance) made->costAndQuality = std::make_shared<model::CostAndQuality>();
  return made;
}

// Customer 7, with the goals, labs and review flags as given plus the text the empty-streams
// overlay shows.
inline std::shared_ptr<const model::Customer> customer(bool goals, bool labs, bool review = false) {
  auto made = std::make_shared<model::Customer>();
  made->id = 7;
  made->patientGoalsEnabled = goals;
  made->labOrderingEnabled = labs;
  made->inAppReviewEnabled = review;
  made->noStreamsAccessMessage = "Call 555-0100 for care.";
  return made;
}

// `user` signed in with their cards built, `shown` chosen, `org` as the customer.
inline State homeState(std::shared_ptr<const model::Patient> user,
                       std::shared_ptr<const model::Dependent> shown = nullptr,
                       std::shared_ptr<const model::Customer> org = nullptr) {
  // signedIn takes the dependent to show; stream cards are built only when there is a user, with
  // an empty second argument and a fixed clock time, so card contents do not depend on when the
  // test runs.
  auto state = test_support::signedIn(user, std::move(shown));
  if (user) {
    state.models.edit().streamViewModels =
        core::Version(core::rebuildStreamCards(*user, {}, test_support::FixedClock().now()));
  }
  // The customer is always wrapped in a new Version, even when it is null.
  state.customer = core::Version<State::CustomerPtr>(std::move(org));
  return state;
}

// Returns a reference into user.dependents, so `user` must outlive its use; an unknown id throws
// logic_error instead of returning null.
inline const std::shared_ptr<const model::Dependent>& dependentOf(const model::Patient& user,
                                                                  std::int64_t id) {
  for (const auto& d : user.dependents) {
    if (d->id == id) return d;
  }
  throw std::logic_error("no such dependent");
}

// The home as the root controller shows it on a phone: the first screen of a navigation
// controller in a key window, over the real store and effects on a scripted session that refuses
// the customer asked for on appearing.
class HomeScreenFixture : public ::testing::Test {
 protected:
  HomeScreenFixture() {
    platform::ResourceBundle::setPath(std::filesystem::path(HALVORAN_TEST_SUPPORT_DIR) / ".." /
                                      ".." / "resources");
    uikit::registerBundleImages();
    // Saves the ports before start installs its own, so the destructor can put them back.
    previousPorts_ = uikit::installedEffectPorts();
  }
  ~HomeScreenFixture() override {
    // The window is dropped before the ports, theme container and bundle path are restored.
    window_.reset();
    uikit::installEffectPorts(previousPorts_);
    uikit::ThemeConfiguration::useContainer(nullptr);
    platform::ResourceBundle::setPath(std::nullopt);
  }

  void start(State state) {
    // Every customer request the home makes is refused, so the state's customer stays.
    for (int i = 0; i < 20; ++i) session_->script(testing_net::httpAnswer(404));
    // The combined reducer lists the main reducers, then the state edits, the typing recorder and
    // the activation recorder, so the recorders see every action. The store is named "home.state"
    // and gets no middleware.
    store_ = std::make_shared<core::AppStore>(
        std::make_shared<const core::CombinedReducer<State>>(std::vector<core::ReducerPtr>{
            core::makeMainReducers(env_.runtime()->dateProvider()), edits_, typing_, activations_}),
        std::move(state), "home.state", std::vector<core::MiddlewarePtr>{}, false, env_.runtime());
    // Requests go through the real gateway onto the fake session, using the runtime's scheduler
    // and global queue.
    auto service = std::make_shared<net::ApiService>(std::make_shared<net::NetworkApiGateway>(
        session_, env_.runtime()->scheduler(), env_.runtime()->globalQueue()));
    container_ = test_support::makeEffectContainer(env_.runtime(), store_, std::move(service));
    // The theme reads from this container until the destructor clears it.
    uikit::ThemeConfiguration::useContainer(container_.get());
    core::EffectPorts ports;
    ports.mainQueue = env_.runtime()->mainQueue();
    ports.animated = false;
    // Effects run on the main queue without animation and fetch the delegate through this lambda
    // at call time, so resetting delegate_ before open leaves them with null.
    ports.delegate = [this]() -> std::shared_ptr<HalvoranDelegate> { return delegate_; };
    uikit::installEffectPorts(ports);
  }

  // In a navigation controller as on a phone, or as the first column of a split view.
  std::shared_ptr<CountingHome> open(State state, bool inSplit = false) {
    // Each call builds a new store, home and window, replacing those of any earlier open in the
    // same test.
    start(std::move(state));
    home_ = std::make_shared<CountingHome>(
        uikit::StyledTableView::make({}, ui::TableViewStyle::grouped), analytics_);
    // navigation_ is made in both layouts; in the split case the window holds the split controller
    // instead.
    navigation_ = ui::NavigationController::make(home_);
    if (inSplit) {
      const auto split = std::make_shared<ui::SplitViewController>();
      // The home fills the first column and an empty controller the second.
      split->setViewControllers({home_, std::make_shared<ui::ViewController>()});
      window_ = drive::makeKeyWindow(split);
    } else {
      window_ = drive::makeKeyWindow(navigation_);
    }
    // Pumping lets appearance and the first state delivery finish before open returns.
    drive::pump();
    return home_;
  }

  // Every dispatch is followed by a pump, so reactions have run when it returns.
  void dispatch(core::Action action) {
    store_->dispatch(std::move(action));
    drive::pump();
  }
  // Queues the edit for the StateEdits reducer, then dispatches an ordinary userChangedSystemFont
  // action so a reducer pass happens and applies the edit.
  void edit(StateEdits::Edit change) {
    edits_->push(std::move(change));
    dispatch(core::App::Action::userChangedSystemFont());
  }
  // Covers the home with another screen and takes it away again, running `meanwhile` between.
  void leaveAndReturn(const std::function<void()>& meanwhile) {
    // The pushed screen covers the home without animation; ran is cleared only after the push
    // settles, so it records just what happens during meanwhile and on return.
    navigation_->pushViewController(std::make_shared<ui::ViewController>(), false);
    drive::pump();
    home_->ran.clear();
    meanwhile();
    // Popping brings the home back, and the pump lets its return reactions run.
    navigation_->popViewController(false);
    drive::pump();
  }

  drive::UiEnvironment env_;
  // The session uses env_'s runtime, so env_ has to be declared before it.
  std::shared_ptr<testing_net::FakeURLSession> session_ =
      std::make_shared<testing_net::FakeURLSession>(env_.runtime());
  std::shared_ptr<StateEdits> edits_ = std::make_shared<StateEdits>();
  std::shared_ptr<TypingRecorder> typing_ = std::make_shared<TypingRecorder>();
  std::shared_ptr<ActiveStreamRequests> activations_ = std::make_shared<ActiveStreamRequests>();
  // Null until start; container_ is set in start too.
  std::shared_ptr<core::AppStore> store_;
  std::unique_ptr<core::DI> container_;
  core::EffectPorts previousPorts_;
  std::shared_ptr<ReviewDelegate> delegate_ = std::make_shared<ReviewDelegate>();
  std::shared_ptr<user_header_fixture::RecordingAnalytics> analytics_ =
      std::make_shared<user_header_fixture::RecordingAnalytics>();
  // Null until open; navigation_ and window_ are set there as well.
  std::shared_ptr<CountingHome> home_;
  std::shared_ptr<ui::NavigationController> navigation_;
  std::shared_ptr<ui::Window> window_;
};

}  // namespace halvoran::shell::home_screen_fixture
