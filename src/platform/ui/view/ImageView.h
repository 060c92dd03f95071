#pragma once

#include <optional>

#include "platform/ui/values/Image.h"
#include "platform/ui/view/View.h"

namespace halvoran::ui {

class ImageView : public View {
 public:
  ImageView();
  // Takes the image's size as its frame size.
  explicit ImageView(std::optional<Image> image,
                     std::optional<Image> highlightedImage = std::nullopt);

  const std::optional<Image>& image() const { return image_; }
  void setImage(std::optional<Image> image) { image_ = std::move(image); }
  const std::optional<Image>& highlightedImage() const { return highlightedImage_; }
  void setHighlightedImage(std::optional<Image> image) { highlightedImage_ = std::move(image); }
  bool isHighlighted() const { return highlighted_; }
  void setHighlighted(bool highlighted) { highlighted_ = highlighted; }
  // The image on show: the highlighted one while highlighted, when there is one.
  const std::optional<Image>& displayedImage() const;

  Size intrinsicContentSize() const override;

 private:
  std::optional<Image> image_;
  std::optional<Image> highlightedImage_;
  bool highlighted_ = false;
};

}  // namespace halvoran::ui
