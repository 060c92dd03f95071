/*
 * Builds picture bytes for decoder tests: a gradient bitmap is encoded, then the size fields in
 * its header are overwritten so the file claims dimensions its pixel data lacks. pngPreamble walks
 * PNG chunks to report what comes before the first image data.
 */
#include "support/ui/PictureFixtures.h"

#include <zlib.h>

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <utility>

#include "platform/graphics/ImageEncoding.h"

namespace halvoran::test_support {
namespace {

// Writes the low `size` bytes of `value`, most significant first, with no bounds check: 258 with
// size 2 writes 1 then 2.
void putBigEndian(Bytes& bytes, std::size_t at, std::uint32_t value, int size) {
  for (int i = 0; i < size; ++i) {
    bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * (size - 1 - i)));
  }
}

}  // namespace

platform::Bitmap gradient(int width, int height) {
  platform::Bitmap b;
  b.width = width;
  b.height = height;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Four bytes per pixel, row by row; x * 8 wraps past 255, so x = 32 gives 0 again, and pixel
      // (3, 1) is 24, 8, 128, 255.
      b.pixels.insert(b.pixels.end(), {static_cast<std::uint8_t>(x * 8),
                                       static_cast<std::uint8_t>(y * 8), 128, 255});
    }
  }
  return b;
}

Bytes pngClaiming(std::uint32_t width, std::uint32_t height) {
  auto png = *platform::pngRepresentation(gradient(2, 2));
  putBigEndian(png, 16, width, 4);  // IHDR data starts after signature, length and type
  putBigEndian(png, 20, height, 4);
  // Recomputed so the checksum matches the new width and height; it is written right after the 13
  // data bytes, at 16 + 13 = 29.
  const auto crc = crc32(0, png.data() + 12, 17);  // type and 13 bytes of data
  putBigEndian(png, 29, static_cast<std::uint32_t>(crc), 4);
  return png;
}

Bytes jpegClaiming(std::uint16_t width, std::uint16_t height) {
  auto jpeg = *platform::jpegRepresentation(gradient(2, 2), 0.9);
  // The bound i + 8 < size keeps both two-byte writes, which reach i + 8, inside the buffer; with
  // no matching marker the JPEG comes back unchanged.
  for (std::size_t i = 2; i + 8 < jpeg.size(); ++i) {
    if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
      putBigEndian(jpeg, i + 5, height, 2);
      putBigEndian(jpeg, i + 7, width, 2);
      break;
    }
  }
  return jpeg;
}

std::vector<std::string> pngPreamble(const Bytes& png) {
  static constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<std::string> preamble;
  if (png.size() < sizeof kSignature ||
      !std::equal(std::begin(kSignature), std::end(kSignature), png.begin())) {
    return preamble;
  }
  // Each chunk: a big-endian length, the type, the data and a checksum.
  for (std::size_t at = sizeof kSignature; at + 12 <= png.size();) {
    const std::size_t length = std::size_t{png[at]} << 24 | std::size_t{png[at + 1]} << 16 |
                               std::size_t{png[at + 2]} << 8 | png[at + 3];
    // The loop already ensures at + 12 fits, so this subtraction cannot wrap; a chunk whose data
    // would run past the end stops the walk.
    if (length > png.size() - at - 12) break;
    std::string type(png.begin() + static_cast<std::ptrdiff_t>(at + 4),
                     png.begin() + static_cast<std::ptrdiff_t>(at + 8));
    if (type == "IDAT") break;
    if (type == "sRGB" && length == 1) type += " " + std::to_string(png[at + 8]);
    preamble.push_back(std::move(type));
    // Skips length, type, data and checksum: a 13-byte chunk advances 25 bytes.
    at += length + 12;
  }
  return preamble;
}

}  // namespace halvoran::test_support
