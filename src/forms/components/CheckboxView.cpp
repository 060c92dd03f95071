/*
 * Builds the tappable check box. make records the starting state, shows the matching picture, lays
 * out the parts and puts a tap recognizer on the whole view that leads to toggle. The box, its
 * mark and a clear tap area share one container, inset by the config's padding, with the label to
 * their right. The label's font comes from the preferred body size and is worked out again
 * whenever the traits change. The selected state is kept both in isSelected_ and in the config's
 * copy, and make, toggle and untick each keep the two equal.
 */
#include "forms/components/CheckboxView.h"

#include <utility>

#include "forms/components/FormInputParts.h"
#include "platform/ui/gesture/GestureRecognizer.h"
#include "platform/ui/values/Font.h"
#include "platform/ui/view/LayoutConstraint.h"
#include "uikit/theme/Styles.h"

namespace halvoran::forms {
namespace {

using form_input::bodySize;

// Smaller than the field font: with a 17-point body size it is (17 − 2) × 0.87 = 13.05 points.
ui::Font checkboxLabelFont() {
  return ui::Font::systemFont((bodySize() - 2) * CheckboxView::kLabelFontFactor);
}

}  // namespace

CheckboxView::CheckboxView(Tag) : View(ui::Rect{}) {}

std::shared_ptr<CheckboxView> CheckboxView::make(CheckBoxConfig config) {
  auto view = std::make_shared<CheckboxView>(Tag{});
  // The state is taken from the config before anything is drawn, so showState picks the configured
  // picture.
  view->isSelected_ = config.isSelected;
  view->config_ = std::move(config);
  view->showState();
  view->setupView();
  auto tap = std::make_shared<ui::TapGestureRecognizer>();
  // The target is handed over as a weak pointer to the view itself, since the view goes on to hold
  // the recognizer.
  tap->addTarget(std::weak_ptr<CheckboxView>(view), &CheckboxView::checkButtonTapped);
  view->addGestureRecognizer(tap);
  // The text is set here rather than in setupView, which only fills the accessibility label;
  // sizeToFit then sizes the label for the wrapped text.
  view->label_->setText(view->config_.labelText);
  view->label_->sizeToFit();
  return view;
}

void CheckboxView::setupView() {
  // One accessibility element with button traits, so assistive tools read the label text and act
  // on the whole control rather than on its parts.
  setIsAccessibilityElement(true);
  setAccessibilityLabel(config_.labelText);
  setAccessibilityTraits(ui::accessibilityTraitButton);
  setBackgroundColor(ui::Color::clear());
  label_->setNumberOfLines(0);
  label_->setTextColor(uikit::Styles::color(uikit::Styles::Color::text));
  label_->setFont(checkboxLabelFont());
  label_->setAdjustsFontSizeToFitWidth(true);
  label_->setUserInteractionEnabled(true);
  checkButton_->setBackgroundColor(ui::Color::clear());
  const auto container = std::make_shared<ui::View>();
  container->setBackgroundColor(ui::Color::clear());
  addSubview(container);
  // Added in this order, the mark lies over the box; the clear tap area spans from the container's
  // left edge to 10 points past the box, which is exactly where the label begins.
  for (const auto& part : {checkbox_, std::static_pointer_cast<ui::View>(checkmark_), checkButton_,
                           std::static_pointer_cast<ui::View>(label_)}) {
    container->addSubview(part);
  }
  constrain(container);
}

// The box sits at the top of the label's first line; the height follows the wrapped text, with a
// minimum worked out now.
void CheckboxView::constrain(const std::shared_ptr<ui::View>& container) {
  // The layout is made only with constraints, so autoresizing masks must not add constraints of
  // their own.
  for (const auto& v : {container, checkbox_, std::static_pointer_cast<ui::View>(checkmark_),
                        checkButton_, std::static_pointer_cast<ui::View>(label_)}) {
    v->setTranslatesAutoresizingMaskIntoConstraints(false);
  }
  // The minimum height is fixed now: with a 17-point body size the container is at least 2 × 15 =
  // 30 points tall, room for the 24-point box even when the label holds one short line.
  ui::LayoutConstraint::activate({
      container->leftAnchor().constraintEqualTo(leftAnchor(), config_.padding),
      container->rightAnchor().constraintEqualTo(rightAnchor(), -config_.padding),
      container->topAnchor().constraintEqualTo(topAnchor()),
      container->bottomAnchor().constraintEqualTo(bottomAnchor()),
      container->heightAnchor().constraintGreaterThanOrEqualToConstant(2 * (bodySize() - 2)),
      checkbox_->widthAnchor().constraintEqualToConstant(kBoxSide),
      checkbox_->heightAnchor().constraintEqualToConstant(kBoxSide),
      checkbox_->leftAnchor().constraintEqualTo(container->leftAnchor()),
      checkbox_->topAnchor().constraintEqualTo(label_->topAnchor()),
      checkmark_->widthAnchor().constraintEqualToConstant(kMarkSide),
      checkmark_->heightAnchor().constraintEqualToConstant(kMarkSide),
      checkmark_->centerXAnchor().constraintEqualTo(checkbox_->centerXAnchor()),
      checkmark_->centerYAnchor().constraintEqualTo(checkbox_->centerYAnchor()),
      checkButton_->topAnchor().constraintEqualTo(container->topAnchor()),
      checkButton_->leftAnchor().constraintEqualTo(container->leftAnchor()),
      checkButton_->bottomAnchor().constraintEqualTo(container->bottomAnchor()),
      checkButton_->rightAnchor().constraintEqualTo(checkbox_->rightAnchor(), kLabelGap),
      label_->leftAnchor().constraintEqualTo(checkbox_->rightAnchor(), kLabelGap),
      label_->rightAnchor().constraintEqualTo(container->rightAnchor()),
      label_->topAnchor().constraintEqualTo(container->topAnchor()),
      label_->bottomAnchor().constraintEqualTo(container->bottomAnchor()),
  });
}

void CheckboxView::toggle() {
  isSelected_ = !isSelected_;
  showState();
  config_.isSelected = isSelected_;
  // The delegate is told last, so isSelected and config already hold the new state when it reads
  // them; with no delegate, or one already gone, the box still flips.
  if (const auto d = delegate()) d->checkBoxDidChange(isSelected_);
}

void CheckboxView::untick() {
  // Calling this on an unticked box changes nothing that can be seen.
  isSelected_ = false;
  config_.isSelected = false;
  showState();
}

void CheckboxView::setLabelText(std::string text) {
  // The config is updated first, and the label and the accessibility label both read from it.
  config_.labelText = std::move(text);
  label_->setText(config_.labelText);
  label_->sizeToFit();
  setAccessibilityLabel(config_.labelText);
}

void CheckboxView::showState() {
  // One image view shows both states; only its picture is swapped.
  checkmark_->setImage(isSelected_ ? uikit::Styles::checkBoxSelectedImage()
                                   : uikit::Styles::checkBoxUnselectedImage());
}

void CheckboxView::traitCollectionDidChange(const std::optional<ui::TraitCollection>& previous) {
  View::traitCollectionDidChange(previous);
  // Re-derives the label font from the new body size after a text size change.
  label_->setFont(checkboxLabelFont());
}

}  // namespace halvoran::forms
