// Replacing a conversation's section of 10,000 event rows in the list data source: one new message
// at the front (the newest row is row 0), a page of 50 older rows at the end, and for scale a
// section replaced by unrelated rows. Beside the time, "peak_bytes" is the most heap the update
// held beyond what was live before it, the replaced rows included.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "uikit/lists/DataSource.h"
#include "uikit/lists/Updateable.h"

namespace {

std::atomic<std::size_t> liveBytes{0};
std::atomic<std::size_t> peakBytes{0};

void noteAllocated(void* block) {
  const std::size_t live = liveBytes += malloc_usable_size(block);
  std::size_t peak = peakBytes.load();
  while (live > peak && !peakBytes.compare_exchange_weak(peak, live)) {
  }
}

}  // namespace

// Not inlined: g++ would see the block come from malloc() and warn where it is deleted.
[[gnu::noinline]] void* operator new(std::size_t size) {
  void* block = std::malloc(size == 0 ? 1 : size);
  if (block == nullptr) throw std::bad_alloc();
  noteAllocated(block);
  return block;
}
// Not inlined: g++ would see free() take a block from operator new and warn of a mismatch.
[[gnu::noinline]] void operator delete(void* block) noexcept {
  if (block != nullptr) liveBytes -= malloc_usable_size(block);
  std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
  operator delete(block);
}

namespace halvoran::uikit {
namespace {

// As the conversation's table holds its rows: cell identifiers as views of constants.
using Source = DataSource<model::StreamEventItem, std::string_view>;
constexpr int kRows = 10'000;

// Newest first: row 0 is the latest message, a date separator after every 20 messages.
Source::Section conversation(int count, int firstId) {
  Source::Section rows;
  for (int i = 0; i < count; ++i) {
    const int id = firstId + i;
    auto event = std::make_shared<model::StreamEvent>();
    event->id = id;
    event->localId = "local-" + std::to_string(id) + "-00000000-0000-0000-0000";
    event->createdAt = platform::Date{} + std::chrono::minutes(1'000'000 - id);
    event->body = "message " + std::to_string(id);
    rows.push_back({model::StreamEventRow{event, i % 3 != 0}, "MessageEventCell"});
    if (i % 20 == 19)
      rows.push_back({model::DateSeparatorRow{event->createdAt}, "DateSeparatorCell"});
  }
  return rows;
}

Source::Section joined(Source::Section front, const Source::Section& back) {
  front.insert(front.end(), back.begin(), back.end());
  return front;
}

void replaceSection(benchmark::State& state, const Source::Section& before,
                    const Source::Section& after) {
  std::size_t peak = 0, steps = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto source = std::make_unique<Source>();
    source->update(0, before);
    auto rows = after;
    const std::size_t live = liveBytes.load();
    peakBytes = live;
    state.ResumeTiming();
    const auto result = source->update(0, std::move(rows));
    state.PauseTiming();
    peak = std::max(peak, peakBytes.load() - live);
    steps = result.size();
    source.reset();
    state.ResumeTiming();
  }
  state.counters["peak_bytes"] = static_cast<double>(peak);
  state.counters["steps"] = static_cast<double>(steps);
}

void OneNewMessageAtTheFront(benchmark::State& state) {
  const auto before = conversation(kRows, 1'000);
  replaceSection(state, before, joined(conversation(1, 999), before));
}
BENCHMARK(OneNewMessageAtTheFront)->Unit(benchmark::kMicrosecond);

void PageOfOlderRowsAtTheEnd(benchmark::State& state) {
  const auto before = conversation(kRows, 1'000);
  replaceSection(state, before, joined(before, conversation(50, 1'000 + kRows)));
}
BENCHMARK(PageOfOlderRowsAtTheEnd)->Unit(benchmark::kMicrosecond);

void UnrelatedRows(benchmark::State& state) {
  replaceSection(state, conversation(kRows, 1'000), conversation(kRows, 100'000));
}
BENCHMARK(UnrelatedRows)->Unit(benchmark::kMillisecond)->Iterations(2);

// The event table's row updates after one new message, for the same section.
void UpdatesAfterOneNewMessage(benchmark::State& state) {
  std::vector<model::StreamEventItem> before, after;
  for (const auto& row : conversation(kRows, 1'000)) before.push_back(row.first);
  after.push_back(conversation(1, 999).front().first);
  after.insert(after.end(), before.begin(), before.end());
  const auto steps = diff(before, after);
  for (auto _ : state) benchmark::DoNotOptimize(diffUpdates(before, after, steps));
}
BENCHMARK(UpdatesAfterOneNewMessage)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace halvoran::uikit
