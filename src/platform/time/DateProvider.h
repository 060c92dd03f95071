#pragma once

#include <chrono>
#include <memory>

namespace halvoran::platform {

using Date = std::chrono::system_clock::time_point;

// "Now" for everything that reads the wall clock.
class DateProvider {
 public:
  virtual ~DateProvider() = default;
  virtual Date now() const = 0;
};

class SystemDateProvider final : public DateProvider {
 public:
  Date now() const override { return std::chrono::system_clock::now(); }
};

}  // namespace halvoran::platform
