/*
 * Builds the family picker's last row. make() creates the footer and then calls setupViews, which
 * puts one fixed-height row inside a vertical stack. It places the gear, the label, two separator
 * lines and a transparent button in that row, with the button pinned over the entire row. The
 * label's bold font comes from the body text size once, at creation, and traitCollectionDidChange
 * redraws only the gear, so the label keeps its first size. The button gets its spoken name here
 * but no action, so whoever owns the footer must attach one.
 */
#include "shell/header/FamilyPickerFooter.h"

#include <string>

#include "platform/texts/AccountTexts.h"
#include "platform/ui/values/Font.h"
#include "uikit/theme/HexColor.h"
#include "uikit/theme/Styles.h"

namespace halvoran::shell {

namespace family_footer_detail {
constexpr ui::CGFloat kLabelFontFactor = 1.2;
// This factor is passed to adjustedBrightness for the separator color, and what it does depends on
// that helper.
constexpr float kLineBrightness = 1.5F;
constexpr ui::CGFloat kGearSide = 44;
constexpr ui::CGFloat kGearLeft = 15;
constexpr ui::CGFloat kLabelGap = 10;

std::string familySettingsText() {
  return texts::localized(texts::FamilyStrings::familySettingsTitle, "Family Settings");
}

ui::Image gearImage() {
  using uikit::Styles;
  return Styles::iconImage(Styles::color(Styles::Color::text), Styles::Icon::settings,
                           {FamilyPickerFooter::kGearImageSide, FamilyPickerFooter::kGearImageSide},
                           FamilyPickerFooter::kGearFontSize);
}

// This is called once for each line, so the top and bottom lines are separate views that share the
// same color.
std::shared_ptr<ui::View> separatorLine() {
  auto line = std::make_shared<ui::View>();
  line->setBackgroundColor(uikit::adjustedBrightness(
      uikit::Styles::color(uikit::Styles::Color::coal_50), kLineBrightness));
  return line;
}

std::shared_ptr<ui::Label> footerLabel() {
  auto label = std::make_shared<ui::Label>();
  // Scaling down is switched off, so a long translation is not shrunk to fit the width.
  label->setAdjustsFontSizeToFitWidth(false);
  label->setTextColor(uikit::Styles::color(uikit::Styles::Color::text));
  const ui::CGFloat body = ui::Font::preferredFont(ui::TextStyle::body).pointSize();
  // The font is bold at (body − 2) × 1.2 points, so a 17-point body font gives (17 − 2) × 1.2 = 18
  // points.
  label->setFont(ui::Font::boldSystemFont((body - 2) * kLabelFontFactor));
  label->setText(familySettingsText());
  // The label is hidden from assistive technologies because the button over the row speaks the
  // same text.
  label->setIsAccessibilityElement(false);
  return label;
}
}  // namespace family_footer_detail

FamilyPickerFooter::FamilyPickerFooter(Tag, ui::Rect frame)
    : ui::View(frame),
      button_(ui::Button::make()),
      familySettingsContainer_(std::make_shared<ui::View>()),
      top_(family_footer_detail::separatorLine()),
      bottom_(family_footer_detail::separatorLine()),
      label_(family_footer_detail::footerLabel()),
      gear_(std::make_shared<ui::ImageView>(family_footer_detail::gearImage())) {
  button_->setAccessibilityLabel(family_footer_detail::familySettingsText());
  // Centering keeps the 30-point gear image at its own size inside the 44-point square instead of
  // scaling it.
  gear_->setContentMode(ui::ContentMode::center);
  setClipsToBounds(false);
  setUserInteractionEnabled(true);
}

std::shared_ptr<FamilyPickerFooter> FamilyPickerFooter::make(ui::Rect frame) {
  auto footer = std::make_shared<FamilyPickerFooter>(Tag{}, frame);
  footer->setupViews();
  return footer;
}

void FamilyPickerFooter::setupViews() {
  using namespace family_footer_detail;
  auto stack = std::make_shared<ui::StackView>();
  stack->setAxis(ui::LayoutAxis::vertical);
  stack->setAlignment(ui::StackAlignment::fill);
  stack->setDistribution(ui::StackDistribution::fill);
  // The row container has no background of its own, so this dark color shows through behind the
  // gear and label.
  stack->setBackgroundColor(uikit::Styles::color(uikit::Styles::Color::backgroundDark));
  addSubview(stack);
  stack->addArrangedSubview(familySettingsContainer_);
  const auto& row = familySettingsContainer_;
  // The button is added last, so it lies above the gear, the label and the lines, and it receives
  // the row's taps.
  for (const auto& part :
       {gear_->sharedView(), label_->sharedView(), top_, bottom_, button_->sharedView()}) {
    row->addSubview(part);
    part->setTranslatesAutoresizingMaskIntoConstraints(false);
  }
  stack->setTranslatesAutoresizingMaskIntoConstraints(false);
  row->setTranslatesAutoresizingMaskIntoConstraints(false);
  // The gear starts 15 points in and is 44 points wide, so the label starts at 15 + 44 + 10 = 69
  // points and runs to the row's right edge. The label is pinned to the row's top and bottom, so
  // it spans all 72 points and its text sits centered vertically. Each line is 1 point thick at
  // the row's top or bottom edge.
  ui::LayoutConstraint::activate({
      stack->leftAnchor().constraintEqualTo(leftAnchor()),
      stack->rightAnchor().constraintEqualTo(rightAnchor()),
      stack->topAnchor().constraintEqualTo(topAnchor()),
      stack->bottomAnchor().constraintEqualTo(bottomAnchor()),
      row->heightAnchor().constraintEqualToConstant(kRowHeight),
      gear_->widthAnchor().constraintEqualToConstant(kGearSide),
      gear_->heightAnchor().constraintEqualToConstant(kGearSide),
      gear_->leftAnchor().constraintEqualTo(row->leftAnchor(), kGearLeft),
      gear_->centerYAnchor().constraintEqualTo(row->centerYAnchor()),
      label_->leftAnchor().constraintEqualTo(gear_->rightAnchor(), kLabelGap),
      label_->rightAnchor().constraintEqualTo(row->rightAnchor()),
      label_->topAnchor().constraintEqualTo(row->topAnchor()),
      label_->bottomAnchor().constraintEqualTo(row->bottomAnchor()),
      label_->centerYAnchor().constraintEqualTo(row->centerYAnchor()),
      top_->leftAnchor().constraintEqualTo(row->leftAnchor()),
      top_->topAnchor().constraintEqualTo(row->topAnchor()),
      top_->rightAnchor().constraintEqualTo(row->rightAnchor()),
      top_->heightAnchor().constraintEqualToConstant(kLineHeight),
      bottom_->leftAnchor().constraintEqualTo(row->leftAnchor()),
      bottom_->rightAnchor().constraintEqualTo(row->rightAnchor()),
      bottom_->bottomAnchor().constraintEqualTo(row->bottomAnchor()),
      bottom_->heightAnchor().constraintEqualToConstant(kLineHeight),
      button_->leftAnchor().constraintEqualTo(row->leftAnchor()),
      button_->rightAnchor().constraintEqualTo(row->rightAnchor()),
      button_->topAnchor().constraintEqualTo(row->topAnchor()),
      button_->bottomAnchor().constraintEqualTo(row->bottomAnchor()),
  });
}

void FamilyPickerFooter::traitCollectionDidChange(
    const std::optional<ui::TraitCollection>& previous) {
  View::traitCollectionDidChange(previous);
  // gearImage reads the text color again, so the rebuilt image takes the color of the new
  // appearance.
  gear_->setImage(family_footer_detail::gearImage());
}

}  // namespace halvoran::shell
