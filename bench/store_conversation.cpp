// The cost of one page of a conversation through the main store: a first page of 100 events that
// the conversation already holds (the page fetched again after a reconnect) reduced into a state of
// 10,000 events of the open stream, by the real reducer chain, and published to an observer of
// the event list on the main queue.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "core/state/MainStore.h"
#include "core/state/app/AppAction.h"
#include "core/state/conversation/ActiveStreamReducer.h"
#include "core/state/conversation/EventStreamAction.h"
#include "core/state/conversation/EventStreamState.h"
#include "core/state/models/Models.h"
#include "core/versions/DoWithVersion.h"
#include "model/MembershipStream.h"
#include "model/Patient.h"
#include "model/StreamEvent.h"
#include "platform/dispatch/Runtime.h"

namespace halvoran {
namespace {

constexpr int kHeld = 10'000;
constexpr int kPage = 100;

std::shared_ptr<const model::StreamEvent> makeEvent(int id) {
  auto event = std::make_shared<model::StreamEvent>();
  event->id = id;
  event->localId = "00000000-0000-4000-8000-" + std::to_string(100'000'000'000 + id);
  event->streamId = "stream-1";
  event->body = std::string(120, 'x');
  event->type = model::StreamEventType::message;
  event->position = id;
  return event;
}

// A signed-in patient with the stream open and `kHeld` of its events loaded.
core::App::State makeConversation(const platform::DateProvider& clock) {
  auto state = core::App::State::initial(clock);
  auto patient = std::make_shared<model::Patient>();
  patient->id = 1;
  state.currentUser = core::Version<core::App::State::UserPtr>(patient);
  auto stream = std::make_shared<model::MembershipStream>();
  stream->id = "stream-1";
  state.activeStream = core::EventStream::State(stream);
  model::StreamEventLookup events;
  for (int id = 1; id <= kHeld; ++id) events.upsert(makeEvent(id));
  state.activeStream.edit().events =
      core::Version(core::ActiveStreamReducer::activeEvents(stream->id, events));
  state.models.edit().streamEvents = core::Version(std::move(events));
  return state;
}

void BM_PageIntoTenThousandEvents(benchmark::State& st) {
  auto runtime = platform::Runtime::makeManual();
  auto store = std::make_shared<core::AppStore>(
      core::makeMainReducers(runtime->dateProvider()), makeConversation(*runtime->dateProvider()),
      "halvoran.state.sync", std::vector<core::MiddlewarePtr>{}, false, runtime);
  core::EventStream::Action::EventList page;
  for (int id = kHeld; id > kHeld - kPage; --id) page.push_back(makeEvent(id));
  const auto action = core::EventStream::Action::serverLoadedEvents(page, false, "stream-1");
  auto observer = std::make_shared<int>(0);
  long redraws = 0;
  platform::CancellableSet subscriptions;
  store->publisher()
      .receive(runtime->mainQueue())
      .sink([&redraws, observer](const core::AppStore::StatePtr& s) {
        DoWithVersion(observer, s->activeStream->events, [&] { ++redraws; });
      })
      .store(subscriptions);
  runtime->runUntilIdle();
  for (auto _ : st) {
    store->dispatch(action);
    runtime->runUntilIdle();
  }
  if (store->state()->activeStream->events->size() != kHeld) st.SkipWithError("events lost");
  st.counters["redraws"] = static_cast<double>(redraws);
}
BENCHMARK(BM_PageIntoTenThousandEvents)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace halvoran
