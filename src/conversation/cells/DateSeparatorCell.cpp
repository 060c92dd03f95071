/*
 * Builds the day heading row. make() creates the cell and runs setUp, which styles the label and
 * then lays the label and the line out in the content view. defaultStyle() computes a text colour
 * and a bold font at 0.92 of small body text. setUp does not call it, though: it reads the style
 * through uikit::styleOf.
 */
#include "conversation/cells/DateSeparatorCell.h"

#include "conversation/views/SmallBodySize.h"
#include "uikit/theme/StyleTable.h"
#include "uikit/theme/Styles.h"

namespace halvoran::conversation {
namespace {

using uikit::Styles;

constexpr ui::CGFloat kFontFactor = 0.92;

}  // namespace

DateSeparatorCell::Style DateSeparatorCell::defaultStyle() {
  const auto small = smallBodySize();
  // With small body text at 15 points the font is 13.8.
  return {Styles::color(Styles::Color::text), ui::Font::boldSystemFont(small * kFontFactor)};
}

DateSeparatorCell::DateSeparatorCell(Tag, ui::TableViewCellStyle style, std::string reuseIdentifier)
    : TableViewCell(style, std::move(reuseIdentifier)) {}

std::shared_ptr<DateSeparatorCell> DateSeparatorCell::make(const std::string& reuseIdentifier) {
  auto cell = std::make_shared<DateSeparatorCell>(Tag{}, ui::TableViewCellStyle::defaultStyle,
                                                  reuseIdentifier);
  cell->setUp();
  return cell;
}

void DateSeparatorCell::setUp() {
  setSelectionStyle(ui::TableViewCellSelectionStyle::none);
  setBackgroundColor(Styles::color(Styles::Color::background));
  const auto style = uikit::styleOf<DateSeparatorCell>();
  auto& label = *label_;
  label.setNumberOfLines(1);
  // One line only: a long day shrinks to as little as 0.7 of the font, so 13.8 can become about
  // 9.7.
  label.setAdjustsFontSizeToFitWidth(true);
  label.setMinimumScaleFactor(kMinimumScale);
  label.setTextAlignment(ui::TextAlignment::right);
  label.setIsAccessibilityElement(true);
  // The header trait is added to the label's existing traits, not put in their place.
  label.setAccessibilityTraits(label.accessibilityTraits() | ui::accessibilityTraitHeader);
  label.setFont(style.font);
  label.setTextColor(style.textColor);
  label.setBackgroundColor(backgroundColor());
  bottomLine_->setBackgroundColor(Styles::color(Styles::Color::border));
  layOut();
}

void DateSeparatorCell::layOut() {
  const auto content = contentView();
  for (const auto& view : {std::shared_ptr<ui::View>(label_), bottomLine_}) {
    view->setTranslatesAutoresizingMaskIntoConstraints(false);
    content->addSubview(view);
  }
  // Vertically the row is 30 points above the label, then the label, then the 1-point line, then
  // 10 points below it. A 17-point-high label gives a 58-point row. Label and line share the same
  // 15-point side insets.
  ui::LayoutConstraint::activate({
      bottomLine_->heightAnchor().constraintEqualToConstant(kLineHeight),
      bottomLine_->bottomAnchor().constraintEqualTo(content->bottomAnchor(), -kLineBottom),
      bottomLine_->leadingAnchor().constraintEqualTo(content->leadingAnchor(), kSideInset),
      bottomLine_->trailingAnchor().constraintEqualTo(content->trailingAnchor(), -kSideInset),
      label_->topAnchor().constraintEqualTo(content->topAnchor(), kLabelTop),
      label_->leadingAnchor().constraintEqualTo(bottomLine_->leadingAnchor()),
      label_->trailingAnchor().constraintEqualTo(bottomLine_->trailingAnchor()),
      label_->bottomAnchor().constraintEqualTo(bottomLine_->topAnchor()),
  });
}

}  // namespace halvoran::conversation
