#pragma once

#include <algorithm>
#include <chrono>
#include <functional>
#include <limits>
#include <string>

namespace halvoran::test_support {

// How much more `work` costs on `large` than on `small`, measured in the same run: the fastest of
// a few rounds of each (the least disturbed by a busy machine), every call repeated until the
// smaller input takes a few milliseconds, so that the clock's grain does not count.
inline double costRatio(const std::function<void(const std::string&)>& work,
                        const std::string& small, const std::string& large, double passingRatio) {
  using Clock = std::chrono::steady_clock;
  int repeats = 1;
  const auto seconds = [&](const std::string& input) {
    const auto start = Clock::now();
    for (int i = 0; i < repeats; ++i) work(input);
    return std::chrono::duration<double>(Clock::now() - start).count();
  };
  while (repeats < 4096 && seconds(small) < 0.004) repeats *= 2;
  double fastestSmall = std::numeric_limits<double>::infinity();
  double fastestLarge = fastestSmall;
  for (int round = 0; round < 8; ++round) {
    fastestSmall = std::min(fastestSmall, seconds(small));
    fastestLarge = std::min(fastestLarge, seconds(large));
    // Further rounds only help an input that looks slow, and not one that is slow by far.
    if (round >= 1 && fastestLarge < passingRatio * fastestSmall) break;
    if (fastestLarge > 4 * passingRatio * fastestSmall && fastestLarge > 1.0) break;
  }
  return fastestLarge / fastestSmall;
}

}  // namespace halvoran::test_support
