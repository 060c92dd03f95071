#pragma once

#include <memory>

#include "platform/ui/view/ImageView.h"
#include "platform/ui/view/View.h"

namespace halvoran::uikit {

// The footer under a list: the faded logo on the dark background, always 155 points high, as wide
// as the view it sits in. The extended view carries the background on below the footer, past its
// bounds, so that over-scrolling never shows another colour.
class BrandedFooterView : public ui::View {
 protected:
  struct Tag {};

 public:
  static constexpr ui::CGFloat kHeight = 155;

  BrandedFooterView(Tag, ui::Rect frame);
  // Keeps the frame's origin and width; the height is always kHeight.
  static std::shared_ptr<BrandedFooterView> make(ui::Rect frame = {});

  const std::shared_ptr<ui::View>& extendedView() const { return extendedView_; }
  const std::shared_ptr<ui::ImageView>& logo() const { return logo_; }

  void layoutSubviews() override;

 protected:
  // Builds the footer; runs once, when it is made.
  virtual void setupViews();

 private:
  const std::shared_ptr<ui::View> extendedView_ = std::make_shared<ui::View>();
  const std::shared_ptr<ui::ImageView> logo_ = std::make_shared<ui::ImageView>();
};

}  // namespace halvoran::uikit
