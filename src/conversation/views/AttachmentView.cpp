#include "conversation/views/AttachmentView.h"

namespace halvoran::conversation {

std::shared_ptr<AttachmentView> AttachmentView::make() {
  auto view = std::make_shared<AttachmentView>(Tag{});
  view->setUp();
  return view;
}

void AttachmentView::setUp() {
  imageView_->setClipsToBounds(true);
  imageView_->setContentMode(ui::ContentMode::scaleAspectFill);
  addSubview(imageView_);
}

void AttachmentView::setImageUrl(std::optional<std::string> url) {
  imageUrl_ = std::move(url);
  imageView_->setImage(imageUrl_);
}

void AttachmentView::setImage(std::optional<ui::Image> image) {
  image_ = std::move(image);
  imageView_->ui::ImageView::setImage(image_);
}

}  // namespace halvoran::conversation
