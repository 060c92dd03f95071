/*
 * Lays out one family-picker row: the avatar at the leading edge, the name next to it and a red
 * dot at the trailing edge, all centred vertically. make builds the cell and then runs setupViews;
 * the private Tag keeps other code from building a cell that skips that step. The dot's size lives
 * in a pair of constraints that constrainDot replaces whenever setRedDotSide is called.
 */
#include "shell/family/FamilyPickerCell.h"

#include <optional>

#include "platform/ui/values/Font.h"
#include "uikit/theme/Styles.h"

namespace halvoran::shell {

namespace family_picker_cell_detail {
constexpr ui::CGFloat kNameFontFactor = 1.2;
constexpr ui::CGFloat kNameMinimumScale = 0.8;
constexpr ui::CGFloat kBorderWidth = 2;
constexpr ui::CGFloat kNameGap = 10;
}  // namespace family_picker_cell_detail

FamilyPickerCell::FamilyPickerCell(Tag, const std::string& reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::defaultStyle, reuseIdentifier) {}

std::shared_ptr<FamilyPickerCell> FamilyPickerCell::make(const std::string& reuseIdentifier) {
  auto cell = std::make_shared<FamilyPickerCell>(Tag{}, reuseIdentifier);
  cell->setupViews();
  return cell;
}

std::shared_ptr<ui::Label> FamilyPickerCell::makeNameLabel() {
  using namespace family_picker_cell_detail;
  auto label = std::make_shared<ui::Label>();
  label->setAdjustsFontSizeToFitWidth(false);
  label->setMinimumScaleFactor(kNameMinimumScale);
  label->setTextColor(uikit::Styles::color(uikit::Styles::Color::text));
  const ui::CGFloat body = ui::Font::preferredFont(ui::TextStyle::body).pointSize();
  // For a body size of 17 points this gives (17 − 2) × 1.2 = 18 points.
  label->setFont(ui::Font::boldSystemFont((body - 2) * kNameFontFactor));
  return label;
}

void FamilyPickerCell::setupViews() {
  using namespace family_picker_cell_detail;
  setBackgroundColor(uikit::Styles::color(uikit::Styles::Color::background));
  avatar_->setBorder(uikit::Styles::color(uikit::Styles::Color::primary), kBorderWidth);
  redDot_->setBackgroundColor(uikit::Styles::color(uikit::Styles::Color::error));
  redDot_->setClipsToBounds(true);
  // Half of the 10-point side, so a full-size dot is round.
  redDot_->layer().cornerRadius = kDotSide / 2;
  redDot_->layer().cornerCurve = ui::CornerCurve::circular;
  nameLabel_->setContentHuggingPriority(ui::LayoutPriority::required(), ui::LayoutAxis::horizontal);
  const auto content = contentView();
  // All three parts go into the content view and drop their autoresizing constraints before the
  // anchors below tie them together.
  for (const auto& part : {avatar_->sharedView(), nameLabel_->sharedView(), redDot_}) {
    content->addSubview(part);
    part->setTranslatesAutoresizingMaskIntoConstraints(false);
  }
  // The name starts 10 points after the 44-point avatar, which is itself 15 points in, so the name
  // begins 69 points from the leading edge.
  ui::LayoutConstraint::activate({
      avatar_->widthAnchor().constraintEqualToConstant(kAvatarSide),
      avatar_->heightAnchor().constraintEqualToConstant(kAvatarSide),
      avatar_->leadingAnchor().constraintEqualTo(content->leadingAnchor(), kEdgeInset),
      avatar_->centerYAnchor().constraintEqualTo(content->centerYAnchor()),
      nameLabel_->leadingAnchor().constraintEqualTo(avatar_->trailingAnchor(), kNameGap),
      nameLabel_->trailingAnchor().constraintEqualTo(redDot_->leadingAnchor()),
      nameLabel_->centerYAnchor().constraintEqualTo(content->centerYAnchor()),
      redDot_->trailingAnchor().constraintEqualTo(content->trailingAnchor(), -kEdgeInset),
      redDot_->centerYAnchor().constraintEqualTo(content->centerYAnchor()),
  });
  // The dot starts 0 wide and 10 high, so it takes no width until setRedDotSide sizes it.
  constrainDot(0, kDotSide);
}

void FamilyPickerCell::constrainDot(ui::CGFloat width, ui::CGFloat height) {
  // The first call has no constraints to remove; later calls deactivate the old pair, so the dot
  // never carries two conflicting sizes.
  if (dotWidth_) ui::LayoutConstraint::deactivate({dotWidth_, dotHeight_});
  dotWidth_ = redDot_->widthAnchor().constraintEqualToConstant(width);
  dotHeight_ = redDot_->heightAnchor().constraintEqualToConstant(height);
  ui::LayoutConstraint::activate({dotWidth_, dotHeight_});
}

void FamilyPickerCell::setRedDotSide(ui::CGFloat side) {
  constrainDot(side, side);
  // The radius follows the side: 10 gives a 5-point radius and a circle, while 0 collapses the dot
  // with no radius.
  redDot_->layer().cornerRadius = side / 2;
}

// A reused row shows no picture of the member it showed before, and no initials until configured.
void FamilyPickerCell::prepareForReuse() {
  TableViewCell::prepareForReuse();
  avatar_->clearForReuse();
}

}  // namespace halvoran::shell
