#pragma once

#include <chrono>
#include <memory>

namespace halvoran::platform {

// A moment on the wall clock, to the microsecond: the range covers the years 1 to 9999 with room
// to spare, which a nanosecond count (about 1678 to 2261) does not.
using Date = std::chrono::sys_time<std::chrono::microseconds>;

// "Now" for everything that reads the wall clock.
class DateProvider {
 public:
  virtual ~DateProvider() = default;
  virtual Date now() const = 0;
};

class SystemDateProvider final : public DateProvider {
 public:
  Date now() const override {
    return std::chrono::time_point_cast<Date::duration>(std::chrono::system_clock::now());
  }
};

}  // namespace halvoran::platform
