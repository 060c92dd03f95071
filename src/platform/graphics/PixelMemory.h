#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace halvoran::platform {

// `size` zero bytes for a picture's pixels. A large picture is backed by huge pages where the
// system offers them on request: faulting in tens of megabytes a small page at a time costs more
// than painting them.
std::vector<std::uint8_t> zeroedPixels(std::size_t size);

}  // namespace halvoran::platform
