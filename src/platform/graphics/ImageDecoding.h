#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <variant>

#include "platform/graphics/Bitmap.h"

namespace halvoran::platform {

// The longest side, in pixels, of a picture we decode, and the most pixels in all; a larger
// header is refused before any pixel memory is taken. 4096 x 4096 pixels take 64 MiB decoded and
// hold a 12- or 16-megapixel camera photo; a small file of a larger picture would otherwise cost
// hundreds of megabytes for each view that shows it.
inline constexpr int kMaxDecodedSide = 8192;
inline constexpr long long kMaxDecodedPixels = 4096LL * 4096;

// Why a picture was not decoded, in words fit for a log line.
struct DecodeFailure {
  std::string reason;
  friend bool operator==(const DecodeFailure&, const DecodeFailure&) = default;
};

using DecodeResult = std::variant<Bitmap, DecodeFailure>;

// A PNG or JPEG file (told apart by its signature) as an RGBA bitmap of scale 1. Anything else, a
// truncated or damaged file, a side over `maxSide` or more than `maxPixels` pixels, is a failure
// with its reason.
DecodeResult decodeImage(std::span<const std::uint8_t> bytes, int maxSide = kMaxDecodedSide,
                         long long maxPixels = kMaxDecodedPixels);

}  // namespace halvoran::platform
