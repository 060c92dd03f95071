#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/graphics/Bitmap.h"

namespace halvoran::model {

// A profile picture in a profile editor: one just picked on the device and not yet uploaded
// (`image`), and the address of the stored one (`url`). Shared by whoever holds it and changed in
// place, so two holders are the same picture only when they hold the same object. Never decoded.
class ProfileImage {
 public:
  ProfileImage() = default;
  ProfileImage(std::optional<platform::Bitmap> image, std::optional<std::string> url)
      : image(std::move(image)), url(std::move(url)) {}

  std::optional<platform::Bitmap> image;
  std::optional<std::string> url;
};

using ProfileImagePtr = std::shared_ptr<ProfileImage>;

}  // namespace halvoran::model
