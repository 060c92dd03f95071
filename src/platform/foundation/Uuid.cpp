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
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(36);
  const std::array<std::uint64_t, 2> words{high, low};
  for (int i = 0; i < 32; ++i) {
    if (i == 8 || i == 12 || i == 16 || i == 20) out.push_back('-');
    const auto word = words[static_cast<std::size_t>(i / 16)];
    const int shift = 60 - 4 * (i % 16);
    out.push_back(kDigits[(word >> shift) & 0xF]);
  }
  return out;
}

std::string uuidString() { return Uuid::random().text(); }

}  // namespace halvoran::platform
