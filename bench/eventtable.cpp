// The conversation's table with a long history: a state delivery that brings one new message, or an
// older page of 50, must reach the reloaded table (rows rebuilt, diffed, changed rows found,
// visible cells configured) well inside one frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "conversation/eventtable/EventStreamViewController.h"
#include "conversation/eventtable/StreamEventItemBuilder.h"
#include "core/di/DI.h"
#include "core/state/MainStore.h"
#include "core/state/app/AppState.h"
#include "core/state/conversation/EventStreamState.h"
#include "model/MembershipStream.h"
#include "model/helpers/DateHelper.h"
#include "platform/dispatch/Runtime.h"
#include "platform/time/DateProvider.h"
#include "uikit/lists/EventRowUpdates.h"
#include "uikit/lists/ListDiff.h"
#include "uikit/lists/Updateable.h"
#include "uikit/theme/ThemeConfiguration.h"

namespace {

using namespace halvoran;
using EventList = core::EventStream::State::EventList;
using StatePtr = std::shared_ptr<const core::App::State>;

constexpr int kHistory = 10'000;
constexpr int kPage = 50;

// Events `first` to `last`, newest first: messages of two authors taking turns in runs, a few
// minutes apart, so that rows continue and days change as in a real conversation.
EventList history(int first, int last) {
  EventList events;
  const auto start = platform::Date(std::chrono::seconds(1'700'000'000));
  for (int id = last; id >= first; --id) {
    auto event = std::make_shared<model::StreamEvent>();
    event->id = id;
    event->localId = "local-" + std::to_string(id);
    event->streamId = "s1";
    event->position = id;
    event->type =
        id % 17 == 0 ? model::StreamEventType::progressNote : model::StreamEventType::message;
    event->author.id = (id / 5) % 2;
    event->body = "Message number " + std::to_string(id);
    event->createdAt = start + std::chrono::minutes(7 * id);
    events.push_back(std::move(event));
  }
  return events;
}

// A fresh state (new version stamps) holding `events` of the open stream s1.
StatePtr stateWith(const EventList& events) {
  core::App::State state(platform::Date(std::chrono::seconds(1'700'000'000)));
  auto stream = std::make_shared<model::MembershipStream>();
  stream->id = "s1";
  state.activeStream = core::EventStream::State(std::move(stream));
  state.activeStream.edit().events = core::Version<EventList>(events);
  return std::make_shared<const core::App::State>(std::move(state));
}

// The screen on a manual runtime, its table tall enough for 20 rows of the estimated height. The
// cells read a main store (a signed-out state the screen does not follow) and the clock.
struct Screen {
  Screen() {
    previous = platform::Runtime::install(runtime);
    uikit::ThemeConfiguration::useContainer(&container);
    model::DateHelper::setDeviceTimeZone("UTC");
    screen = conversation::EventStreamViewController::make(
        std::make_shared<conversation::ConcreteItemBuilder>(300));
    screen->setRequests({});
    screen->loadViewIfNeeded();
    screen->tableView()->setFrame({0, 0, 390, 20 * 44});
  }
  ~Screen() {
    uikit::ThemeConfiguration::useContainer(nullptr);
    platform::Runtime::install(previous);
  }
  void deliver(const StatePtr& state) {
    screen->handleState(state, screen->prevState());
    runtime->runUntilIdle();
  }

  std::shared_ptr<platform::Runtime> runtime = platform::Runtime::makeManual();
  std::shared_ptr<platform::Runtime> previous;
  std::shared_ptr<core::AppStore> store = std::make_shared<core::AppStore>(
      core::makeMainReducers(runtime->dateProvider()),
      core::App::State(platform::Date(std::chrono::seconds(1'700'000'000))), "halvoran.state.sync",
      std::vector<core::MiddlewarePtr>{}, false, runtime);
  core::DI container{
      {core::DI::service(core::DI::Name::mainStore, [s = store](const auto&) { return s; }),
       core::DI::service(core::DI::Name::dateProvider,
                         [](const auto& c) { return c.runtime->dateProvider(); })},
      core::DI::Context{runtime, nullptr}};
  std::shared_ptr<conversation::EventStreamViewController> screen;
};

// Alternates between `before` (untimed) and `after` (timed), each delivered as a new state.
void alternate(benchmark::State& state, const EventList& before, const EventList& after) {
  Screen screen;
  screen.deliver(stateWith(before));
  for (auto _ : state) {
    state.PauseTiming();
    screen.deliver(stateWith(before));
    const auto next = stateWith(after);
    state.ResumeTiming();
    screen.deliver(next);
  }
  state.counters["rows"] = double(screen.screen->tableView()->numberOfRows(0));
  state.counters["visible"] = double(screen.screen->tableView()->visibleCells().size());
}

void oneNewMessage(benchmark::State& state) {
  alternate(state, history(1, kHistory), history(1, kHistory + 1));
}
BENCHMARK(oneNewMessage)->Unit(benchmark::kMillisecond);

void olderPageOfFifty(benchmark::State& state) {
  alternate(state, history(kPage + 1, kPage + kHistory), history(1, kPage + kHistory));
}
BENCHMARK(olderPageOfFifty)->Unit(benchmark::kMillisecond);

// The changed rows of one new message alone: through the lookup of the new rows, and through the
// scan of the new rows for every old one that it replaces.
template <bool kLookup>
void changedRows(benchmark::State& state) {
  model::DateHelper::setDeviceTimeZone("UTC");
  const conversation::ConcreteItemBuilder builder(300);
  const auto before = builder.build(history(1, kHistory));
  const auto after = builder.build(history(1, kHistory + 1));
  const auto steps = uikit::diff(before, after);
  for (auto _ : state) {
    if constexpr (kLookup) {
      benchmark::DoNotOptimize(uikit::eventRowUpdates(before, after, steps));
    } else {
      benchmark::DoNotOptimize(uikit::diffUpdates(before, after, steps));
    }
  }
}
BENCHMARK(changedRows<true>)->Name("changedRowsByLookup")->Unit(benchmark::kMillisecond);
BENCHMARK(changedRows<false>)->Name("changedRowsByScan")->Unit(benchmark::kMillisecond);

}  // namespace
