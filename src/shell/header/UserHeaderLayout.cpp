// How the home header lays itself out and follows the text size and appearance.
#include "platform/texts/AccountTexts.h"
#include "platform/ui/gesture/GestureRecognizer.h"
#include "platform/ui/values/Font.h"
#include "shell/header/UserHeaderViewController.h"
#include "uikit/theme/Styles.h"
#include "uikit/theme/ThemeConfiguration.h"

namespace halvoran::shell {

namespace user_header_layout_detail {
constexpr ui::CGFloat kBorderWidth = 2.0;
constexpr ui::CGFloat kAvatarInitialsSize = 25;
constexpr ui::CGFloat kLilAvatarInitialsSize = 14;
constexpr ui::CGFloat kNameFontFactor = 1.57;
constexpr ui::CGFloat kNameMinimumScale = 0.7;
constexpr ui::CGFloat kStackTop = 8;
constexpr ui::CGFloat kStackBottom = 15;
constexpr ui::CGFloat kAvatarLeft = 15;
constexpr ui::CGFloat kSpacingAfterAvatars = 8;
constexpr ui::CGFloat kSettingsTrailing = 10;
constexpr ui::CGFloat kGearImageSide = 26;
constexpr ui::CGFloat kGearFontSize = 25;

// A 17-point body font gives a semibold name of (17 − 2) × 1.57 = 23.55 points.
ui::Font nameFont() {
  const ui::CGFloat body = ui::Font::preferredFont(ui::TextStyle::body).pointSize();
  return ui::Font::systemFont((body - 2) * kNameFontFactor, ui::FontWeight::semibold);
}

ui::Image gearImage() {
  using uikit::Styles;
  return Styles::iconImage(Styles::color(Styles::Color::text), Styles::Icon::settings,
                           {kGearImageSide, kGearImageSide}, kGearFontSize);
}

// Both avatars get the same 2-point primary-color border. This runs again on appearance changes so
// the color is read again.
void setBorders(uikit::AvatarView& avatar, uikit::AvatarView& lilAvatar) {
  const auto primary = uikit::Styles::color(uikit::Styles::Color::primary);
  avatar.setBorder(primary, kBorderWidth);
  lilAvatar.setBorder(primary, kBorderWidth);
}
}  // namespace user_header_layout_detail

// The order matters. The avatars and the name label are configured before setupStack adds them as
// arranged views. setupSettingsButton fills settingsView_ after it is in the stack. setupTapArea
// comes last because its constraints refer to the stack, the avatar holder and family_, which must
// already be in the view tree.
void UserHeaderViewController::setupViews() {
  setupAvatars();
  setupNameLabel();
  const auto& root = view();
  root->setBackgroundColor(uikit::Styles::color(uikit::Styles::Color::background));
  root->setClipsToBounds(false);
  setupStack();
  setupSettingsButton();
  const auto config = uikit::ThemeConfiguration::current();
  // The gear stays hidden unless a current theme configuration exists and enables settings, so
  // with no configuration it is hidden.
  settingsView_->setHidden(!(config && config->enableSettings()));
  setupTapArea();
  // This draws the bell above the other arranged views wherever they overlap it.
  containerStackView_->bringSubviewToFront(notificationBadgeButton_);
}

void UserHeaderViewController::setupAvatars() {
  using namespace user_header_layout_detail;
  setBorders(*avatar_, *lilAvatar_);
  avatar_->setFontSize(kAvatarInitialsSize);
  lilAvatar_->setFontSize(kLilAvatarInitialsSize);
  avatar_->setIsAccessibilityElement(false);
  lilAvatar_->setIsAccessibilityElement(false);
  const auto& holder = avatarContainerView_;
  holder->addSubview(avatar_);
  holder->addSubview(lilAvatar_);
  avatar_->setTranslatesAutoresizingMaskIntoConstraints(false);
  lilAvatar_->setTranslatesAutoresizingMaskIntoConstraints(false);
  // The large avatar fills the holder except for a 15-point left margin, so the holder's size
  // follows kAvatarSide. The small avatar's top-left corner sits at the large avatar's center, so
  // it covers that avatar's lower-right quarter.
  ui::LayoutConstraint::activate({
      avatar_->topAnchor().constraintEqualTo(holder->topAnchor()),
      avatar_->rightAnchor().constraintEqualTo(holder->rightAnchor()),
      avatar_->bottomAnchor().constraintEqualTo(holder->bottomAnchor()),
      avatar_->leftAnchor().constraintEqualTo(holder->leftAnchor(), kAvatarLeft),
      avatar_->widthAnchor().constraintEqualToConstant(kAvatarSide),
      avatar_->heightAnchor().constraintEqualToConstant(kAvatarSide),
      lilAvatar_->topAnchor().constraintEqualTo(avatar_->centerYAnchor()),
      lilAvatar_->leftAnchor().constraintEqualTo(avatar_->centerXAnchor()),
      lilAvatar_->widthAnchor().constraintEqualToConstant(kLilAvatarSide),
      lilAvatar_->heightAnchor().constraintEqualToConstant(kLilAvatarSide),
  });
}

void UserHeaderViewController::setupNameLabel() {
  using namespace user_header_layout_detail;
  auto& name = *nameLabel_;
  name.setTextColor(uikit::Styles::color(uikit::Styles::Color::text));
  name.setFont(nameFont());
  name.setTextAlignment(ui::TextAlignment::left);
  // With zero lines and word wrapping, a long name wraps. Required vertical compression resistance
  // keeps the label from being squeezed below its text height, and scaling to fit the width may
  // shrink the font to 0.7 of its size.
  name.setNumberOfLines(0);
  name.setLineBreakMode(ui::LineBreakMode::byWordWrapping);
  name.setContentCompressionResistancePriority(ui::LayoutPriority::required(),
                                               ui::LayoutAxis::vertical);
  name.setAdjustsFontSizeToFitWidth(true);
  name.setMinimumScaleFactor(kNameMinimumScale);
}

void UserHeaderViewController::setupStack() {
  using namespace user_header_layout_detail;
  const auto& root = view();
  auto& stack = *containerStackView_;
  stack.setAxis(ui::LayoutAxis::horizontal);
  stack.setDistribution(ui::StackDistribution::fill);
  stack.setAlignment(ui::StackAlignment::center);
  root->addSubview(containerStackView_);
  // This drops every constraint installed on the stack view itself before it is pinned below.
  stack.removeConstraints(stack.constraints());
  stack.setTranslatesAutoresizingMaskIntoConstraints(false);
  const auto guide = root->safeAreaLayoutGuide();
  // The stack's sides follow the safe area, but its top and bottom follow the root view: 8 points
  // below the top and 15 points above the bottom.
  ui::LayoutConstraint::activate({
      stack.leadingAnchor().constraintEqualTo(guide->leadingAnchor()),
      stack.trailingAnchor().constraintEqualTo(guide->trailingAnchor()),
      stack.topAnchor().constraintEqualTo(root->topAnchor(), kStackTop),
      stack.bottomAnchor().constraintEqualTo(root->bottomAnchor(), -kStackBottom),
  });
  stack.addArrangedSubview(avatarContainerView_);
  stack.setCustomSpacing(kSpacingAfterAvatars, *avatarContainerView_);
  stack.addArrangedSubview(nameLabel_);
  // Required hugging keeps the name no wider than its text. The low-hugging spacer then takes the
  // spare width and pushes the bell and the gear to the trailing edge.
  nameLabel_->setContentHuggingPriority(ui::LayoutPriority::required(), ui::LayoutAxis::horizontal);
  stack.addArrangedSubview(family_);
  stack.addArrangedSubview(spacerView_);
  spacerView_->setContentHuggingPriority(ui::LayoutPriority::defaultLow(),
                                         ui::LayoutAxis::horizontal);
  // The header becomes the bell's delegate so that it receives the taps. The bell starts hidden,
  // and nothing in this setup shows it.
  notificationBadgeButton_->setDelegate(self());
  notificationBadgeButton_->setHidden(true);
  stack.addArrangedSubview(notificationBadgeButton_);
  stack.addArrangedSubview(settingsView_);
  settingsView_->setContentHuggingPriority(ui::LayoutPriority::required(),
                                           ui::LayoutAxis::horizontal);
  ui::LayoutConstraint::activate({
      family_->widthAnchor().constraintEqualToConstant(kFamilyWidth),
      notificationBadgeButton_->widthAnchor().constraintEqualToConstant(kBellSide),
      notificationBadgeButton_->heightAnchor().constraintEqualToConstant(kBellSide),
  });
}

void UserHeaderViewController::setupSettingsButton() {
  using namespace user_header_layout_detail;
  auto& gear = *settingsButton_;
  gear.setAccessibilityLabel(texts::localized(texts::SettingsStrings::settingsTitle, "Settings"));
  gear.setImage(gearImage(), ui::controlStateNormal);
  gear.imageView()->setContentMode(ui::ContentMode::center);
  gear.addTarget(std::weak_ptr(self()), &UserHeaderViewController::presentSettings,
                 ui::touchUpInside);
  settingsView_->addSubview(settingsButton_);
  gear.setTranslatesAutoresizingMaskIntoConstraints(false);
  ui::LayoutConstraint::activate({
      gear.leadingAnchor().constraintEqualTo(settingsView_->leadingAnchor()),
      gear.topAnchor().constraintEqualTo(settingsView_->topAnchor()),
      gear.bottomAnchor().constraintEqualTo(settingsView_->bottomAnchor()),
      gear.trailingAnchor().constraintEqualTo(settingsView_->trailingAnchor(), -kSettingsTrailing),
      gear.widthAnchor().constraintEqualToConstant(kSettingsWidth),
  });
}

// The area lies over the avatars, the name and the family button, so a tap on any of them opens
// the family picker.
void UserHeaderViewController::setupTapArea() {
  tapArea_ = std::make_shared<ui::View>();
  tapArea_->setUserInteractionEnabled(true);
  auto tap = std::make_shared<ui::TapGestureRecognizer>();
  tap->addTarget(std::weak_ptr(self()), &UserHeaderViewController::showFamilyPicker);
  tapArea_->addGestureRecognizer(tap);
  // The tap area is added to the root after the stack, so it lies above the stack's views and
  // takes their taps. Its trailing edge stops at family_, which leaves the spacer, the bell and
  // the gear outside it.
  view()->addSubview(tapArea_);
  tapArea_->setTranslatesAutoresizingMaskIntoConstraints(false);
  ui::LayoutConstraint::activate({
      tapArea_->topAnchor().constraintEqualTo(containerStackView_->topAnchor()),
      tapArea_->bottomAnchor().constraintEqualTo(containerStackView_->bottomAnchor()),
      tapArea_->leadingAnchor().constraintEqualTo(avatarContainerView_->leadingAnchor()),
      tapArea_->trailingAnchor().constraintEqualTo(family_->trailingAnchor()),
  });
}

void UserHeaderViewController::traitCollectionDidChange(
    const std::optional<ui::TraitCollection>& previous) {
  ViewController::traitCollectionDidChange(previous);
  using namespace user_header_layout_detail;
  // All three depend on the trait collection: the border color and the gear image are rebuilt from
  // freshly read colors, and the name font is recomputed from the current body size.
  setBorders(*avatar_, *lilAvatar_);
  nameLabel_->setFont(nameFont());
  settingsButton_->setImage(gearImage(), ui::controlStateNormal);
}

}  // namespace halvoran::shell
