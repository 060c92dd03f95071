/*
 * Builds a section header whose background is fixed at construction and whose single word-wrapping
 * semibold label is pinned to the safe area by four stored constraints. Both make overloads
 * construct and then run setUp, which creates those constraints from the public inset fields as
 * they stand then. updateConstraints copies the fields into them again, so insets changed after
 * make take effect at the next constraint pass.
 */
#include "uikit/views/DefaultSectionHeader.h"

#include "uikit/theme/Styles.h"

namespace halvoran::uikit {

DefaultSectionHeader::DefaultSectionHeader(Tag, ui::Rect frame, std::optional<ui::Color> background)
    : View(frame),
      headerBackgroundColor_(background.value_or(Styles::color(Styles::Color::backgroundDark))) {}

std::shared_ptr<DefaultSectionHeader> DefaultSectionHeader::make(ui::Rect frame) {
  auto header = std::make_shared<DefaultSectionHeader>(Tag{}, frame, std::nullopt);
  header->setUp();
  return header;
}

std::shared_ptr<DefaultSectionHeader> DefaultSectionHeader::make(const ui::Color& background,
                                                                 ui::Rect frame) {
  auto header = std::make_shared<DefaultSectionHeader>(Tag{}, frame, background);
  header->setUp();
  return header;
}

void DefaultSectionHeader::setUp() {
  // Semibold at the body text size, read once here.
  label_->setFont(ui::Font::systemFont(ui::Font::preferredFont(ui::TextStyle::body).pointSize(),
                                       ui::FontWeight::semibold));
  setBackgroundColor(headerBackgroundColor_);
  label_->setTextColor(Styles::color(Styles::Color::text));
  addSubview(label_);
  label_->setTranslatesAutoresizingMaskIntoConstraints(false);
  const auto guide = safeAreaLayoutGuide();
  leading_ = label_->leadingAnchor().constraintEqualTo(guide->leadingAnchor(), leadingInset);
  top_ = label_->topAnchor().constraintEqualTo(guide->topAnchor(), topInset);
  // Trailing and bottom are negated because the label's edge lies inside the guide: a
  // trailingInset of 8 gives a constant of -8.
  trailing_ = label_->trailingAnchor().constraintEqualTo(guide->trailingAnchor(), -trailingInset);
  bottom_ = label_->bottomAnchor().constraintEqualTo(guide->bottomAnchor(), -bottomInset);
  // The height floor keeps the header at least 26 points tall around the label, even with empty
  // text.
  ui::LayoutConstraint::activate(
      {leading_, top_, trailing_, bottom_,
       label_->heightAnchor().constraintGreaterThanOrEqualToConstant(kMinimumLabelHeight)});
  label_->setNumberOfLines(0);
  label_->setLineBreakMode(ui::LineBreakMode::byWordWrapping);
  // Required vertical resistance keeps wrapped lines from being clipped.
  label_->setContentCompressionResistancePriority(ui::LayoutPriority::required(),
                                                  ui::LayoutAxis::vertical);
}

void DefaultSectionHeader::updateConstraints() {
  // These constraints are created in setUp, which both make overloads run before the view is
  // handed out.
  leading_->setConstant(leadingInset);
  top_->setConstant(topInset);
  trailing_->setConstant(-trailingInset);
  bottom_->setConstant(-bottomInset);
  View::updateConstraints();
}

}  // namespace halvoran::uikit
