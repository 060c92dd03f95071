// Dispatch-to-observer cost of the store against the bare cost of its reducer fold, over a state of
// realistic size: about 20 streams and 2,000 events held as shared records, some twenty versioned
// fields, nine reducers and 25 observers that hop to the main queue and react per version.
#include "core/store/Store.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "Floor.h"
#include "core/versions/DoWithVersion.h"
#include "platform/dispatch/Runtime.h"

namespace halvoran {
namespace {

struct Event {
  std::string id, body, author;
  double position = 0;
};
struct Stream {
  std::string id, name;
  std::vector<std::string> providers;
};

// Records are immutable once made and held through shared pointers, so several states can point at
// the same 2,000 events.
template <class T>
using Shared = std::shared_ptr<const T>;
using Events = std::vector<Shared<Event>>;
using Streams = std::vector<Shared<Stream>>;

struct BenchState {
  // 12 + 6 + 2 gives the twenty versioned fields; no reducer here ever changes the flags, they
  // only give the state its size.
  core::Version<bool> flags[12] = {
      core::Version(false), core::Version(false), core::Version(false), core::Version(false),
      core::Version(false), core::Version(false), core::Version(false), core::Version(false),
      core::Version(false), core::Version(false), core::Version(false), core::Version(false)};
  // FieldReducer i writes counts[i % 6], so with nine reducers slots 0, 1 and 2 are shared by
  // reducers 0/6, 1/7 and 2/8.
  core::Version<int> counts[6] = {core::Version(0), core::Version(0), core::Version(0),
                                  core::Version(0), core::Version(0), core::Version(0)};
  core::Version<Shared<Streams>> streams{nullptr};
  core::Version<Shared<Events>> events{nullptr};
};

struct Touch {
  int field = 0;
  std::string description() const { return "touch"; }
};

class FieldReducer final : public core::Reducer<BenchState> {
 public:
  explicit FieldReducer(int field) : field_(field) {}
  // Only a Touch whose field equals field_ changes anything: Touch{7} reaches reducer 7, which
  // replaces counts[1] with a Version one higher; other reducers return the state as given.
  BenchState handle(const core::Action& action, BenchState state) const override {
    const auto* touch = action.as<Touch>();
    if (touch && touch->field == field_)
      state.counts[field_ % 6] = core::Version(state.counts[field_ % 6].value() + 1);
    return state;
  }

 private:
  int field_;
};

BenchState makeState() {
  auto streams = std::make_shared<Streams>();
  for (int s = 0; s < 20; ++s) {
    streams->push_back(std::make_shared<const Stream>(Stream{
        "stream-" + std::to_string(s), "Care team " + std::to_string(s), {"p1", "p2", "p3"}}));
  }
  auto events = std::make_shared<Events>();
  for (int e = 0; e < 2000; ++e) {
    events->push_back(std::make_shared<const Event>(
        Event{"event-" + std::to_string(e), std::string(120, 'x'), "provider", e * 0.01}));
  }
  BenchState state;
  state.streams = core::Version<Shared<Streams>>(std::move(streams));
  state.events = core::Version<Shared<Events>>(std::move(events));
  return state;
}

std::shared_ptr<const core::CombinedReducer<BenchState>> makeReducers() {
  std::vector<core::ReducerPtr> reducers;
  // Fields 0 to 8 match the i % 9 of the benchmarks, so each Touch changes a count in exactly one
  // reducer.
  for (int i = 0; i < 9; ++i) reducers.push_back(std::make_shared<FieldReducer>(i));
  return std::make_shared<const core::CombinedReducer<BenchState>>(std::move(reducers));
}

void BM_FoldOnly(benchmark::State& st) {
  const auto reducers = makeReducers();
  BenchState state = makeState();
  int i = 0;
  for (auto _ : st) {
    // The bare fold, with no store, queue or observers; the state is moved in and the result
    // assigned back.
    state = reducers->handle(Touch{i++ % 9}, std::move(state));
    benchmark::DoNotOptimize(state);
  }
}
BENCHMARK(BM_FoldOnly);

void BM_DispatchToObservers(benchmark::State& st) {
  auto runtime = platform::Runtime::makeManual();
  auto store =
      std::make_shared<core::Store<BenchState>>(makeReducers(), makeState(), "halvoran.state.sync",
                                                std::vector<core::MiddlewarePtr>{}, false, runtime);
  platform::CancellableSet subscriptions;
  std::vector<std::shared_ptr<int>> observers;
  long reactions = 0;
  for (int o = 0; o < 25; ++o) {
    // Each sink captures its own copy of the pointer, so the int stays alive while the
    // subscription does.
    auto observer = std::make_shared<int>(o);
    observers.push_back(observer);
    store->publisher()
        .receive(runtime->mainQueue())
        .sink([&reactions, observer](const auto& state) {
          // Each delivery checks six counts and the event list per observer, so up to 7 × 25 = 175
          // reactions per dispatch.
          for (const auto& c : state->counts) DoWithVersion(observer, c, [&] { ++reactions; });
          DoWithVersion(observer, state->events, [&] { ++reactions; });
        })
        .store(subscriptions);
  }
  // Runs whatever subscribing queued before timing starts.
  runtime->runUntilIdle();
  int i = 0;
  for (auto _ : st) {
    store->dispatch(Touch{i++ % 9});
    // Draining the queue inside the loop puts the main-queue hop and all 25 sinks into each
    // iteration's time.
    runtime->runUntilIdle();
  }
  st.counters["reactions"] = static_cast<double>(reactions);
  const auto reducers = makeReducers();
  BenchState folded = makeState();
  // The closure repeats BM_FoldOnly's fold on a fresh state, with i continuing from where the
  // timed loop stopped.
  halvoran::bench::reportFloor(st, [&] {
    folded = reducers->handle(Touch{i++ % 9}, std::move(folded));
    benchmark::DoNotOptimize(folded);
  });
}
BENCHMARK(BM_DispatchToObservers);

}  // namespace
}  // namespace halvoran
