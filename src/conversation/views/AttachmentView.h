#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/values/Image.h"
#include "platform/ui/view/View.h"
#include "uikit/images/RemoteImageView.h"

namespace halvoran::conversation {

// The picture a message carries: a remote one by its address, or a local one just sent. The
// message cell offers its width.
class AttachmentView : public ui::View {
  struct Tag {};

 public:
  explicit AttachmentView(Tag) {}
  static std::shared_ptr<AttachmentView> make();

  const std::shared_ptr<uikit::RemoteImageView>& imageView() const { return imageView_; }

  ui::CGFloat width() const { return width_; }
  void setWidth(ui::CGFloat width) { width_ = width; }
  const std::optional<std::string>& imageUrl() const { return imageUrl_; }
  // Hands the address to the image view, which loads it; none stops its load and empties it.
  void setImageUrl(std::optional<std::string> url);
  const std::optional<ui::Image>& image() const { return image_; }
  // Puts the picture into the image view; none empties it.
  void setImage(std::optional<ui::Image> image);

 private:
  void setUp();

  const std::shared_ptr<uikit::RemoteImageView> imageView_ =
      std::make_shared<uikit::RemoteImageView>();
  ui::CGFloat width_ = 0;
  std::optional<std::string> imageUrl_;
  std::optional<ui::Image> image_;
};

}  // namespace halvoran::conversation
