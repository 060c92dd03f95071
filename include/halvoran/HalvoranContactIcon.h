#pragma once

#include <optional>

namespace halvoran {

// The symbol shown beside a contact line of the pinned banner's modal.
enum class HalvoranContactIcon : int {
  chat = 0,
  phone = 1,
  text = 2,
  tty = 3,
  link = 4,
  none = 5,
};

constexpr int rawValue(HalvoranContactIcon icon) noexcept {
  return static_cast<int>(icon);
}

// The icon with this raw value, or nothing for any integer outside 0...5.
constexpr std::optional<HalvoranContactIcon> makeHalvoranContactIcon(int raw) noexcept {
  if (raw < rawValue(HalvoranContactIcon::chat) || raw > rawValue(HalvoranContactIcon::none)) {
    return std::nullopt;
  }
  return static_cast<HalvoranContactIcon>(raw);
}

}  // namespace halvoran
