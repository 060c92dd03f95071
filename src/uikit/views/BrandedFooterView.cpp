/*
 * Builds a fixed-height footer: the logo as a faded template image tinted coal_50 on the dark
 * background, and a second view below it that carries the same colour two screen heights down.
 * make() constructs with the height forced to kHeight, then runs the virtual setupViews once.
 * layoutSubviews keeps the width equal to the superview's.
 */
#include "uikit/views/BrandedFooterView.h"

#include "platform/ui/app/Screen.h"
#include "uikit/theme/Styles.h"

namespace halvoran::uikit {

// Only the frame's origin and width are kept; {0, 0, 320, 40} becomes {0, 0, 320, 155}.
BrandedFooterView::BrandedFooterView(Tag, ui::Rect frame)
    : View(ui::Rect{frame.origin, {frame.size.width, kHeight}}) {}

std::shared_ptr<BrandedFooterView> BrandedFooterView::make(ui::Rect frame) {
  auto footer = std::make_shared<BrandedFooterView>(Tag{}, frame);
  footer->setupViews();
  return footer;
}

void BrandedFooterView::setupViews() {
  const auto background = Styles::color(Styles::Color::backgroundDark);
  // Not clipped, so the extended view, placed below the bottom edge, stays visible.
  setClipsToBounds(false);
  setBackgroundColor(background);
  extendedView_->setBackgroundColor(background);
  // The brand's name is the same in every language.
  logo_->setIsAccessibilityElement(true);
  logo_->setAccessibilityLabel("Halvoran");
  logo_->setAccessibilityTraits(ui::accessibilityTraitImage);
  // Only the logo is offered to accessibility, not the extended view.
  setAccessibilityElements(std::vector<std::shared_ptr<View>>{logo_});
  const auto picture = ui::Image::named("MainLogo");
  // A missing asset leaves the image empty; template mode lets the tint colour the logo.
  logo_->setImage(picture
                      ? std::optional(picture->withRenderingMode(ui::RenderingMode::alwaysTemplate))
                      : std::nullopt);
  logo_->setContentMode(ui::ContentMode::scaleAspectFit);
  logo_->setAlpha(0.3);
  logo_->setTintColor(Styles::color(Styles::Color::coal_50));
  addSubview(logo_);
  addSubview(extendedView_);
  for (const auto& view : {std::static_pointer_cast<View>(logo_), extendedView_}) {
    view->setTranslatesAutoresizingMaskIntoConstraints(false);
  }
  // The extended view starts at the footer's bottom and is twice the main screen's height,
  // measured once here.
  ui::LayoutConstraint::activate({
      logo_->centerXAnchor().constraintEqualTo(centerXAnchor()),
      logo_->centerYAnchor().constraintEqualTo(centerYAnchor()),
      logo_->widthAnchor().constraintEqualTo(widthAnchor()),
      logo_->heightAnchor().constraintEqualToConstant(35),
      extendedView_->topAnchor().constraintEqualTo(bottomAnchor()),
      extendedView_->heightAnchor().constraintEqualToConstant(
          ui::Screen::main().bounds().size.height * 2),
      extendedView_->widthAnchor().constraintEqualTo(widthAnchor()),
  });
}

void BrandedFooterView::layoutSubviews() {
  View::layoutSubviews();
  // Without a superview the frame is left as it is.
  if (const auto parent = superview()) {
    auto frame = this->frame();
    frame.size.width = parent->frame().size.width;
    setFrame(frame);
  }
}

}  // namespace halvoran::uikit
