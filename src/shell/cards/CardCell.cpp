/*
 * A table cell drawn as a rounded, bordered card, with gaps above and below it. Set-up is split
 * into steps that build on one another. setUpCard places the card and its horizontal main stack.
 * setUpContent fills contentContainerView_ with a vertical stack: its first row holds a hidden
 * leading square, the title and detail labels, and the chevron. setUpRedDot and setUpButtonRow
 * hang further parts off that vertical stack, so they need setUpContent first. Selection shows as
 * a grey card through paintCard, and the border colour is stored so it can be applied again when
 * traits change.
 */
#include "shell/cards/CardCell.h"

#include "platform/ui/values/Font.h"
#include "uikit/theme/Styles.h"

namespace halvoran::shell {
namespace {

using uikit::Styles;

void useConstraints(ui::View& view) {
  // Off, so that only explicit constraints place the view.
  view.setTranslatesAutoresizingMaskIntoConstraints(false);
}

// The four edges of `view` equal to those of `reference`, each `inset` inside it.
std::vector<ui::ConstraintPtr> edges(ui::View& view, ui::View& reference, ui::CGFloat horizontal,
                                     ui::CGFloat vertical) {
  useConstraints(view);
  // Negative on trailing and bottom because those anchors grow the other way; every edge ends up
  // inset inside.
  return {view.leadingAnchor().constraintEqualTo(reference.leadingAnchor(), horizontal),
          view.trailingAnchor().constraintEqualTo(reference.trailingAnchor(), -horizontal),
          view.topAnchor().constraintEqualTo(reference.topAnchor(), vertical),
          view.bottomAnchor().constraintEqualTo(reference.bottomAnchor(), -vertical)};
}

void setUpStack(ui::StackView& stack, ui::LayoutAxis axis, ui::StackAlignment alignment,
                ui::CGFloat spacing = 0) {
  stack.setAxis(axis);
  stack.setAlignment(alignment);
  stack.setDistribution(ui::StackDistribution::fill);
  stack.setSpacing(spacing);
}

void setUpLabel(ui::Label& label, ui::Font font) {
  label.setTextAlignment(ui::TextAlignment::left);
  label.setFont(std::move(font));
  label.setNumberOfLines(0);
  label.setLineBreakMode(ui::LineBreakMode::byWordWrapping);
  label.setContentCompressionResistancePriority(ui::LayoutPriority::required(),
                                                ui::LayoutAxis::vertical);
}

}  // namespace

// Theme defaults for the card's fill and border, until setBackground or setBorder change them.
CardCell::CardCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : TableViewCell(style, std::move(reuseIdentifier)),
      cardBackgroundColor_(Styles::color(Styles::Color::background)),
      borderColor_(Styles::color(Styles::Color::primary)) {}

void CardCell::setUpCard() {
  // The cell's own highlight is turned off; selection is shown by repainting the card instead.
  setSelectionStyle(ui::TableViewCellSelectionStyle::none);
  setBackgroundColor(ui::Color::clear());
  auto& card = *cardView_;
  card.setBackgroundColor(
      Styles::color(isSelected() ? Styles::Color::greyHighlight : Styles::Color::background));
  // clipsToBounds below keeps the contents inside these rounded corners.
  card.layer().cornerRadius = kCornerRadius;
  card.layer().borderWidth = kBorderWidth;
  setBorder(Styles::color(Styles::Color::primary));
  card.setClipsToBounds(true);
  card.setContentCompressionResistancePriority(ui::LayoutPriority::required(),
                                               ui::LayoutAxis::vertical);
  const auto content = contentView();
  content->addSubview(cardView_);
  // Each card sits kRowGap inside its cell at top and bottom, so two neighbouring cards end up 2 ×
  // kRowGap apart.
  ui::LayoutConstraint::activate(edges(card, *content, 0, kRowGap));
  setUpStack(*mainStackView_, ui::LayoutAxis::horizontal, ui::StackAlignment::fill);
  card.addSubview(mainStackView_);
  ui::LayoutConstraint::activate(edges(*mainStackView_, card, 0, 0));
}

void CardCell::setUpContent(ui::CGFloat leadingGap, bool showsChevron) {
  setUpStack(*verticalStackView_, ui::LayoutAxis::vertical, ui::StackAlignment::fill);
  contentContainerView_->addSubview(verticalStackView_);
  // The labels row and any button row get kContentInset above and below, and no side inset.
  ui::LayoutConstraint::activate(
      edges(*verticalStackView_, *contentContainerView_, 0, kContentInset));
  setUpStack(*horizontalStackView_, ui::LayoutAxis::horizontal, ui::stackAlignmentTop);
  verticalStackView_->addArrangedSubview(horizontalStackView_);
  // Hidden until placeLeadingView supplies content; a hidden arranged view takes no room in the
  // stack.
  leadingView_->setHidden(true);
  horizontalStackView_->addArrangedSubview(leadingView_);
  // The gap after the leading square is set per call; the other views in this row sit with zero
  // spacing.
  horizontalStackView_->setCustomSpacing(leadingGap, *leadingView_);
  useConstraints(*leadingView_);
  ui::LayoutConstraint::activate(
      {leadingView_->widthAnchor().constraintEqualToConstant(kLeadingSquare),
       leadingView_->heightAnchor().constraintEqualToConstant(kLeadingSquare)});
  setUpStack(*labelStackView_, ui::LayoutAxis::vertical, ui::StackAlignment::fill, kLabelSpacing);
  horizontalStackView_->addArrangedSubview(labelStackView_);
  setUpLabels();
  setUpChevron(showsChevron);
}

void CardCell::setUpLabels() {
  // Both label sizes scale from the body size minus 2, so they follow the user's text size as it
  // is when the cell is set up.
  const ui::CGFloat base = ui::Font::preferredFont(ui::TextStyle::body).pointSize() - 2;
  setUpLabel(*titleLabel_, ui::Font::boldSystemFont(base * kTitleFactor));
  setUpLabel(*detailLabel_, ui::Font::systemFont(base * kDetailFactor, ui::FontWeight::regular));
  labelStackView_->addArrangedSubview(titleLabel_);
  labelStackView_->addArrangedSubview(detailLabel_);
}

// Without the picture in the bundle (one error line names it) the chevron shows nothing.
void CardCell::setUpChevron(bool showsChevron) {
  setUpStack(*rightChevronStackView_, ui::LayoutAxis::horizontal, ui::StackAlignment::fill);
  rightChevronStackView_->setHidden(!showsChevron);
  const auto tint = Styles::color(Styles::Color::text);
  if (const auto picture = Styles::bundleImage(kChevronImage)) {
    // The image is tinted in the theme's text colour.
    chevronImageView_->setImage(picture->withTintColor(tint));
  }
  chevronImageView_->setTintColor(tint);
  for (const auto axis : {ui::LayoutAxis::horizontal, ui::LayoutAxis::vertical}) {
    // Required hugging keeps the chevron at its image size, so the labels take any extra width.
    chevronImageView_->setContentHuggingPriority(ui::LayoutPriority::required(), axis);
  }
  rightChevronStackView_->addArrangedSubview(chevronImageView_);
  horizontalStackView_->addArrangedSubview(rightChevronStackView_);
}

std::vector<ui::ConstraintPtr> CardCell::setUpRedDot(const std::shared_ptr<ui::View>& dot) {
  dot->setBackgroundColor(Styles::color(Styles::Color::error));
  dot->setClipsToBounds(true);
  // Half the side as radius makes the square dot a circle.
  dot->layer().cornerRadius = kRedDotSide / 2;
  // Hidden until a caller shows it.
  dot->setHidden(true);
  cardView_->addSubview(dot);
  useConstraints(*dot);
  // The dot's top is tied to verticalStackView_, so that stack must already sit under the card.
  // The two placing constraints are returned so the caller can adjust them later.
  std::vector<ui::ConstraintPtr> ties{
      dot->topAnchor().constraintEqualTo(verticalStackView_->topAnchor()),
      dot->trailingAnchor().constraintEqualTo(cardView_->trailingAnchor(), -kRedDotInset)};
  ui::LayoutConstraint::activate({dot->widthAnchor().constraintEqualToConstant(kRedDotSide),
                                  dot->heightAnchor().constraintEqualToConstant(kRedDotSide),
                                  ties[0], ties[1]});
  return ties;
}

void CardCell::setUpButtonRow(const std::shared_ptr<ui::View>& container,
                              const std::shared_ptr<uikit::FancyButton>& button) {
  button->setConfig(uikit::FancyButton::Config::normal);
  // Turned off so touches pass through to the cell and select it, rather than being taken by the
  // button.
  button->setUserInteractionEnabled(false);
  button->setContentCompressionResistancePriority(ui::LayoutPriority::required(),
                                                  ui::LayoutAxis::horizontal);
  container->addSubview(button);
  useConstraints(*button);
  // The button sits against the right of its container, is at least kButtonMinimumWidth wide, and
  // may leave free space on its left.
  ui::LayoutConstraint::activate({
      button->topAnchor().constraintEqualTo(container->topAnchor()),
      button->bottomAnchor().constraintEqualTo(container->bottomAnchor()),
      button->trailingAnchor().constraintEqualTo(container->trailingAnchor()),
      button->leadingAnchor().constraintGreaterThanOrEqualTo(container->leadingAnchor()),
      button->widthAnchor().constraintGreaterThanOrEqualToConstant(kButtonMinimumWidth),
  });
  verticalStackView_->addArrangedSubview(container);
  // The gap is set after the labels row, which is what separates it from the button row.
  verticalStackView_->setCustomSpacing(kButtonGap, *horizontalStackView_);
}

ui::ConstraintPtr CardCell::fixWidth(ui::View& view, ui::CGFloat width) {
  useConstraints(view);
  // The constraint is returned already active, so the caller can change its constant later.
  auto constraint = view.widthAnchor().constraintEqualToConstant(width);
  constraint->setActive(true);
  return constraint;
}

void CardCell::paintCard() {
  // A selected card is grey; otherwise it uses the stored fill, so a colour from setBackground
  // comes back after deselection.
  cardView_->setBackgroundColor(isSelected() ? Styles::color(Styles::Color::greyHighlight)
                                             : cardBackgroundColor_);
}

void CardCell::setBorder(ui::Color color) {
  borderColor_ = std::move(color);
  // The colour is kept, not only applied, because traitCollectionDidChange takes cgColor() from it
  // again.
  cardView_->layer().borderColor = borderColor_.cgColor();
}

void CardCell::setBackground(ui::Color background) {
  cardBackgroundColor_ = std::move(background);
  paintCard();
}

void CardCell::placeLeadingView(const std::shared_ptr<ui::View>& view) {
  // A null view is ignored and the square stays hidden.
  if (!view) return;
  leadingView_->setHidden(false);
  leadingView_->addSubview(view);
  ui::LayoutConstraint::activate(edges(*view, *leadingView_, 0, 0));
}

void CardCell::emptyLeadingView() {
  const auto inside = leadingView_->subviews();
  // The subviews are copied first, because removing each view changes the leading view's own list.
  for (const auto& view : inside) view->removeFromSuperview();
}

void CardCell::setLabelText(ui::Label& label, const std::optional<std::string>& text,
                            bool keepWhenAbsent) {
  // With keepWhenAbsent, a missing text leaves the label as it was; otherwise a missing text
  // clears both text and accessibility label.
  if (!text && keepWhenAbsent) return;
  label.setText(text);
  label.setAccessibilityLabel(text);
}

void CardCell::setSelected(bool selected, bool animated) {
  TableViewCell::setSelected(selected, animated);
  // The base class runs first, then the card is repainted to match the new selection.
  paintCard();
}

void CardCell::traitCollectionDidChange(const std::optional<ui::TraitCollection>& previous) {
  TableViewCell::traitCollectionDidChange(previous);
  // The layer holds a fixed colour value taken when it was set, so taking cgColor() again lets the
  // border follow the new traits.
  cardView_->layer().borderColor = borderColor_.cgColor();
}

}  // namespace halvoran::shell
