#pragma once

#include <optional>

namespace halvoran {

// How much the library writes to the system log. The raw values order the levels: a line is written
// when the configured level reaches the line's own (nothing at all at `none`).
enum class HalvoranLogLevel : int {
  none = 0,
  error = 1,
  info = 2,
  debug = 3,
  networking = 4,
  verbose = 5,
};

constexpr int rawValue(HalvoranLogLevel level) noexcept { return static_cast<int>(level); }

// The level with this raw value, or nothing for any integer outside 0...5.
constexpr std::optional<HalvoranLogLevel> makeHalvoranLogLevel(int raw) noexcept {
  if (raw < rawValue(HalvoranLogLevel::none) || raw > rawValue(HalvoranLogLevel::verbose)) {
    return std::nullopt;
  }
  return static_cast<HalvoranLogLevel>(raw);
}

}  // namespace halvoran
