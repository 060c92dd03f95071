/*
 * Builds the two buttons that float over the viewer's picture, each pinned to the root view's safe
 * area. setUpViewerShareButton returns its trailing constraint, so the caller can later move the
 * button by changing the constant. The close button's constraints are not handed back.
 */
#include "uikit/viewer/ViewerButtons.h"

#include "platform/texts/SharedTexts.h"
#include "uikit/theme/Styles.h"

namespace halvoran::uikit {

void setUpViewerCloseButton(ui::View& root, const std::shared_ptr<ui::Button>& button) {
  // The same localized title serves as the button's accessibility label, with "Close" as the
  // fallback text.
  const auto title = texts::localized(texts::SharedStrings::closeButtonTitle, "Close");
  button->setTitle(title, ui::controlStateNormal);
  button->setAccessibilityLabel(title);
  button->setTitleColor(ui::Color::white(), ui::controlStateNormal);
  button->setBackgroundColor(ui::Color::black().withAlphaComponent(0.4));
  // A radius of 15 on the 30-point height gives fully rounded ends.
  button->layer().cornerRadius = 15;
  button->layer().cornerCurve = ui::CornerCurve::circular;
  button->setContentEdgeInsets({5, 10, 5, 10});
  root.addSubview(button);
  button->setTranslatesAutoresizingMaskIntoConstraints(false);
  const auto safe = root.safeAreaLayoutGuide();
  ui::LayoutConstraint::activate({
      button->heightAnchor().constraintEqualToConstant(30),
      button->topAnchor().constraintEqualTo(safe->topAnchor(), 2),
      button->trailingAnchor().constraintEqualTo(safe->trailingAnchor(), -20),
  });
}

ui::ConstraintPtr setUpViewerShareButton(ui::View& root, const std::shared_ptr<ui::Button>& button,
                                         ui::CGFloat trailing) {
  button->setImage(ui::Image::systemNamed("square.and.arrow.up", {.weight = ui::FontWeight::bold}),
                   ui::controlStateNormal);
  button->setAccessibilityLabel(texts::localized(texts::SharedStrings::shareButton, "Share"));
  button->setTintColor(ui::Color::white());
  button->setBackgroundColor(Styles::color(Styles::Color::primary));
  // A radius of 30 is half the 60-point side, which makes the button a circle.
  button->layer().cornerRadius = 30;
  button->layer().cornerCurve = ui::CornerCurve::circular;
  root.addSubview(button);
  button->setTranslatesAutoresizingMaskIntoConstraints(false);
  const auto safe = root.safeAreaLayoutGuide();
  // This constraint is created apart from the batch so it can be returned. A negative `trailing`
  // keeps the button inside the safe area, and a positive one places it beyond the trailing edge.
  auto trailingConstraint =
      button->trailingAnchor().constraintEqualTo(safe->trailingAnchor(), trailing);
  ui::LayoutConstraint::activate({
      button->widthAnchor().constraintEqualToConstant(60),
      button->heightAnchor().constraintEqualToConstant(60),
      button->bottomAnchor().constraintEqualTo(safe->bottomAnchor(), -30),
      trailingConstraint,
  });
  return trailingConstraint;
}

}  // namespace halvoran::uikit
