#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/values/Color.h"
#include "platform/ui/values/Image.h"
#include "platform/ui/view/View.h"
#include "uikit/images/RemoteImageView.h"

namespace halvoran::conversation {

// The picture a message carries: a remote one by its address, or a local one just sent, in a
// 2 : 1 frame that it fills and clips, inside a border. The message cell offers its width. It
// takes no touches of its own.
class AttachmentView : public ui::View {
  struct Tag {};

 public:
  struct Style {
    ui::Color background;
    ui::Color borderColor;
    ui::CGFloat borderWidth = 0;
    ui::CGFloat cornerRadius = 0;
  };
  // White, the theme's border colour, 2 points wide, square corners.
  static Style defaultStyle();
  // The style table's entry for this view, else the default; read afresh at every layout pass.
  static Style style();

  // The share of the offered width in a compact width class, and its cap in points.
  static constexpr ui::CGFloat kCompactWidthShare = 0.75;
  static constexpr ui::CGFloat kCompactMaxWidth = 375;
  // The share of the screen's width in any other class.
  static constexpr ui::CGFloat kRegularScreenShare = 0.4;

  explicit AttachmentView(Tag) {}
  static std::shared_ptr<AttachmentView> make();

  // Restyles the view and insets the image view by the border width.
  void layoutSubviews() override;
  // (0, 0) without a picture; otherwise twice as wide as high, as wide as the width class allows.
  ui::Size intrinsicContentSize() const override;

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
