#pragma once

#include <chrono>

#include "platform/time/DateProvider.h"
#include "support/Layers.h"

namespace halvoran::testing_support {

// A moment given in UTC.
inline platform::Date utc(int y, unsigned m, unsigned d, int h = 0, int mi = 0, int s = 0) {
  using namespace std::chrono;
  return time_point_cast<platform::Date::duration>(sys_days(year(y) / month(m) / day(d)) +
                                                   hours(h) + minutes(mi) + seconds(s));
}

}  // namespace halvoran::testing_support
