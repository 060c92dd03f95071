/*
 * Builds the bar. make constructs it through the private tag and runs setUp once, which clears the
 * background, loads the chevron as a template image tinted white and pins it as a fixed square at
 * the trailing edge.
 */
#include "conversation/views/StreamInfoTopBarView.h"

#include "uikit/theme/Styles.h"

namespace halvoran::conversation {

std::shared_ptr<StreamInfoTopBarView> StreamInfoTopBarView::make() {
  auto bar = std::make_shared<StreamInfoTopBarView>(Tag{});
  bar->setUp();
  return bar;
}

void StreamInfoTopBarView::setUp() {
  setBackgroundColor(ui::Color::clear());
  // When the bundle has no such image, the chevron view stays empty but is still laid out.
  if (const auto chevron = uikit::Styles::bundleImage("downChevron")) {
    chevronView_->setImage(chevron->withRenderingMode(ui::RenderingMode::alwaysTemplate));
  }
  chevronView_->setTintColor(ui::Color::white());
  chevronView_->setTranslatesAutoresizingMaskIntoConstraints(false);
  addSubview(chevronView_);
  // With top and bottom pinned and the height fixed, the constraints ask for a bar 40 + 2 × 5 = 50
  // points tall.
  ui::LayoutConstraint::activate({
      chevronView_->trailingAnchor().constraintEqualTo(trailingAnchor(), -kTrailingInset),
      chevronView_->topAnchor().constraintEqualTo(topAnchor(), kVerticalInset),
      chevronView_->bottomAnchor().constraintEqualTo(bottomAnchor(), -kVerticalInset),
      chevronView_->widthAnchor().constraintEqualToConstant(kChevronSide),
      chevronView_->heightAnchor().constraintEqualToConstant(kChevronSide),
  });
}

}  // namespace halvoran::conversation
