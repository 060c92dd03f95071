/*
 * Makes random version-4 UUIDs from a per-thread 64-bit Mersenne Twister and writes them as
 * upper-case hyphenated hex.
 */
#include "platform/foundation/Uuid.h"

#include <array>
#include <random>

namespace halvoran::platform {
namespace {

std::mt19937_64& generator() {
  thread_local std::mt19937_64 engine = [] {
    std::random_device device;
    // Each thread seeds its own engine once from six random_device draws.
    std::seed_seq seed{device(), device(), device(), device(), device(), device()};
    return std::mt19937_64(seed);
  }();
  return engine;
}

}  // namespace

Uuid Uuid::random() {
  auto& engine = generator();
  Uuid u{engine(), engine()};
  // Bits 12–15 of high form the 13th hex digit; forcing them to 0100 makes it 4.
  u.high = (u.high & 0xFFFFFFFFFFFF0FFFULL) | 0x0000000000004000ULL;  // version 4
  // The top two bits of low become 10, so the 17th digit is 8, 9, A or B.
  u.low = (u.low & 0x3FFFFFFFFFFFFFFFULL) | 0x8000000000000000ULL;    // RFC 4122 variant
  return u;
}

std::string Uuid::text() const {
  // Filled in place: the two hex digits of byte i go at kAt[i], between the hyphens.
  static constexpr char kDigits[] = "0123456789ABCDEF";
  static constexpr std::array<std::size_t, 16> kAt{0,  2,  4,  6,  9,  11, 14, 16,
                                                   19, 21, 24, 26, 28, 30, 32, 34};
  std::string out(36, '-');
  for (std::size_t byte = 0; byte < 16; ++byte) {
    const std::uint64_t word = byte < 8 ? high : low;
    // Most significant byte first: byte 0 shifts high by 56, byte 7 by 0.
    const auto value = static_cast<unsigned>(word >> (56 - 8 * (byte % 8))) & 0xFFu;
    out[kAt[byte]] = kDigits[value >> 4];
    out[kAt[byte] + 1] = kDigits[value & 0xF];
  }
  return out;
}

std::string uuidString() {
  return Uuid::random().text();
}

}  // namespace halvoran::platform
