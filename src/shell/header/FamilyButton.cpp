/*
 * Builds the home header's family arrow: an icon tinted with the text color, a small round dot
 * hidden until setShowRedDot(true), and a transparent button stretched over the whole view that
 * carries the spoken name. setUp runs only through make(), so a view made with the constructor
 * alone has no attached subviews or constraints. showRedDot_ holds the dot's state, and
 * updateRedDot keeps the dot's visibility and the button's accessibility label in step with it.
 */
#include "shell/header/FamilyButton.h"

#include <string>

#include "platform/texts/AccountTexts.h"
#include "uikit/theme/Styles.h"

namespace halvoran::shell {

namespace family_button_detail {
constexpr const char* kIconName = "familyArrowIcon";

std::string myFamilyText() {
  return texts::localized(texts::FamilyStrings::myFamilyTitle, "My Family");
}

// When the bundle has no such icon this returns no image, so the image view starts empty;
// otherwise the icon is recolored with the text color.
std::optional<ui::Image> familyIcon() {
  const auto icon = uikit::Styles::bundleImage(kIconName);
  if (!icon) return std::nullopt;
  return icon->withTintColor(uikit::Styles::color(uikit::Styles::Color::text));
}
}  // namespace family_button_detail

FamilyButton::FamilyButton(Tag, ui::Rect frame)
    : ui::View(frame),
      button_(ui::Button::make()),
      family_(std::make_shared<ui::ImageView>(family_button_detail::familyIcon())),
      redDot_(std::make_shared<ui::View>()) {
  button_->setAccessibilityLabel(family_button_detail::myFamilyText());
  family_->setTintColor(uikit::Styles::color(uikit::Styles::Color::text));
  redDot_->setBackgroundColor(uikit::Styles::color(uikit::Styles::Color::error));
  redDot_->setClipsToBounds(true);
  // Starts hidden, which matches the plain label set just above.
  redDot_->setHidden(true);
  setClipsToBounds(false);
  setUserInteractionEnabled(true);
}

std::shared_ptr<FamilyButton> FamilyButton::make(ui::Rect frame) {
  auto view = std::make_shared<FamilyButton>(Tag{}, frame);
  view->setUp();
  return view;
}

void FamilyButton::setUp() {
  addSubview(family_);
  addSubview(redDot_);
  addSubview(button_);
  // All three are placed by the constraints below, so autoresizing masks must not add constraints
  // of their own.
  for (const auto& part : {family_->sharedView(), redDot_, button_->sharedView()}) {
    part->setTranslatesAutoresizingMaskIntoConstraints(false);
  }
  // Half of the 12-point side, 6 points, turns the square dot into a circle.
  redDot_->layer().cornerRadius = kDotSide / 2;
  redDot_->layer().cornerCurve = ui::CornerCurve::circular;
  // The dot sits in the top-left corner and the icon starts 5 points to its right, so the icon's
  // left edge is 12 + 5 = 17 points in from the view's left. The button covers the whole view.
  ui::LayoutConstraint::activate({
      redDot_->widthAnchor().constraintEqualToConstant(kDotSide),
      redDot_->heightAnchor().constraintEqualToConstant(kDotSide),
      redDot_->leftAnchor().constraintEqualTo(leftAnchor()),
      redDot_->topAnchor().constraintEqualTo(topAnchor()),
      family_->leftAnchor().constraintEqualTo(redDot_->rightAnchor(), kIconGap),
      family_->centerYAnchor().constraintEqualTo(centerYAnchor()),
      button_->leftAnchor().constraintEqualTo(leftAnchor()),
      button_->rightAnchor().constraintEqualTo(rightAnchor()),
      button_->topAnchor().constraintEqualTo(topAnchor()),
      button_->bottomAnchor().constraintEqualTo(bottomAnchor()),
  });
}

void FamilyButton::setShowRedDot(bool show) {
  showRedDot_ = show;
  updateRedDot();
}

void FamilyButton::updateRedDot() {
  // The spoken label says whether the dot is showing, because the dot itself is only visual.
  button_->setAccessibilityLabel(
      showRedDot_ ? texts::localized(texts::FamilyStrings::familyButtonRedDotTitle,
                                     "My Family, red dot shown")
                  : family_button_detail::myFamilyText());
  redDot_->setHidden(!showRedDot_);
}

}  // namespace halvoran::shell
