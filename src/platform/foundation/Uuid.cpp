#include "platform/foundation/Uuid.h"

#include <array>
#include <random>

namespace halvoran::platform {
namespace {

std::mt19937_64& generator() {
  thread_local std::mt19937_64 engine = [] {
    std::random_device device;
    std::seed_seq seed{device(), device(), device(), device(), device(), device()};
    return std::mt19937_64(seed);
  }();
  return engine;
}

}  // namespace

Uuid Uuid::random() {
  auto& engine = generator();
  Uuid u{engine(), engine()};
  u.high = (u.high & 0xFFFFFFFFFFFF0FFFULL) | 0x0000000000004000ULL;  // version 4
  u.low = (u.low & 0x3FFFFFFFFFFFFFFFULL) | 0x8000000000000000ULL;    // RFC 4122 variant
  return u;
}

std::string Uuid::text() const {
  // Filled in place: two hex digits per byte from a table, hyphens after bytes 4, 6, 8 and 10.
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out(36, '-');
  char* cursor = out.data();
  const std::array<std::uint64_t, 2> words{high, low};
  for (int byte = 0; byte < 16; ++byte) {
    if (byte == 4 || byte == 6 || byte == 8 || byte == 10) ++cursor;
    const auto word = words[static_cast<std::size_t>(byte / 8)];
    const auto value = static_cast<unsigned>(word >> (56 - 8 * (byte % 8))) & 0xFFu;
    *cursor++ = kDigits[value >> 4];
    *cursor++ = kDigits[value & 0xF];
  }
  return out;
}

std::string uuidString() { return Uuid::random().text(); }

}  // namespace halvoran::platform
