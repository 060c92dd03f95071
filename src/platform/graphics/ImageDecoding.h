#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <variant>

#include "platform/graphics/Bitmap.h"

namespace halvoran::platform {

// The longest side, in pixels, of a picture we decode; a larger header is refused before any
// pixel memory is taken.
inline constexpr int kMaxDecodedSide = 8192;

// Why a picture was not decoded, in words fit for a log line.
struct DecodeFailure {
  std::string reason;
  friend bool operator==(const DecodeFailure&, const DecodeFailure&) = default;
};

using DecodeResult = std::variant<Bitmap, DecodeFailure>;

// A PNG or JPEG file (told apart by its signature) as an RGBA bitmap of scale 1. Anything else, a
// truncated or damaged file, or a side over `maxSide`, is a failure with its reason.
DecodeResult decodeImage(std::span<const std::uint8_t> bytes, int maxSide = kMaxDecodedSide);

}  // namespace halvoran::platform
