#pragma once

#include <memory>

#include "platform/ui/values/Image.h"

namespace halvoran::conversation {

class ImagePicker;

// Receives the picture the patient picked, on the main thread, already limited to 4096 points a
// side. The picker holds its delegate weakly.
class ImagePickerDelegate {
 public:
  virtual ~ImagePickerDelegate() = default;
  virtual void imagePickerDidSelect(const std::shared_ptr<ImagePicker>& picker,
                                    const ui::Image& image) = 0;
};

}  // namespace halvoran::conversation
