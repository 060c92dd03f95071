#pragma once

#include <map>
#include <optional>
#include <string>

#include "model/ProfileImage.h"
#include "net/ApiRequest.h"
#include "platform/graphics/Bitmap.h"

namespace halvoran::core {

// The edited fields of a profile: the plain values, and the pictures by field name. Only a picture
// under "profile_image" that holds an image is ever uploaded; every other one is left out.
struct ProfileAttributes {
  net::Parameters fields;
  std::map<std::string, model::ProfileImagePtr> images;

  // The image to upload, when there is one.
  const platform::Bitmap* upload() const;

  // The same values (no fields and empty fields alike) and the very same picture objects under
  // the same names: a new picture object is a change even at the same address.
  friend bool operator==(const ProfileAttributes& a, const ProfileAttributes& b);
};

}  // namespace halvoran::core
