/*
 * Builds two invisible ring views in the constructor, filled with the view's own colour and
 * bordered from the style. startAnimating sizes each ring to the bounds, rounds it to a circle,
 * shrinks it to 0.1 and adds it. One repeating six-second keyframe animation then fades each ring
 * in and grows it to full size while fading it out, the second ring starting a fifth of the way
 * in.
 */
#include "uikit/views/PulsatingLoaderView.h"

#include "platform/ui/animation/Animator.h"
#include "uikit/theme/StyleTable.h"

namespace halvoran::uikit {
namespace {

constexpr double kCycleSeconds = 6.0;
constexpr ui::CGFloat kSmallestScale = 0.1;

}  // namespace

PulsatingLoaderView::Style PulsatingLoaderView::style() {
  return styleOf<PulsatingLoaderView>();
}

PulsatingLoaderView::PulsatingLoaderView(Tag, const ui::Color& color)
    : circle1_(std::make_shared<ui::View>()), circle2_(std::make_shared<ui::View>()) {
  setBackgroundColor(color);
  const Style ring = style();
  for (const auto& circle : {circle1_, circle2_}) {
    // Filled with the view's own colour, so only the border reads as a ring.
    circle->setBackgroundColor(backgroundColor());
    circle->setAlpha(0);
    circle->layer().borderColor = ring.borderColor.cgColor();
    circle->layer().borderWidth = ring.borderWidth;
  }
}

std::shared_ptr<PulsatingLoaderView> PulsatingLoaderView::make(const ui::Color& color) {
  return std::make_shared<PulsatingLoaderView>(Tag{}, color);
}

void PulsatingLoaderView::startAnimating() {
  for (const auto& circle : {circle1_, circle2_}) {
    // Bounds are read here, so the view needs its final size before this call.
    circle->setFrame(bounds());
    circle->layer().cornerRadius = bounds().height() * 0.5;
    circle->layer().cornerCurve = ui::CornerCurve::circular;
    circle->setTransform(ui::AffineTransform::scale(kSmallestScale, kSmallestScale));
    addSubview(circle);
  }
  const auto grownAndFaded = [](ui::View& circle) {
    circle.setTransform(ui::AffineTransform::identity());
    circle.setAlpha(0);
  };
  ui::View::animateKeyframes(kCycleSeconds, 0, ui::animationRepeat, [&] {
    // Times are fractions of the 6-second cycle: ring 1 is fully shown by 0.6 s and grows and
    // fades back over the first 4.8 s; ring 2 starts at 1.2 s.
    ui::View::addKeyframe(0.0, 0.1, [&] { circle1_->setAlpha(1); });
    ui::View::addKeyframe(0.0, 0.8, [&] { grownAndFaded(*circle1_); });
    ui::View::addKeyframe(0.2, 0.1, [&] { circle2_->setAlpha(1); });
    ui::View::addKeyframe(0.2, 1.0, [&] { grownAndFaded(*circle2_); });
  });
}

}  // namespace halvoran::uikit
