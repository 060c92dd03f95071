/*
 * Draws an attachment thumbnail: a bordered box styled from the style table, holding an image view
 * inset by the border width. The image comes either from a URL or from a local image. The
 * intrinsic size depends on the size class and is zero when neither is set.
 */
#include "conversation/views/AttachmentView.h"

#include <algorithm>

#include "platform/ui/app/Screen.h"
#include "uikit/theme/StyleTable.h"
#include "uikit/theme/Styles.h"

namespace halvoran::conversation {
namespace attachment_view_detail {
constexpr ui::CGFloat kDefaultBorderWidth = 2;
}  // namespace attachment_view_detail

AttachmentView::Style AttachmentView::defaultStyle() {
  return {ui::Color::white(), uikit::Styles::color(uikit::Styles::Color::border),
          attachment_view_detail::kDefaultBorderWidth, 0};
}

AttachmentView::Style AttachmentView::style() {
  // The style is looked up again on every layout pass, so a change in the style table shows at the
  // next layout.
  return uikit::styleOf<AttachmentView>();
}

void AttachmentView::layoutSubviews() {
  const Style look = style();
  setBackgroundColor(look.background);
  imageView_->setBackgroundColor(look.background);
  layer().borderWidth = look.borderWidth;
  layer().borderColor = look.borderColor.cgColor();
  layer().cornerRadius = look.cornerRadius;
  const ui::CGFloat inset = look.borderWidth;
  // The image is inset by the border width so the border stays visible. For example, with a border
  // of 2, the image is 4 points narrower and 4 points shorter than the view.
  imageView_->setFrame(bounds().inset({inset, inset, inset, inset}));
  ui::View::layoutSubviews();
}

ui::Size AttachmentView::intrinsicContentSize() const {
  // With neither a URL nor an image, the view asks for no space.
  if (!imageUrl_ && !image_) return {0, 0};
  const ui::CGFloat width = traitCollection().horizontalSizeClass == ui::SizeClass::compact
                                ? std::min(kCompactWidthShare * width_, kCompactMaxWidth)
                                : kRegularScreenShare * ui::Screen::main().bounds().width();
  // Always a 2:1 box: a width of 300 gives a height of 150.
  return {width, width / 2};
}

std::shared_ptr<AttachmentView> AttachmentView::make() {
  auto view = std::make_shared<AttachmentView>(Tag{});
  // setUp runs after construction and adds imageView_ as a subview before the view is returned.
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
  // A local image goes through the ImageView base setter, while a URL goes through the image
  // view's own setImage.
  imageView_->ui::ImageView::setImage(image_);
}

}  // namespace halvoran::conversation
