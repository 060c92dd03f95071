// The picture decoder: the input is a downloaded file, PNG, JPEG or anything else.
#include <cstddef>
#include <cstdint>
#include <span>
#include <variant>

#include "FuzzSupport.h"
#include "platform/graphics/ImageDecoding.h"

namespace {

// Smaller than the library's bound, so that one input stays within the run's memory and time.
constexpr int kMaxSide = 1024;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace halvoran::fuzz;
  noEscape([&] {
    const auto result = halvoran::platform::decodeImage(std::span(data, size), kMaxSide);
    if (const auto* failure = std::get_if<halvoran::platform::DecodeFailure>(&result)) {
      require(!failure->reason.empty(), "a picture refused without a reason");
      return;
    }
    const auto& bitmap = std::get<halvoran::platform::Bitmap>(result);
    require(bitmap.isValid(), "a decoded picture whose pixels do not match its size");
    require(bitmap.width <= kMaxSide && bitmap.height <= kMaxSide,
            "a picture over the bound was decoded");
  });
  return 0;
}
