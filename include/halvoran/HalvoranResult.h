#pragma once

#include <optional>

namespace halvoran {

// The answer of the configuration calls.
enum class HalvoranResult : int {
  success = 0,
  invalidToken = 1,
  noSecretProvided = 2,
  serviceUnavailable = 3,  // offered to the host; the library itself never answers it
  sdkAlreadyConfiguredMustCallLogout = 4,
};

constexpr int rawValue(HalvoranResult result) noexcept {
  return static_cast<int>(result);
}

// The result with this raw value, or nothing for any integer outside 0...4.
constexpr std::optional<HalvoranResult> makeHalvoranResult(int raw) noexcept {
  if (raw < rawValue(HalvoranResult::success) ||
      raw > rawValue(HalvoranResult::sdkAlreadyConfiguredMustCallLogout)) {
    return std::nullopt;
  }
  return static_cast<HalvoranResult>(raw);
}

}  // namespace halvoran
