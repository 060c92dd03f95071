#include "platform/ui/values/ImageUpload.h"

#include <memory>

#include "platform/graphics/ImageOrientation.h"

namespace halvoran::ui {

std::optional<Image> normalizedForUpload(const Image& image, CGFloat maxWidth, CGFloat maxHeight) {
  // At one pixel a point the resize's own drawing stands the picture upright.
  if (image.scale() == 1) return image.resized(maxWidth, maxHeight, 0);
  const auto& pixels = image.pixels();
  if (!pixels || !pixels->isValid()) return std::nullopt;
  // Its pixels stood upright at scale 1 are the picture redrawn at its pixel size.
  platform::Bitmap upright = platform::uprightBitmap(*pixels, image.imageOrientation());
  upright.scale = 1;
  return Image::bitmap(std::make_shared<const platform::Bitmap>(std::move(upright)))
      .resized(maxWidth, maxHeight, 0);
}

}  // namespace halvoran::ui
