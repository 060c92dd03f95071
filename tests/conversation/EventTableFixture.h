#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ConversationCellsFixture.h"
#include "conversation/eventtable/EventStreamViewController.h"
#include "conversation/eventtable/StreamEventItemBuilder.h"
#include "core/di/DI.h"
#include "core/state/MainStore.h"
#include "core/state/conversation/EventStreamAction.h"
#include "core/state/conversation/EventStreamState.h"
#include "core/state/models/Models.h"
#include "core/store/Middleware.h"
#include "model/helpers/DateHelper.h"
#include "platform/ui/controller/NavigationController.h"
#include "support/model/TestDates.h"
#include "support/state/StateFixtures.h"
#include "support/ui/ControllerDriver.h"
#include "support/ui/RecordingHud.h"
#include "uikit/theme/ThemeConfiguration.h"

namespace halvoran::conversation::event_table_fixture {

using EventPtr = std::shared_ptr<const model::StreamEvent>;

// Writes down every viewing flag the screen dispatches, as "stream:flag(value)", and lets every
// action through to the reducers.
class FlagRecorder final : public core::Middleware {
 public:
  bool shouldContinueStateUpdate(const core::Action& action) override {
    const auto* stream = action.as<core::EventStream::Action>();
    if (stream == nullptr) return true;
    if (const auto* flag =
            std::get_if<core::EventStream::Action::StreamViewStateUpdated>(&stream->value())) {
      flags.push_back(flag->streamId + ":" + flag->update.description());
    }
    return true;
  }
  std::vector<std::string> flags;
};

// The service calls the screen makes, each written down by name with its completion kept for the
// test to run.
class RecordedRequests {
 public:
  EventStreamViewController::Requests requests() {
    const auto record = [this](const char* name) {
      return [this, name](std::function<void()> done) {
        calls.push_back(name);
        completions.push_back(std::move(done));
      };
    };
    return {record("fetchActiveStream"), record("fetchEvents"), record("fetchOlderEvents")};
  }
  // Runs every completion kept so far.
  void finishAll() {
    auto pending = std::move(completions);
    completions.clear();
    for (auto& done : pending) {
      if (done) done();
    }
  }
  std::size_t count(const std::string& name) const {
    return static_cast<std::size_t>(std::count(calls.begin(), calls.end(), name));
  }

  std::vector<std::string> calls;
  std::vector<std::function<void()>> completions;
};

// The event table over the real main store (its reducers, a flag recorder as middleware) on the
// manual runtime, with recorded service calls and HUD, in a navigation controller of a key window.
// Days are read in UTC.
class EventTableTest : public test_support::ConversationCellsTest {
 protected:
  EventTableTest() : zone_(model::DateHelper::deviceTimeZone()) {
    model::DateHelper::setDeviceTimeZone("UTC");
    start(opened("s1"));
  }
  ~EventTableTest() override {
    uikit::ThemeConfiguration::useContainer(nullptr);
    model::DateHelper::setDeviceTimeZone(zone_);
  }

  // A signed-in patient with the cards of streams s1 and s2, and `streamId` open.
  static core::App::State opened(const std::string& streamId) {
    auto state = halvoran::test_support::signedIn(halvoran::test_support::makePatient(1));
    auto models = *state.models;
    models.streamViewModels = core::Version(core::Models::StreamViewModels{
        {1,
         {halvoran::test_support::makeCard("s1", 1), halvoran::test_support::makeCard("s2", 1)}}});
    state.models = std::move(models);
    state.activeStream = core::EventStream::State(halvoran::test_support::makeStream(streamId, 1));
    return state;
  }

  // A new store starting from `state`, the container the screen reads, and a new navigation
  // stack without a screen.
  void start(core::App::State state) {
    screen.reset();
    window.reset();
    home = std::make_shared<ui::ViewController>();
    navigation = ui::NavigationController::make(home);
    recorder = std::make_shared<FlagRecorder>();
    store = std::make_shared<core::AppStore>(
        core::makeMainReducers(env.runtime()->dateProvider()), std::move(state),
        "halvoran.state.sync", std::vector<core::MiddlewarePtr>{recorder}, false, env.runtime());
    container = std::make_unique<core::DI>(
        std::vector<core::DI::Registration>{
            core::DI::service(core::DI::Name::mainStore, [s = store](const auto&) { return s; }),
            core::DI::service(core::DI::Name::dateProvider,
                              [](const auto& c) { return c.runtime->dateProvider(); })},
        core::DI::Context{env.runtime(), nullptr});
    uikit::ThemeConfiguration::useContainer(container.get());
  }

  // The screen, pushed over a home screen (or the window's root when `inNavigation` is false)
  // and shown.
  std::shared_ptr<EventStreamViewController> open(bool inNavigation = true, bool run = true) {
    screen = EventStreamViewController::make(std::make_shared<ConcreteItemBuilder>(300));
    screen->setRequests(requests.requests());
    if (inNavigation) {
      navigation->pushViewController(screen, false);
      window = ui::test_support::makeKeyWindow(navigation);
    } else {
      window = ui::test_support::makeKeyWindow(screen);
    }
    if (run) ui::test_support::pump();
    // Constraints are not solved here: the table gets the frame they would give it.
    screen->tableView()->setFrame({0, 0, 375, 700});
    screen->tableView()->layoutIfNeeded();
    return screen;
  }

  // A message of author 1 in s1, `minutes` after 10:00 UTC on 5 March 2024; newer ids sort first.
  static EventPtr message(std::int64_t id, double minutes = 0,
                          model::StreamEventType type = model::StreamEventType::message) {
    auto event = std::make_shared<model::StreamEvent>();
    event->id = id;
    event->localId = "local-" + std::to_string(id);
    event->streamId = "s1";
    event->position = static_cast<double>(id);
    event->type = type;
    event->author.id = 1;
    event->author.type = model::UserType::patient;
    event->createdAt = testing_support::utc(2024, 3, 5, 10) +
                       std::chrono::round<platform::Date::duration>(
                           std::chrono::duration<double, std::ratio<60>>(minutes));
    return event;
  }

  void load(std::vector<EventPtr> events, bool allLoaded) {
    store->dispatch(
        core::EventStream::Action::serverLoadedEvents(std::move(events), allLoaded, "s1"));
    ui::test_support::pump();
  }

  std::vector<std::string> takeFlags() {
    auto flags = std::move(recorder->flags);
    recorder->flags.clear();
    return flags;
  }

  ui::test_support::InstalledRecordingHud hud;
  RecordedRequests requests;
  std::shared_ptr<FlagRecorder> recorder;
  std::shared_ptr<core::AppStore> store;
  std::unique_ptr<core::DI> container;
  std::shared_ptr<ui::ViewController> home = std::make_shared<ui::ViewController>();
  std::shared_ptr<ui::NavigationController> navigation = ui::NavigationController::make(home);
  std::shared_ptr<ui::Window> window;
  std::shared_ptr<EventStreamViewController> screen;

 private:
  std::string zone_;
};

}  // namespace halvoran::conversation::event_table_fixture
