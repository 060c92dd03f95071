/*
 * Builds and drives the translation block. make lays out the card and its column once, then styles
 * them. Styling runs again on every trait change and resets the labels so that only the footer
 * shows. The show methods and clear then switch the block's and the labels' visibility and text
 * for each event. showTranslationState chooses between a translation, the pending notice and
 * hiding the block.
 */
#include "conversation/views/TranslatedMessageView.h"

#include <string>

#include "conversation/views/SmallBodySize.h"
#include "platform/texts/ConversationTexts.h"
#include "uikit/theme/Styles.h"

namespace halvoran::conversation {
namespace {

using texts::EventStreamStrings;
using uikit::Styles;

// Shared by style and showPending, so both write the same notice.
std::string pendingText() {
  return texts::localized(EventStreamStrings::pendingTranslation, "Pending...");
}

// Every label gets the theme's text colour, natural alignment and unlimited word-wrapped lines, so
// a long translation makes the card taller instead of being cut off.
void styleLabel(ui::Label& label, ui::Font font) {
  label.setFont(std::move(font));
  label.setTextColor(Styles::color(Styles::Color::text));
  label.setTextAlignment(ui::TextAlignment::natural);
  label.setNumberOfLines(0);
  label.setLineBreakMode(ui::LineBreakMode::byWordWrapping);
}

}  // namespace

std::shared_ptr<TranslatedMessageView> TranslatedMessageView::make() {
  auto view = std::make_shared<TranslatedMessageView>(Tag{});
  // Runs the one-time layout, then the first styling, which later trait changes repeat on the same
  // views.
  view->layOut();
  view->style();
  return view;
}

// The card and its column are made once: a trait change restyles them rather than stacking a new
// card over the old one.
void TranslatedMessageView::layOut() {
  container_->setTranslatesAutoresizingMaskIntoConstraints(false);
  addSubview(container_);
  stack_->setAxis(ui::LayoutAxis::vertical);
  stack_->setAlignment(ui::StackAlignment::fill);
  stack_->setDistribution(ui::StackDistribution::fill);
  stack_->setSpacing(kSpacing);
  stack_->setTranslatesAutoresizingMaskIntoConstraints(false);
  container_->addSubview(stack_);
  for (const auto& label : {bodyLabel_, pendingLabel_, footerLabel_}) {
    stack_->addArrangedSubview(label);
  }
  // The card fills the view except for 20 points at the leading edge. The column sits 10 points
  // inside the card at the top and bottom and 15 at the sides.
  ui::LayoutConstraint::activate({
      container_->topAnchor().constraintEqualTo(topAnchor()),
      container_->bottomAnchor().constraintEqualTo(bottomAnchor()),
      container_->trailingAnchor().constraintEqualTo(trailingAnchor()),
      container_->leadingAnchor().constraintEqualTo(leadingAnchor(), kLeadingInset),
      stack_->topAnchor().constraintEqualTo(container_->topAnchor(), kVerticalPadding),
      stack_->bottomAnchor().constraintEqualTo(container_->bottomAnchor(), -kVerticalPadding),
      stack_->leadingAnchor().constraintEqualTo(container_->leadingAnchor(), kHorizontalPadding),
      stack_->trailingAnchor().constraintEqualTo(container_->trailingAnchor(), -kHorizontalPadding),
  });
}

void TranslatedMessageView::style() {
  container_->layer().cornerRadius = kCornerRadius;
  container_->setBackgroundColor(Styles::color(Styles::Color::backgroundDark));
  // Example: with a 17-point body size, each label gets (17 − 2) × 0.87 = 13.05 points.
  const auto size = smallBodySize() * kTextFactor;
  styleLabel(*bodyLabel_, ui::Font::systemFont(size));
  styleLabel(*pendingLabel_, ui::Font::systemFont(size));
  styleLabel(*footerLabel_, ui::Font::italicSystemFont(size));
  pendingLabel_->setText(pendingText());
  footerLabel_->setText(texts::localized(EventStreamStrings::automaticTranslation,
                                         "Provided via automatic translation"));
  // Hiding the body and the notice here means a trait change also removes a translation that was
  // showing, until an owner calls a show method again.
  bodyLabel_->setText(std::nullopt);
  bodyLabel_->setHidden(true);
  pendingLabel_->setHidden(true);
}

void TranslatedMessageView::traitCollectionDidChange(
    const std::optional<ui::TraitCollection>& previous) {
  // The base class handles the change first; the restyle follows.
  ui::View::traitCollectionDidChange(previous);
  style();
}

void TranslatedMessageView::showTranslation(const model::TranslatedMessage& translated) {
  // Does not unhide the block itself: showTranslationState calls setHidden(false) before calling
  // this.
  pendingLabel_->setHidden(true);
  bodyLabel_->setHidden(false);
  bodyLabel_->setText(translated.body);
}

void TranslatedMessageView::showPending() {
  // Unlike showTranslation, this makes the block visible itself.
  setHidden(false);
  bodyLabel_->setHidden(true);
  // A reused row's notice was emptied with the rest: it is written again.
  pendingLabel_->setText(pendingText());
  pendingLabel_->setHidden(false);
}

void TranslatedMessageView::showTranslationState(const model::StreamEvent& event) {
  if (event.translatedMessage) {
    setHidden(false);
    showTranslation(*event.translatedMessage);
  } else if (event.translate.value_or(false)) {
    showPending();
  } else {
    setHidden(true);
  }
}

void TranslatedMessageView::clear() {
  setHidden(true);
  // The footer is the block's own caption: it stays.
  bodyLabel_->setText(std::nullopt);
  pendingLabel_->setText(std::nullopt);
  for (const auto& label : {bodyLabel_, pendingLabel_}) label->setHidden(true);
}

}  // namespace halvoran::conversation
