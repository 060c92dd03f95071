#pragma once

#include <map>
#include <optional>
#include <string>

#include "net/ApiRequest.h"
#include "platform/graphics/Bitmap.h"

namespace halvoran::core {

// A picture chosen in a profile editor, waiting to be uploaded (`image`), or the one already shown
// (`url`).
struct ProfileImage {
  std::optional<platform::Bitmap> image;
  std::string url;
};

// The edited fields of a profile: the plain values, and the pictures by field name. Only a picture
// under "profile_image" that holds an image is ever uploaded; every other one is left out.
struct ProfileAttributes {
  net::Parameters fields;
  std::map<std::string, ProfileImage> images;

  // The image to upload, when there is one.
  const platform::Bitmap* upload() const;
};

}  // namespace halvoran::core
