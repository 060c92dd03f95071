/*
 * Builds the home header's bell button. make() creates it and runs setupButton, which sets the
 * bell image to 26 points, sends touch-up-inside to buttonTapped, and adds the count pill through
 * setupBadge. updateBadge is the one place where the count changes: it stores the count, announces
 * a rise, refreshes the pill's text and visibility, and rewrites the spoken label. Taps reach the
 * delegate only while it still exists, because only a weak reference to it is kept.
 */
#include "shell/header/InAppNotificationBadgeButtonView.h"

#include <algorithm>
#include <string>

#include "platform/texts/ConversationTexts.h"
#include "platform/texts/SharedTexts.h"
#include "platform/texts/TextFormat.h"
#include "platform/ui/app/Accessibility.h"
#include "uikit/theme/Styles.h"

namespace halvoran::shell {

namespace badge_button_detail {
constexpr ui::CGFloat kFontFactor = 0.8;
constexpr ui::CGFloat kBadgeHorizontalInset = 5;
constexpr ui::CGFloat kBadgeLeft = 20;
constexpr ui::CGFloat kBadgeTop = 6;
constexpr const char* kIdentifier = "InAppNotificationBadgeButton";
constexpr const char* kBellSymbol = "bell.fill";
constexpr const char* kOverflowText = "99+";
}  // namespace badge_button_detail

InAppNotificationBadgeButtonView::InAppNotificationBadgeButtonView(Tag)
    : ui::Button(ui::ButtonType::custom) {}

std::shared_ptr<InAppNotificationBadgeButtonView> InAppNotificationBadgeButtonView::make() {
  auto button = std::make_shared<InAppNotificationBadgeButtonView>(Tag{});
  button->setupButton();
  return button;
}

ui::Font InAppNotificationBadgeButtonView::badgeFont() {
  // A 17-point body font gives (17 − 2) × 0.8 = 12 points. The 20-point cap applies only once the
  // body font passes 27 points, since (27 − 2) × 0.8 = 20.
  const ui::CGFloat body = ui::Font::preferredFont(ui::TextStyle::body).pointSize();
  return ui::Font::systemFont(
      std::min((body - 2) * badge_button_detail::kFontFactor, kMaximumBadgeFontSize),
      ui::FontWeight::regular);
}

void InAppNotificationBadgeButtonView::setupButton() {
  using namespace badge_button_detail;
  setAccessibilityTraits(ui::accessibilityTraitButton);
  updateAccessibilityLabel();
  setAccessibilityIdentifier(kIdentifier);
  setImage(uikit::Styles::symbolImage(kBellSymbol), ui::controlStateNormal);
  const auto bell = imageView();
  bell->setTranslatesAutoresizingMaskIntoConstraints(false);
  ui::LayoutConstraint::activate({
      bell->widthAnchor().constraintEqualToConstant(kImageSide),
      bell->heightAnchor().constraintEqualToConstant(kImageSide),
  });
  // sharedView() is cast back to this type so the target matches buttonTapped's class, and it is
  // held weakly so the button does not own itself.
  addTarget(std::weak_ptr(std::static_pointer_cast<InAppNotificationBadgeButtonView>(sharedView())),
            &InAppNotificationBadgeButtonView::buttonTapped, ui::touchUpInside);
  setTintColor(uikit::Styles::color(uikit::Styles::Color::text));
  setupBadge();
}

void InAppNotificationBadgeButtonView::setupBadge() {
  using namespace badge_button_detail;
  // The 15 × 15 starting frame is there only so the corner radius can be read from it. Height is
  // then fixed by a constraint, but width is not, so the text and the 5-point side insets set the
  // width.
  badgeLabel_ = std::make_shared<uikit::InsetLabel>(ui::Rect{{0, 0}, {badgeSize_, badgeSize_}});
  auto& badge = *badgeLabel_;
  badge.setInsets({0, kBadgeHorizontalInset, 0, kBadgeHorizontalInset});
  badge.setTranslatesAutoresizingMaskIntoConstraints(false);
  badge.setClipsToBounds(true);
  // Half of the 15-point height, 7.5 points, rounds both ends into a pill.
  badge.layer().cornerRadius = badge.frame().size.height / 2;
  badge.layer().cornerCurve = ui::CornerCurve::circular;
  badge.setTextAlignment(ui::TextAlignment::center);
  badge.setFont(badgeFont());
  badge.setBackgroundColor(uikit::Styles::color(uikit::Styles::Color::ruby_50));
  badge.setTextColor(ui::Color::white());
  // The pill starts with the text "0", and nothing here hides it; only updateBadge does that.
  badge.setText(std::to_string(badgeCount_));
  badge.setIsAccessibilityElement(false);
  addSubview(badgeLabel_);
  ui::LayoutConstraint::activate({
      badge.leftAnchor().constraintEqualTo(leftAnchor(), kBadgeLeft),
      badge.topAnchor().constraintEqualTo(topAnchor(), kBadgeTop),
      badge.heightAnchor().constraintEqualToConstant(badgeSize_),
  });
}

void InAppNotificationBadgeButtonView::updateBadge(std::int64_t count) {
  const auto previous = badgeCount_;
  badgeCount_ = count;
  // Only a rise is announced: 3 to 5 speaks, while 5 to 3, 5 to 5 or 5 to 0 stays silent.
  if (previous < count) {
    ui::Accessibility::post(
        ui::AccessibilityNotification::announcement,
        texts::localized(texts::SharedStrings::newNotificationMsg, "New in-app notification"));
  }
  // The count is stored and announced even when setupBadge has not yet made the label.
  if (!badgeLabel_) return;
  if (count != 0) {
    badgeLabel_->setAlpha(1);
    // A count of 99 shows "99" and a count of 100 or more shows "99+". A negative count shows its
    // digits, such as "-1". The spoken label still gets the exact number.
    badgeLabel_->setText(count > kLargestShownCount ? badge_button_detail::kOverflowText
                                                    : std::to_string(count));
  } else {
    // At 0 the pill becomes fully transparent instead of showing "0".
    badgeLabel_->setAlpha(0);
    badgeLabel_->setText(std::to_string(0));
  }
  updateAccessibilityLabel();
}

void InAppNotificationBadgeButtonView::updateAccessibilityLabel() {
  setAccessibilityLabel(texts::localizedFormat(
      texts::InAppNotificationStrings::badgeButtonAccessibilityLabel,
      "In app notification center: %d pending notifications.", {badgeCount_}));
}

void InAppNotificationBadgeButtonView::buttonTapped() {
  // Nothing happens when no delegate was set or when the delegate no longer exists.
  if (const auto listener = delegate_.lock()) listener->inAppNotificationBadgeButtonTapped();
}

void InAppNotificationBadgeButtonView::traitCollectionDidChange(
    const std::optional<ui::TraitCollection>& previous) {
  Button::traitCollectionDidChange(previous);
  // The font is recomputed so the pill follows a changed text size, but its height stays at 15
  // points.
  if (badgeLabel_) badgeLabel_->setFont(badgeFont());
}

}  // namespace halvoran::shell
