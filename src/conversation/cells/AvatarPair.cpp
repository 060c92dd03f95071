/*
 * Static helpers that give two avatar views a common ring, place the small one over the big one
 * inside a plain container, and reset an avatar for reuse.
 */
#include "conversation/cells/AvatarPair.h"

#include "uikit/theme/Styles.h"

namespace halvoran::conversation {

void AvatarPair::style(uikit::AvatarView& avatar, uikit::AvatarView& lilAvatar) {
  const auto ring = uikit::Styles::color(uikit::Styles::Color::primary);
  avatar.setBorder(ring, kBorderWidth);
  lilAvatar.setBorder(ring, kBorderWidth);
  lilAvatar.setFontSize(kLilInitialsSize);
}

std::shared_ptr<ui::View> AvatarPair::container(
    const std::shared_ptr<uikit::AvatarView>& avatar,
    const std::shared_ptr<uikit::AvatarView>& lilAvatar) {
  auto container = std::make_shared<ui::View>();
  for (const auto& view : {avatar, lilAvatar}) {
    view->setTranslatesAutoresizingMaskIntoConstraints(false);
    container->addSubview(view);
  }
  // The container takes the big avatar's width and top. The small one starts at the big one's
  // centre, 24.5 points in, so at 28 points wide it reaches 52.5 and overhangs the container's
  // right edge by 3.5.
  ui::LayoutConstraint::activate({
      avatar->widthAnchor().constraintEqualToConstant(kAvatarSide),
      avatar->heightAnchor().constraintEqualToConstant(kAvatarSide),
      avatar->leadingAnchor().constraintEqualTo(container->leadingAnchor()),
      avatar->topAnchor().constraintEqualTo(container->topAnchor()),
      avatar->trailingAnchor().constraintEqualTo(container->trailingAnchor()),
      lilAvatar->widthAnchor().constraintEqualToConstant(kLilAvatarSide),
      lilAvatar->heightAnchor().constraintEqualToConstant(kLilAvatarSide),
      lilAvatar->topAnchor().constraintEqualTo(avatar->centerYAnchor()),
      lilAvatar->leftAnchor().constraintEqualTo(avatar->centerXAnchor()),
  });
  return container;
}

void AvatarPair::clear(uikit::AvatarView& avatar) {
  avatar.clearForReuse();
}

}  // namespace halvoran::conversation
