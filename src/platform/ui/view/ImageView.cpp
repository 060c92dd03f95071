/*
 * An image view whose shown image switches to the highlighted one only while it is highlighted and
 * has one. That shown image also sets the intrinsic size.
 */
#include "platform/ui/view/ImageView.h"

namespace halvoran::ui {

ImageView::ImageView() {
  setUserInteractionEnabled(false);
}

ImageView::ImageView(std::optional<Image> image, std::optional<Image> highlightedImage)
    : View(Rect{{0, 0}, image ? image->size() : Size{}}),
      image_(std::move(image)),
      highlightedImage_(std::move(highlightedImage)) {
  setUserInteractionEnabled(false);
}

const std::optional<Image>& ImageView::displayedImage() const {
  return highlighted_ && highlightedImage_ ? highlightedImage_ : image_;
}

Size ImageView::intrinsicContentSize() const {
  const auto& shown = displayedImage();
  // With no image, neither axis has an intrinsic metric.
  return shown ? shown->size() : Size{noIntrinsicMetric, noIntrinsicMetric};
}

}  // namespace halvoran::ui
