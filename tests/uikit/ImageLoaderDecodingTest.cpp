/*
 * Decodes PNG and JPEG pictures made by the picture fixtures and checks either the decoded size or
 * the start of the failure reason. The limit cases use fixtures whose headers claim a given size,
 * so that the side and total-pixel checks are exercised without building large pictures. A
 * separate test checks that PNG pixels come back unchanged.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/graphics/ImageDecoding.h"
#include "platform/graphics/ImageEncoding.h"
#include "support/Layers.h"
#include "support/ui/PictureFixtures.h"

namespace halvoran::platform {
namespace {

using namespace halvoran::test_support;

// Keeps the first two thirds of the bytes, so 300 bytes become 200; integer division rounds down.
Bytes truncated(Bytes bytes) {
  bytes.resize(bytes.size() * 2 / 3);
  return bytes;
}

// Puts either outcome into one string, "WxH" or "failure: reason", so a case can compare one
// expected prefix.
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
      {"most pixels", pngClaiming(4096, 4096), "failure: truncated or damaged PNG"},
      {"one row past the most pixels", pngClaiming(4096, 4097),
       "failure: picture of 4096 x 4097 pixels exceeds 16777216 pixels in all"},
      {"jpeg past the most pixels", jpegClaiming(8000, 8000),
       "failure: picture of 8000 x 8000 pixels exceeds 16777216 pixels in all"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto result = decodeImage(c.bytes);
    // Only a prefix of the description is compared, so failure texts may go on past the expected
    // words.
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
