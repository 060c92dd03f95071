/*
 * Draws a capsule: the background takes the given colour, and the corners are rounded to half the
 * height at each layout. A single-line white label sits inside with side padding that follows that
 * half height. configure sets text and colour and, on its first call only, adds and pins the
 * label; layoutSubviews then rewrites the leading and trailing constants.
 */
#include "uikit/views/ColorBadge.h"

#include "platform/ui/values/Font.h"

namespace halvoran::uikit {
namespace {

constexpr ui::CGFloat kLabelMargin = 3;

}  // namespace

ColorBadge::ColorBadge(Tag, ui::Rect frame)
    : ui::View(frame), label_(std::make_shared<ui::Label>()) {}

std::shared_ptr<ColorBadge> ColorBadge::make(ui::Rect frame) {
  return std::make_shared<ColorBadge>(Tag{}, frame);
}

void ColorBadge::configure(const std::string& text, const ui::Color& color) {
  setBackgroundColor(color);
  const ui::CGFloat body = ui::Font::preferredFont(ui::TextStyle::body).pointSize();
  label_->setNumberOfLines(1);
  // 80% of the body size less 2: a body size of 17 gives (17 − 2) × 0.8 = 12 points.
  label_->setFont(ui::Font::systemFont((body - 2) * 0.8));
  label_->setTextAlignment(ui::TextAlignment::center);
  label_->setTextColor(ui::Color::white());
  label_->setText(text);
  label_->setAccessibilityLabel(text);
  label_->setTranslatesAutoresizingMaskIntoConstraints(false);
  for (const auto axis : {ui::LayoutAxis::horizontal, ui::LayoutAxis::vertical}) {
    // Required hugging and resistance make the text's size drive the badge's size.
    label_->setContentHuggingPriority(ui::LayoutPriority::required(), axis);
    label_->setContentCompressionResistancePriority(ui::LayoutPriority::required(), axis);
  }
  // Placed once: a badge configured again keeps its single set of constraints.
  if (!lblConstLeading_) placeLabel();
  for (const auto axis : {ui::LayoutAxis::horizontal, ui::LayoutAxis::vertical}) {
    // The badge itself resists compression too, so neighbours give way before its text is cut.
    setContentCompressionResistancePriority(ui::LayoutPriority::required(), axis);
  }
}

void ColorBadge::placeLabel() {
  addSubview(label_);
  // Leading and trailing are kept so layoutSubviews can replace the 3-point margin; top and bottom
  // stay at 3.
  lblConstLeading_ = label_->leadingAnchor().constraintEqualTo(leadingAnchor(), kLabelMargin);
  lblConstTrailing_ = label_->trailingAnchor().constraintEqualTo(trailingAnchor(), -kLabelMargin);
  ui::LayoutConstraint::activate({
      lblConstLeading_,
      lblConstTrailing_,
      label_->topAnchor().constraintEqualTo(topAnchor(), kLabelMargin),
      label_->bottomAnchor().constraintEqualTo(bottomAnchor(), -kLabelMargin),
  });
}

void ColorBadge::layoutSubviews() {
  ui::View::layoutSubviews();
  // A badge 20 high gets a corner radius of 10 and 10 points of padding on each side.
  const ui::CGFloat half = frame().height() * 0.5;
  layer().cornerRadius = half;
  layer().cornerCurve = ui::CornerCurve::circular;
  // Checked because layout can run before configure has placed the label.
  if (lblConstLeading_) lblConstLeading_->setConstant(half);
  if (lblConstTrailing_) lblConstTrailing_->setConstant(-half);
  setClipsToBounds(true);
}

}  // namespace halvoran::uikit
