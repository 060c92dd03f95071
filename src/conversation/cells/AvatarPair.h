#pragma once

#include <memory>

#include "platform/ui/view/View.h"
#include "uikit/images/AvatarView.h"

namespace halvoran::conversation {

// The round avatar of a row's speaker or author with a small second one whose top left corner
// sits on the big one's centre, as the message and caption rows show them.
struct AvatarPair {
  static constexpr ui::CGFloat kAvatarSide = 49;
  static constexpr ui::CGFloat kLilAvatarSide = 28;
  static constexpr ui::CGFloat kLilInitialsSize = 14;
  static constexpr ui::CGFloat kBorderWidth = 2;

  // Both ringed in the theme's primary colour; the small one's initials smaller.
  static void style(uikit::AvatarView& avatar, uikit::AvatarView& lilAvatar);
  // A plain view holding both, as wide as the big avatar and pinned to its top.
  static std::shared_ptr<ui::View> container(const std::shared_ptr<uikit::AvatarView>& avatar,
                                             const std::shared_ptr<uikit::AvatarView>& lilAvatar);
  // Drops the avatar's picture request and shows its picture view in place of the initials.
  static void clear(uikit::AvatarView& avatar);
};

}  // namespace halvoran::conversation
