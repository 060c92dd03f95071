// Dispatch-to-observer cost of the main store over the real application state and its nine
// reducers: a signed-in patient with two dependents, 20 home cards, 2,000 shared events in the open
// conversation, and 25 observers that hop to the main queue and react per version of the fields
// screens watch. The actions alternate between one that rebuilds the red dots and the family list
// and one that only the root reducer handles.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "core/state/MainStore.h"
#include "core/state/app/AppAction.h"
#include "core/state/conversation/EventStreamState.h"
#include "core/state/models/Models.h"
#include "core/versions/DoWithVersion.h"
#include "model/Encounter.h"
#include "model/MembershipStream.h"
#include "model/Patient.h"
#include "model/Provider.h"
#include "model/StreamEvent.h"
#include "platform/dispatch/Runtime.h"

namespace halvoran {
namespace {

std::shared_ptr<const model::Patient> makeFamily() {
  auto patient = std::make_shared<model::Patient>();
  patient->id = 1;
  for (std::int64_t id : {10, 11}) {
    auto dependent = std::make_shared<model::Dependent>();
    dependent->id = id;
    patient->dependents.push_back(std::move(dependent));
  }
  return patient;
}

core::Models::StreamViewModels makeCards() {
  core::Models::StreamViewModels cards;
  for (int s = 0; s < 20; ++s) {
    auto stream = std::make_shared<model::MembershipStream>();
    stream->id = "stream-" + std::to_string(s);
    auto owner = std::make_shared<model::Patient>();
    owner->id = s % 3 == 0 ? 1 : (s % 3 == 1 ? 10 : 11);
    stream->patient = owner;
    auto encounter = std::make_shared<model::Encounter>();
    encounter->provider = std::make_shared<model::Provider>();
    stream->activeEncounter = std::move(encounter);
    core::StreamViewModel card;
    card.id = stream->id;
    card.stream = std::move(stream);
    cards[owner->id].push_back(std::move(card));
  }
  return cards;
}

core::EventStream::State::EventList makeEvents() {
  core::EventStream::State::EventList events;
  for (int e = 2000; e > 0; --e) {
    auto event = std::make_shared<model::StreamEvent>();
    event->id = e;
    event->body = std::string(120, 'x');
    event->position = e * 0.01;
    events.push_back(std::move(event));
  }
  return events;
}

void BM_AppStoreDispatchToObservers(benchmark::State& st) {
  auto runtime = platform::Runtime::makeManual();
  auto main = core::makeMainStore(runtime);
  main.store->dispatch(core::App::Action::accessGranted(makeFamily()));
  runtime->runUntilIdle();
  // Seed the cards and events as the conversation's reducers would have left them.
  {
    core::App::State seeded = *main.store->state();
    seeded.models.edit().streamViewModels = core::Version(makeCards());
    seeded.activeStream.edit().events = core::Version(makeEvents());
    main = core::MainStore{
        std::make_shared<core::AppStore>(core::makeMainReducers(runtime->dateProvider()), seeded,
                                         "halvoran.state.sync", std::vector<core::MiddlewarePtr>{},
                                         false, runtime),
        {}};
  }
  platform::CancellableSet subscriptions;
  std::vector<std::shared_ptr<int>> observers;
  long reactions = 0;
  for (int o = 0; o < 25; ++o) {
    auto observer = std::make_shared<int>(o);
    observers.push_back(observer);
    main.store->publisher()
        .receive(runtime->mainQueue())
        .sink([&reactions, observer](const core::AppStore::StatePtr& s) {
          const auto react = [&] { ++reactions; };
          DoWithVersion(observer, s->access, react);
          DoWithVersion(observer, s->currentUser, react);
          DoWithVersion(observer, s->config, react);
          DoWithVersion(observer, s->reachable, react);
          DoWithVersion(observer, s->webSocketRetries, react);
          DoWithVersion(observer, s->activeStream->events, react);
          DoWithVersion(observer, s->models->streamViewModels, react);
          DoWithVersion(observer, s->models->redDots, react);
          DoWithVersion(observer, s->models->familyPatients, react);
        })
        .store(subscriptions);
  }
  runtime->runUntilIdle();
  int i = 0;
  for (auto _ : st) {
    if (i++ % 2 == 0) {
      main.store->dispatch(core::App::Action::updateStreamViewModels());
    } else {
      main.store->dispatch(core::App::Action::webSocketDisconnected());
    }
    runtime->runUntilIdle();
  }
  st.counters["reactions"] = static_cast<double>(reactions);
}
BENCHMARK(BM_AppStoreDispatchToObservers);

}  // namespace
}  // namespace halvoran
