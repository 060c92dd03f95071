#include "platform/graphics/PixelMemory.h"

#include <sys/mman.h>

namespace halvoran::platform {

std::vector<std::uint8_t> zeroedPixels(std::size_t size) {
  std::vector<std::uint8_t> pixels;
  pixels.reserve(size);
#ifdef MADV_HUGEPAGE
  constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;
  const auto begin = reinterpret_cast<std::uintptr_t>(pixels.data());
  const std::uintptr_t first = (begin + kHugePage - 1) & ~(kHugePage - 1);
  const std::uintptr_t last = (begin + size) & ~(kHugePage - 1);
  // Only a hint: where it is refused the pages come small, as without it.
  if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#endif
  pixels.assign(size, 0);
  return pixels;
}

}  // namespace halvoran::platform
