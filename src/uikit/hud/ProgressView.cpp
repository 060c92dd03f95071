/*
 * Draws a progress ring of two stroked circles with a centred percentage label. Each drawing pass
 * calls setupLayers, which first removes every subview and sublayer and then adds the rings and
 * the label again, so repeated passes never stack copies. setProgress animates the inner ring's
 * strokeEnd from the stored progress to the new value and stores that value for the next call.
 */
#include "uikit/hud/ProgressView.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace halvoran::uikit {

void ProgressView::draw(ui::Rect rect) {
  ui::View::draw(rect);
  setupLayers();
}

void ProgressView::setupLayers() {
  // Iterates over a copy, because removeFromSuperview changes the subview list.
  for (const auto& sub : std::vector(subviews())) sub->removeFromSuperview();
  layer().removeAllSublayers();

  const ui::CGFloat w = frame().width(), h = frame().height();
  const ui::Point center{w / 2, h / 2};
  constexpr double kTop = -std::numbers::pi / 2;
  const auto ring = [&](ui::ShapeLayer& ring, ui::CGFloat radius, ui::CGFloat width) {
    ring.path = ui::BezierPath::arc(center, radius, kTop, kTop + 2 * std::numbers::pi, true);
    ring.fillColor = ui::Color::clear().cgColor();
    ring.lineWidth = width;
    ring.strokeColor = color.cgColor();
  };
  ring(*layerCircle, w / 2, 3);
  ring(*layerProgress, w / 2 - 5, 7);
  // The ring's own strokeEnd stays 0; the kept animation from setProgress is what shows the
  // progress.
  layerProgress->strokeEnd = 0;
  layer().addSublayer(layerCircle);
  layer().addSublayer(layerProgress);

  labelPercentage->setFrame(bounds());
  labelPercentage->setTextColor(color);
  labelPercentage->setTextAlignment(ui::TextAlignment::center);
  addSubview(labelPercentage);
}

void ProgressView::setProgress(ui::CGFloat value, double duration) {
  auto animation = ui::LayerAnimation::basic("strokeEnd");
  animation.duration = duration;
  // Starting from the stored value lets each update continue from where the last one ended.
  animation.fromValue = progress;
  animation.toValue = value;
  animation.fillMode = ui::FillMode::both;
  animation.removedOnCompletion = false;
  layerProgress->add(std::move(animation), "animation");
  progress = value;
  labelPercentage->setText(percentageText(value));
}

std::string percentageText(ui::CGFloat value) {
  // 0.456 gives "45%", 1.2 gives "100%" and NaN gives "0%".
  const ui::CGFloat part = std::isnan(value) ? 0 : std::clamp(value, 0.0, 1.0);
  return std::to_string(static_cast<int>(part * 100)) + "%";
}

}  // namespace halvoran::uikit
