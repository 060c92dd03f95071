// One partial refinement of a result in a visit whose captions have grown to 10,000 rows: from the
// event handed to the model to the snapshot delivered on the main queue with the refresh run, all
// on the manual runtime's one thread. A new result appended at the end is measured beside it.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/dispatch/Runtime.h"
#include "video/captions/CaptionsModel.h"

namespace {

using namespace halvoran;

meeting::TranscriptEvent oneResult(std::string id, std::string text, bool partial) {
  meeting::TranscriptAlternative alternative;
  alternative.items.push_back({{"provider-1", ""}, "word"});
  alternative.transcript = std::move(text);
  alternative.entities = std::vector<meeting::TranscriptEntity>{{"heart rate"}};
  return meeting::Transcript{{{std::move(id), partial, {std::move(alternative)}}}};
}

struct Visit {
  std::shared_ptr<platform::Runtime> runtime = platform::Runtime::makeManual();
  std::shared_ptr<platform::Runtime> previous = platform::Runtime::install(runtime);
  std::shared_ptr<video::CaptionsModel> captions = video::CaptionsModel::make();
  std::size_t refreshes = 0;

  explicit Visit(int rows) {
    captions->setRefreshCaptionsTableHandler([this] { ++refreshes; });
    for (int row = 0; row < rows; ++row) {
      captions->addTranscriptEvent(
          oneResult("result-" + std::to_string(row), "a sentence of the visit", false));
    }
    runtime->runUntilIdle();
  }
  ~Visit() { platform::Runtime::install(previous); }
};

void BM_PartialRefinement(benchmark::State& state) {
  Visit visit(static_cast<int>(state.range(0)));
  int step = 0;
  for (auto _ : state) {
    visit.captions->addTranscriptEvent(
        oneResult("result-5000", "refined " + std::to_string(++step), true));
    visit.runtime->runUntilIdle();
  }
  benchmark::DoNotOptimize(visit.captions->captions());
  state.counters["rows"] = static_cast<double>(visit.captions->captions()->size());
}
BENCHMARK(BM_PartialRefinement)->Arg(10'000)->Unit(benchmark::kMicrosecond);

void BM_NewResult(benchmark::State& state) {
  Visit visit(static_cast<int>(state.range(0)));
  int step = 0;
  for (auto _ : state) {
    visit.captions->addTranscriptEvent(oneResult("new-" + std::to_string(++step), "new", true));
    visit.runtime->runUntilIdle();
  }
}
BENCHMARK(BM_NewResult)->Arg(10'000)->Unit(benchmark::kMicrosecond);

}  // namespace
