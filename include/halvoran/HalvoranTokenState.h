#pragma once

#include <optional>

namespace halvoran {

// Where the host's session token stands: unknown until a configuration rejects it or a patient
// signs in with it.
enum class HalvoranTokenState : int {
  invalid = 0,
  unknown = 1,
  valid = 2,
};

constexpr int rawValue(HalvoranTokenState state) noexcept {
  return static_cast<int>(state);
}

// The state with this raw value, or nothing for any integer outside 0...2.
constexpr std::optional<HalvoranTokenState> makeHalvoranTokenState(int raw) noexcept {
  if (raw < rawValue(HalvoranTokenState::invalid) || raw > rawValue(HalvoranTokenState::valid)) {
    return std::nullopt;
  }
  return static_cast<HalvoranTokenState>(raw);
}

}  // namespace halvoran
