#pragma once

#include <memory>

#include "platform/ui/view/Label.h"
#include "platform/ui/view/View.h"
#include "uikit/images/AvatarView.h"

namespace halvoran::records {

// The author of a progress note under the note: the avatar in a ring, the name and the plan, above
// a thin line. Only the name is read out.
class AttendingProviderView : public ui::View {
  struct Tag {};

 public:
  static constexpr ui::CGFloat kAvatarSide = 47;
  static constexpr ui::CGFloat kInset = 16;
  static constexpr ui::CGFloat kNameGap = 3;
  static constexpr ui::CGFloat kNameTop = 4;
  static constexpr ui::CGFloat kRingWidth = 2;
  static constexpr ui::CGFloat kNameFactor = 1.133;
  static constexpr ui::CGFloat kSeparatorHeight = 0.5;
  static constexpr ui::CGFloat kSeparatorOverhang = 10;

  explicit AttendingProviderView(Tag);
  static std::shared_ptr<AttendingProviderView> make();

  const std::shared_ptr<uikit::AvatarView>& avatar() const { return avatar_; }
  const std::shared_ptr<ui::Label>& name() const { return name_; }
  const std::shared_ptr<ui::Label>& planName() const { return planName_; }
  const std::shared_ptr<ui::View>& separator() const { return separator_; }

 private:
  void setUp();
  void layOut();

  const std::shared_ptr<uikit::AvatarView> avatar_ = uikit::AvatarView::make();
  const std::shared_ptr<ui::Label> name_ = std::make_shared<ui::Label>();
  const std::shared_ptr<ui::Label> planName_ = std::make_shared<ui::Label>();
  const std::shared_ptr<ui::View> separator_ = std::make_shared<ui::View>();
};

}  // namespace halvoran::records
