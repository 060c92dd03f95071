#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

namespace halvoran::bench {

// The floor of a benchmark is the least work any way of doing the job must do (parsing the bytes
// before decoding them, folding a state before publishing it). Its time is measured in the same
// run and shown beside the benchmark's own figure as "floor_ms", so one run gives the ratio.
template <class Work>
void reportFloor(benchmark::State& state, Work&& work) {
  using Clock = std::chrono::steady_clock;
  const auto until = Clock::now() + std::chrono::milliseconds(200);
  double best = 1e300;
  for (int runs = 0; runs < 3 || Clock::now() < until; ++runs) {
    const auto start = Clock::now();
    work();
    best = std::min(best, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  state.counters["floor_ms"] = best;
}

}  // namespace halvoran::bench
