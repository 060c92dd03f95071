#pragma once

#include <memory>

#include "platform/ui/view/ImageView.h"
#include "platform/ui/view/View.h"

namespace halvoran::conversation {

// The clear bar over a closed stream's panel, with a white chevron at its trailing edge that the
// panel turns to show whether it is open.
class StreamInfoTopBarView : public ui::View {
  struct Tag {};

 public:
  static constexpr ui::CGFloat kChevronSide = 40;
  static constexpr ui::CGFloat kTrailingInset = 14;
  static constexpr ui::CGFloat kVerticalInset = 5;

  explicit StreamInfoTopBarView(Tag) {}
  static std::shared_ptr<StreamInfoTopBarView> make();

  const std::shared_ptr<ui::ImageView>& chevronView() const { return chevronView_; }

 private:
  void setUp();

  const std::shared_ptr<ui::ImageView> chevronView_ = std::make_shared<ui::ImageView>();
};

}  // namespace halvoran::conversation
