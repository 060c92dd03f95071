#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace halvoran::platform {

// A 128-bit random (version 4) UUID. Kept as two words so that comparing and hashing are cheap;
// the text form is made only when asked for.
struct Uuid {
  std::uint64_t high = 0;
  std::uint64_t low = 0;

  static Uuid random();
  // Upper-case, hyphenated, 36 characters: "E621E1F8-C36C-495A-93FC-0C247A3E6E5F".
  std::string text() const;

  friend bool operator==(const Uuid&, const Uuid&) = default;
};

// A new random UUID's text, as `UUID().uuidString` would give it.
std::string uuidString();

}  // namespace halvoran::platform

template <>
struct std::hash<halvoran::platform::Uuid> {
  std::size_t operator()(const halvoran::platform::Uuid& u) const noexcept {
    return static_cast<std::size_t>(u.low ^ (u.high * 0x9E3779B97F4A7C15ULL));
  }
};
