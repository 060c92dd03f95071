/*
 * Builds and fills the general card row. `make` constructs the cell and runs `setupView`, which
 * arranges the leading line, spacer, content, tag row, red dot, button row, trailing spacer and
 * trailing line, and keeps four width constraints. `configure` shows one row: it moves the line,
 * changes those constants, paints, and fills the texts, tags and button. `prepareForReuse` resets
 * the constraints, lines, tags and button but keeps the texts. Tags pile up across `configure`
 * calls unless `prepareForReuse` runs between them.
 */
#include "shell/cards/UniversalCardCell.h"

#include "uikit/theme/Styles.h"
#include "uikit/views/ColorBadge.h"

namespace halvoran::shell {
using uikit::Styles;

UniversalCardCell::UniversalCardCell(Tag, ui::TableViewCellStyle style, std::string reuseIdentifier)
    : CardCell(style, std::move(reuseIdentifier)) {}

std::shared_ptr<UniversalCardCell> UniversalCardCell::make(const std::string& reuseIdentifier) {
  auto cell = std::make_shared<UniversalCardCell>(Tag{}, ui::TableViewCellStyle::defaultStyle,
                                                  reuseIdentifier);
  cell->setupView();
  return cell;
}

void UniversalCardCell::setupView() {
  setUpCard();
  // This `primary` colour lasts only until `configure` paints the lines with its `lineColor`.
  leadingLineView_->setBackgroundColor(Styles::color(Styles::Color::primary));
  // The main stack runs left to right in insertion order: line, spacer, content. The trailing
  // spacer and line are appended once the content is built.
  for (const auto& view : {leadingLineView_, leadingSpacerView(), contentContainerView()}) {
    mainStackView()->addArrangedSubview(view);
  }
  // The chevron starts hidden; each `configure` sets its visibility from `showsChevron`.
  setUpContent(kLeadingGap, false);
  tagStackView_->setAxis(ui::LayoutAxis::horizontal);
  tagStackView_->setAlignment(ui::stackAlignmentTop);
  tagStackView_->setSpacing(kTagSpacing);
  // The tag row goes last in the label stack.
  labelStackView()->addArrangedSubview(tagStackView_);
  // This must follow `setUpContent`, because the dot ties to `verticalStackView`.
  setUpRedDot();
  setUpButton();
  trailingLineView_->setBackgroundColor(Styles::color(Styles::Color::primary));
  trailingLineView_->setHidden(true);
  mainStackView()->addArrangedSubview(trailingSpacerView());
  mainStackView()->addArrangedSubview(trailingLineView_);
  leadingLineWidth_ = fixWidth(*leadingLineView_, kLineWidth);
  leadingSpacerWidth_ = fixWidth(*leadingSpacerView(), kWideGap);
  trailingSpacerWidth_ = fixWidth(*trailingSpacerView(), kNarrowGap);
  trailingLineWidth_ = fixWidth(*trailingLineView_, kLineWidth);
}

// The dot also ties its leading edge 8 before the content's trailing edge.
void UniversalCardCell::setUpRedDot() {
  CardCell::setUpRedDot(redDotView_);
  // A constant of -kRedDotInset puts the dot's leading edge 8 points before the content stack's
  // trailing edge.
  redDotView_->leadingAnchor()
      .constraintEqualTo(verticalStackView()->trailingAnchor(), -kRedDotInset)
      ->setActive(true);
}

void UniversalCardCell::setUpButton() {
  // The button row stays hidden until a `configure` brings a `buttonTitle`.
  buttonContainer_->setHidden(true);
  setUpButtonRow(buttonContainer_, button_);
}

void UniversalCardCell::configure(
    const ui::Color& background, const ui::Color& border, bool leadingLine,
    const ui::Color& lineColor, ui::CGFloat lineWidth, const std::shared_ptr<ui::View>& leadingView,
    const std::optional<std::string>& header, const std::optional<std::string>& details,
    const std::optional<std::vector<std::string>>& tags,
    const std::optional<std::string>& buttonTitle, bool showsChevron) {
  // Example: with `leadingLine` true, the leading line is hidden and the trailing line shown, the
  // leading spacer becomes 8 and the trailing spacer 12.
  placeLine(leadingLine);
  setBackground(background);
  setBorder(border);
  paintLines(lineColor);
  // Both lines take the width, the hidden one included.
  setLineWidths(lineWidth);
  placeLeadingView(leadingView);
  setLabelText(*nameLabel(), header, false);
  setLabelText(*detailsLabel(), details, true);
  // Absent tags keep the current badges. Present tags are added after the existing ones.
  if (tags) addTags(*tags);
  // Without a title, the button keeps its state, including being shown from an earlier
  // `configure`.
  if (buttonTitle) {
    button_->setTitle(*buttonTitle);
    buttonContainer_->setHidden(false);
  }
  rightChevronStackView()->setHidden(!showsChevron);
}

// The spacer next to the visible line is the wider one.
void UniversalCardCell::placeLine(bool leadingLine) {
  leadingLineView_->setHidden(leadingLine);
  trailingLineView_->setHidden(!leadingLine);
  leadingSpacerWidth_->setConstant(leadingLine ? kNarrowGap : kWideGap);
  trailingSpacerWidth_->setConstant(leadingLine ? kWideGap : kNarrowGap);
}

void UniversalCardCell::setLineWidths(ui::CGFloat width) {
  leadingLineWidth_->setConstant(width);
  trailingLineWidth_->setConstant(width);
}

void UniversalCardCell::paintLines(const ui::Color& color) {
  leadingLineView_->setBackgroundColor(color);
  trailingLineView_->setBackgroundColor(color);
}

void UniversalCardCell::addTags(const std::vector<std::string>& tags) {
  const auto primary = Styles::color(Styles::Color::primary);
  // Every badge gets the `primary` colour, whatever `lineColor` is.
  for (const auto& text : tags) {
    const auto badge = uikit::ColorBadge::make();
    badge->configure(text, primary);
    tagStackView_->addArrangedSubview(badge);
  }
  // The spacer is appended even for an empty list, so each call adds at least one view.
  const auto spacer = std::make_shared<ui::View>();
  spacer->setContentCompressionResistancePriority(ui::LayoutPriority::required(),
                                                  ui::LayoutAxis::horizontal);
  tagStackView_->addArrangedSubview(spacer);
}

void UniversalCardCell::removeTags() {
  // Removing a view from its superview also drops it from the stack's arranged list, so the loop
  // walks a held copy.
  const auto arranged = tagStackView_->arrangedSubviews();
  for (const auto& view : arranged) view->removeFromSuperview();
}

// Texts, their accessibility labels and the chevron stay for the next configure to set.
void UniversalCardCell::prepareForReuse() {
  CardCell::prepareForReuse();
  paintCard();
  setBorder(Styles::color(Styles::Color::primary));
  paintLines(Styles::color(Styles::Color::primary));
  setLineWidths(kLineWidth);
  // After reuse the trailing spacer is 25 rather than the 8 set by `setupView`. The next
  // `configure` sets both spacers to 8 or 12.
  leadingSpacerWidth_->setConstant(kWideGap);
  trailingSpacerWidth_->setConstant(kReuseTrailingGap);
  // Shows the leading line and hides the trailing one, the same as `placeLine(false)`.
  leadingLineView_->setHidden(false);
  trailingLineView_->setHidden(true);
  emptyLeadingView();
  removeTags();
  // The title is emptied and the row hidden, so a `configure` without `buttonTitle` shows no
  // button.
  button_->setTitle("");
  buttonContainer_->setHidden(true);
}

}  // namespace halvoran::shell
