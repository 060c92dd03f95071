#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/graphics/ImageDecoding.h"
#include "platform/graphics/ImageEncoding.h"
#include "support/Layers.h"

namespace halvoran::platform {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bitmap gradient(int width, int height) {
  Bitmap b;
  b.width = width;
  b.height = height;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      b.pixels.insert(b.pixels.end(), {static_cast<std::uint8_t>(x * 8),
                                       static_cast<std::uint8_t>(y * 8), 128, 255});
    }
  }
  return b;
}

void putBigEndian(Bytes& bytes, std::size_t at, std::uint32_t value, int size) {
  for (int i = 0; i < size; ++i) {
    bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * (size - 1 - i)));
  }
}

// A PNG whose header claims `width` x `height` (its checksum made to match).
Bytes pngClaiming(std::uint32_t width, std::uint32_t height) {
  auto png = *pngRepresentation(gradient(2, 2));
  putBigEndian(png, 16, width, 4);  // IHDR data starts after signature, length and type
  putBigEndian(png, 20, height, 4);
  const auto crc = crc32(0, png.data() + 12, 17);  // type and 13 bytes of data
  putBigEndian(png, 29, static_cast<std::uint32_t>(crc), 4);
  return png;
}

// A JPEG whose frame header claims `width` x `height`.
Bytes jpegClaiming(std::uint16_t width, std::uint16_t height) {
  auto jpeg = *jpegRepresentation(gradient(2, 2), 0.9);
  for (std::size_t i = 2; i + 8 < jpeg.size(); ++i) {
    if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
      putBigEndian(jpeg, i + 5, height, 2);
      putBigEndian(jpeg, i + 7, width, 2);
      break;
    }
  }
  return jpeg;
}

Bytes truncated(Bytes bytes) {
  bytes.resize(bytes.size() * 2 / 3);
  return bytes;
}

std::string describe(const DecodeResult& result) {
  if (const auto* failure = std::get_if<DecodeFailure>(&result))
    return "failure: " + failure->reason;
  const auto& b = std::get<Bitmap>(result);
  return std::to_string(b.width) + "x" + std::to_string(b.height);
}

TEST(ImageLoaderDecoding, PicturesDecodeToTheirSizeAndBadFilesFailWithAReason) {
  const auto source = gradient(31, 17);
  struct Case {
    const char* what;
    Bytes bytes;
    std::string expected;  // the size, or the start of the failure text
  } const cases[] = {
      {"png", *pngRepresentation(source), "31x17"},
      {"jpeg", *jpegRepresentation(source, 0.9), "31x17"},
      {"largest side", pngClaiming(kMaxDecodedSide, 1), "failure: truncated or damaged PNG"},
      {"text", Bytes{'<', 'h', 't', 'm', 'l', '>'}, "failure: not a PNG or JPEG picture"},
      {"empty", Bytes{}, "failure: not a PNG or JPEG picture"},
      {"truncated png", truncated(*pngRepresentation(source)), "failure: truncated or damaged PNG"},
      {"truncated jpeg", truncated(*jpegRepresentation(source, 0.9)),
       "failure: truncated or damaged JPEG"},
      {"huge png header", pngClaiming(100000, 100000),
       "failure: picture of 100000 x 100000 pixels exceeds 8192 pixels on a side"},
      {"wide png header", pngClaiming(kMaxDecodedSide + 1, 1),
       "failure: picture of 8193 x 1 pixels exceeds 8192 pixels on a side"},
      {"tall jpeg header", jpegClaiming(2, 9000),
       "failure: picture of 2 x 9000 pixels exceeds 8192 pixels on a side"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto result = decodeImage(c.bytes);
    EXPECT_EQ(describe(result).substr(0, c.expected.size()), c.expected) << describe(result);
  }
}

// PNG is lossless: the pixels come back exactly, and the image handle carries them.
TEST(ImageLoaderDecoding, PngPixelsRoundTrip) {
  const auto source = gradient(5, 3);
  const auto result = decodeImage(*pngRepresentation(source));
  ASSERT_TRUE(std::holds_alternative<Bitmap>(result));
  EXPECT_EQ(std::get<Bitmap>(result), source);
}

}  // namespace
}  // namespace halvoran::platform
