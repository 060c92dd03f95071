#pragma once

#include <chrono>

#include "model/helpers/DateHelper.h"
#include "platform/time/DateProvider.h"
#include "support/Layers.h"

namespace halvoran::testing_support {

// A moment given in UTC.
inline platform::Date utc(int y, unsigned m, unsigned d, int h = 0, int mi = 0, int s = 0) {
  using namespace std::chrono;
  return time_point_cast<platform::Date::duration>(sys_days(year(y) / month(m) / day(d)) +
                                                   hours(h) + minutes(mi) + seconds(s));
}

// Noon of a day where the device is (in the zone the date helpers read), as a patient picks that
// day on the device: the same day in every zone, where noon in UTC is the next day east of +12.
inline platform::Date localNoon(int y, unsigned m, unsigned d) {
  using model::DateHelper;
  const auto day = DateHelper::format(DateHelper::Formatter::utcDay, utc(y, m, d));
  return *DateHelper::parse(DateHelper::Formatter::localDay, day) + std::chrono::hours(12);
}

}  // namespace halvoran::testing_support
