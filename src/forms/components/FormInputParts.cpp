/*
 * Shared parts for the titled input stacks. Every font size is worked out from the body text style
 * at the moment of the call. This is why refreshFonts, called after a trait change, picks up the
 * new size.
 */
#include "forms/components/FormInputParts.h"

#include "core/di/DI.h"
#include "platform/ui/view/LayoutConstraint.h"
#include "uikit/theme/Styles.h"
#include "uikit/theme/ThemeConfiguration.h"

namespace halvoran::forms::form_input {

ui::CGFloat bodySize() {
  // Read on every call and never stored, so a changed text size shows at once.
  return ui::Font::preferredFont(ui::TextStyle::body).pointSize();
}

ui::Font titleFont() {
  // With a 17-point body size: (17 − 2) × 0.87 = 13.05 points, bold.
  return ui::Font::boldSystemFont((bodySize() - 2) * kTitleFontFactor);
}

ui::Font fieldFont() {
  return ui::Font::systemFont(bodySize() - 2);
}

std::shared_ptr<ui::Label> makeTitleLabel() {
  auto label = std::make_shared<ui::Label>();
  label->setNumberOfLines(0);
  label->setLineBreakMode(ui::LineBreakMode::byWordWrapping);
  label->setTextAlignment(ui::TextAlignment::left);
  label->setFont(titleFont());
  return label;
}

std::shared_ptr<ui::TextField> makeTextField() {
  auto field = std::make_shared<ui::TextField>();
  field->setBackgroundColor(ui::Color::clear());
  field->setBorderStyle(ui::TextBorderStyle::none);
  field->setFont(fieldFont());
  // The minimum height is activated on the field itself, so the field stays 40 points tall even
  // with a small font.
  field->heightAnchor()
      .constraintGreaterThanOrEqualToConstant(kFieldMinimumHeight)
      ->setActive(true);
  return field;
}

std::shared_ptr<ui::View> makeUnderline() {
  auto line = std::make_shared<ui::View>();
  line->setBackgroundColor(uikit::Styles::color(uikit::Styles::Color::text));
  line->heightAnchor().constraintEqualToConstant(kUnderlineHeight)->setActive(true);
  return line;
}

void applyStackSettings(ui::StackView& stack) {
  stack.setAxis(ui::LayoutAxis::vertical);
  stack.setAlignment(ui::StackAlignment::fill);
  stack.setDistribution(ui::StackDistribution::fill);
  stack.setSpacing(0);
}

void refreshFonts(ui::Label& title, ui::TextField& field) {
  title.setFont(titleFont());
  field.setFont(fieldFont());
}

platform::Date currentMoment() {
  // A date provider resolved from the container gives "now"; when none resolves, a system provider
  // made here is used.
  if (const auto& clock =
          uikit::ThemeConfiguration::container().resolve(core::DI::Name::dateProvider)) {
    return clock->now();
  }
  return platform::SystemDateProvider().now();
}

}  // namespace halvoran::forms::form_input
