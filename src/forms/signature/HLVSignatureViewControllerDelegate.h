#pragma once

#include "platform/ui/values/Image.h"

namespace halvoran::forms {

// Hears the signature the patient accepted on the capture screen. Held weakly.
class HLVSignatureViewControllerDelegate {
 public:
  virtual ~HLVSignatureViewControllerDelegate() = default;
  virtual void signatureCaptured(const ui::Image& image) = 0;
};

}  // namespace halvoran::forms
