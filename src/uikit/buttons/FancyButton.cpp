/*
 * Draws a pill-shaped button whose fill, border, title colour and spinner colour follow one of
 * five looks and a chosen background colour. make builds the spinner, colours and title
 * constraints. The setters for look, colour, title and loading each recompute only the parts they
 * affect, and the enabled and highlighted overrides swap the fill. Each background-colour getter
 * also sets the layer's border colour, so one call decides both fill and border. Layout places the
 * spinner left of the title again and rounds the ends to half the height.
 */
#include "uikit/buttons/FancyButton.h"

#include <algorithm>

#include "platform/ui/values/Font.h"
#include "uikit/theme/HexColor.h"
#include "uikit/theme/Styles.h"

namespace halvoran::uikit {
namespace {

// Pressed colours are the base colour at 80% brightness.
constexpr float kPressedBrightness = 0.8F;
constexpr ui::CGFloat kSpinnerGap = 8;

// The preferred body font's point size; titles are sized from it.
ui::CGFloat bodySize() {
  return ui::Font::preferredFont(ui::TextStyle::body).pointSize();
}

// White on the filled and the clear looks, the button's colour on the outlined one, black on white.
ui::Color contentColor(FancyButton::Config config, const ui::Color& background) {
  switch (config) {
    case FancyButton::Config::outline:
      return background;
    case FancyButton::Config::plainWhite:
      return ui::Color::black();
    default:
      return ui::Color::white();
  }
}

}  // namespace

FancyButton::FancyButton(Tag) : ui::Button(ui::ButtonType::custom) {}

std::shared_ptr<FancyButton> FancyButton::make(ui::Rect frame) {
  auto button = std::make_shared<FancyButton>(Tag{});
  // A zero rect is left alone, so `make()` without a frame leaves sizing to layout.
  if (frame != ui::Rect{}) button->setFrame(frame);
  button->setUp();
  return button;
}

void FancyButton::setUp() {
  spinner_ = std::make_shared<ui::ActivityIndicator>(ui::ActivityIndicatorStyle::medium);
  spinner_->setFrame({{0, 0}, spinner_->intrinsicContentSize()});
  spinner_->setColor(ui::Color::white());
  // The spinner animates from the start but stays invisible; loading only toggles its alpha.
  spinner_->setAlpha(0);
  spinner_->startAnimating();
  addSubview(spinner_);
  setBackground(Styles::color(Styles::Color::primary));
  // The title may not be laid out yet here; layoutSubviews places the spinner again.
  placeSpinnerAndShape();
  layer().cornerCurve = ui::CornerCurve::circular;
  pinTitleLabel();
}

void FancyButton::setConfig(Config config) {
  config_ = config;
  // Re-applying the current enabled state recomputes the fill and border for the new look.
  setEnabled(isEnabled());
  setNeedsDisplay();
}

void FancyButton::setBackground(ui::Color color) {
  background_ = std::move(color);
  setBackgroundColor(normalBackgroundColor());
}

void FancyButton::setTitle(std::string title) {
  title_ = std::move(title);
  updateTitle();
}

void FancyButton::setLoading(bool loading) {
  loading_ = loading;
  updateLoadingState();
}

// Normal returns the background colour and plainWhite returns white. The other looks return clear,
// and the outline looks set their border to the background or to white.
ui::Color FancyButton::normalBackgroundColor() {
  switch (config_) {
    case Config::normal:
      return background_;
    case Config::outline:
      layer().borderColor = background_.cgColor();
      break;
    case Config::outlineWhite:
      layer().borderColor = ui::Color::white().cgColor();
      break;
    case Config::plain:
      break;
    case Config::plainWhite:
      return ui::Color::white();
  }
  return ui::Color::clear();
}

// Normal uses the disabled-button colour. Outlines keep their border colour at half alpha over a
// clear fill.
ui::Color FancyButton::disabledBackgroundColor() {
  switch (config_) {
    case Config::normal:
      return Styles::color(Styles::Color::disabledButton);
    case Config::outline:
      layer().borderColor = background_.withAlphaComponent(0.5).cgColor();
      break;
    case Config::outlineWhite:
      layer().borderColor = ui::Color::white().withAlphaComponent(0.5).cgColor();
      break;
    case Config::plain:
    case Config::plainWhite:
      break;
  }
  return ui::Color::clear();
}

// Normal darkens its fill, outlines darken their border, and the plain looks stay clear.
ui::Color FancyButton::highlightedBackgroundColor() {
  switch (config_) {
    case Config::normal:
      return adjustedBrightness(background_, kPressedBrightness);
    case Config::outline:
      layer().borderColor = adjustedBrightness(background_, kPressedBrightness).cgColor();
      break;
    case Config::outlineWhite:
      layer().borderColor = adjustedBrightness(ui::Color::white(), kPressedBrightness).cgColor();
      break;
    case Config::plain:
    case Config::plainWhite:
      break;
  }
  return ui::Color::clear();
}

ui::TextAttributes FancyButton::titleAttributes(const ui::Color& color) const {
  // The size is two points below the body size, capped at maxTextSize_ when one is set. Body 17
  // with a cap of 14 gives 14; with no cap it gives 15.
  ui::CGFloat size = bodySize() - 2;
  if (maxTextSize_) size = std::min(*maxTextSize_, size);
  ui::TextAttributes attributes;
  attributes.font = ui::Font::boldSystemFont(size);
  attributes.foregroundColor = color;
  attributes.kern = 1;
  return attributes;
}

void FancyButton::updateTitle() {
  const auto attributes = titleAttributes(contentColor(config_, background_));
  const ui::AttributedString normal(title_, attributes);
  const ui::AttributedString other(title_, attributes);
  // All three states get the same attributes, so the title colour does not follow state; state
  // shows only through the fill and border.
  ui::Button::setAttributedTitle(normal, ui::controlStateNormal);
  ui::Button::setAttributedTitle(other, ui::controlStateDisabled);
  ui::Button::setAttributedTitle(other, ui::controlStateHighlighted);
  setNeedsDisplay();
}

void FancyButton::updateLoadingState() {
  // plainWhite gets the coal colour for its spinner rather than its black content colour.
  spinner_->setColor(config_ == Config::plainWhite ? Styles::color(Styles::Color::coal_80)
                                                   : contentColor(config_, background_));
  // Loading disables the button, which switches to the disabled fill through the setEnabled
  // override below.
  setEnabled(!loading_);
  spinner_->setAlpha(loading_ ? 1 : 0);
  setNeedsDisplay();
}

void FancyButton::setAttributedTitle(std::optional<ui::AttributedString> title, unsigned state) {
  (void)state;
  // The state is ignored: the text replaces the title for every state, and the given attributes
  // are dropped in favour of this button's own.
  setTitle(title ? title->string() : std::string());
}

void FancyButton::setEnabled(bool enabled) {
  ui::Button::setEnabled(enabled);
  // Choosing the getter also sets the border colour for the new state.
  setBackgroundColor(enabled ? normalBackgroundColor() : disabledBackgroundColor());
  setNeedsDisplay();
}

void FancyButton::setHighlighted(bool highlighted) {
  ui::Button::setHighlighted(highlighted);
  setBackgroundColor(highlighted ? highlightedBackgroundColor() : normalBackgroundColor());
  setNeedsDisplay();
}

void FancyButton::layoutSubviews() {
  ui::Button::layoutSubviews();
  placeSpinnerAndShape();
  pinTitleLabel();
}

void FancyButton::traitCollectionDidChange(const std::optional<ui::TraitCollection>& previous) {
  ui::Button::traitCollectionDidChange(previous);
  // Colours and title are recomputed so they resolve again against the new traits.
  setBackgroundColor(isEnabled() ? normalBackgroundColor() : disabledBackgroundColor());
  updateTitle();
  setNeedsDisplay();
}

// The spinner sits 8 points left of the title, centred on it vertically.
void FancyButton::placeSpinnerAndShape() {
  const ui::Rect titleFrame = titleLabel()->frame();
  const ui::Size size = spinner_->frame().size;
  // For a 20×20 spinner and a title at (40, 10) that is 16 high: x = 40 − 28 = 12 and y = 10 − 2 =
  // 8.
  spinner_->setFrame({{titleFrame.minX() - (size.width + kSpinnerGap),
                       titleFrame.minY() - (size.height - titleFrame.height()) * 0.5},
                      size});
  // Half the height makes the ends fully round; a 44-point-high button gets a radius of 22.
  layer().cornerRadius = bounds().height() * 0.5;
  const bool outlined = config_ == Config::outline || config_ == Config::outlineWhite;
  layer().borderWidth = outlined ? 1 : 0;
}

void FancyButton::pinTitleLabel() {
  const auto label = titleLabel();
  label->setContentCompressionResistancePriority(ui::LayoutPriority::required(),
                                                 ui::LayoutAxis::vertical);
  // The constraints are made on the first call only; later calls just reset their constants and
  // activate them again.
  if (!titleConstraints_[0]) {
    titleConstraints_ = {
        label->leftAnchor().constraintGreaterThanOrEqualTo(leftAnchor(), 10),
        label->rightAnchor().constraintLessThanOrEqualTo(rightAnchor(), -10),
        label->topAnchor().constraintGreaterThanOrEqualTo(topAnchor(), 5),
        label->bottomAnchor().constraintGreaterThanOrEqualTo(bottomAnchor(), -5),
    };
  }
  const std::array<ui::CGFloat, 4> constants = {10, -10, 5, -5};
  for (std::size_t i = 0; i < titleConstraints_.size(); ++i) {
    titleConstraints_[i]->setConstant(constants[i]);
    titleConstraints_[i]->setActive(true);
  }
}

}  // namespace halvoran::uikit
