/*
 * Works out in code the same box that HLVSignatureVC lays out with constraints.
 */
#include "forms/signature/SignatureCanvas.h"

#include <algorithm>

namespace halvoran::forms {

ui::Size signatureBoxSize(ui::Size safeArea) {
  constexpr ui::CGFloat kInset = 1;
  constexpr ui::CGFloat kAspect = signatureCanvasWidth / signatureCanvasHeight;
  // For 390×800: min(388/3, 798) = 129.3, below 600, so 388×129.3; negative room clamps to 0.
  const auto height =
      std::clamp(std::min((safeArea.width - 2 * kInset) / kAspect, safeArea.height - 2 * kInset),
                 ui::CGFloat{0}, signatureCanvasHeight);
  return {height * kAspect, height};
}

}  // namespace halvoran::forms
