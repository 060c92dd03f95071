#pragma once

#include <optional>

#include "platform/ui/values/Image.h"

namespace halvoran::ui {

// The picture as it is uploaded: upright, at scale 1 (one pixel a point), within `maxWidth` x
// `maxHeight` pixels. A picture that is not upright or not at scale 1 is first redrawn whole at its
// pixel size. Nothing when a redraw fails, or for such a picture without pixels.
std::optional<Image> normalizedForUpload(const Image& image, CGFloat maxWidth, CGFloat maxHeight);

}  // namespace halvoran::ui
