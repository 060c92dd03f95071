// The picture decoder and the Exif orientation reader: the input is a downloaded or picked file,
// PNG, JPEG or anything else.
#include <cstddef>
#include <cstdint>
#include <span>
#include <variant>

#include "FuzzSupport.h"
#include "platform/graphics/ImageDecoding.h"
#include "platform/graphics/ImageOrientation.h"
#include "platform/ui/values/Image.h"

namespace {

// Smaller than the library's bound, so that one input stays within the run's memory and time.
constexpr int kMaxSide = 1024;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace halvoran::fuzz;
  noEscape([&] {
    const auto bytes = std::span(data, size);
    const auto orientation = static_cast<int>(halvoran::platform::exifOrientation(bytes));
    require(orientation >= 1 && orientation <= 8, "an orientation outside the eight");
    const auto result = halvoran::platform::decodeImage(bytes, kMaxSide);
    if (const auto* failure = std::get_if<halvoran::platform::DecodeFailure>(&result)) {
      require(!failure->reason.empty(), "a picture refused without a reason");
      return;
    }
    const auto& bitmap = std::get<halvoran::platform::Bitmap>(result);
    require(bitmap.isValid(), "a decoded picture whose pixels do not match its size");
    require(bitmap.width <= kMaxSide && bitmap.height <= kMaxSide,
            "a picture over the bound was decoded");
    // Only a picture within the run's bound is decoded again as an oriented image.
    const auto image = halvoran::ui::Image::fromEncoded(bytes);
    require(image && image->pixels() && *image->pixels() == bitmap,
            "an oriented picture whose pixels differ from the decoded ones");
    require(static_cast<int>(image->imageOrientation()) == orientation,
            "an oriented picture with another orientation");
  });
  return 0;
}
