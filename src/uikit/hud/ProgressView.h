#pragma once

#include <memory>
#include <string>

#include "platform/ui/values/Color.h"
#include "platform/ui/view/Label.h"
#include "platform/ui/view/ShapeLayer.h"
#include "platform/ui/view/View.h"

namespace halvoran::uikit {

// The HUD's progress ring: a thin outer ring, a thick inner ring that grows with the progress,
// and the percentage in the middle. The rings are rebuilt on every drawing pass; the progress
// lives as long as the view, so each update animates on from the last value.
class ProgressView : public ui::View {
 public:
  ProgressView() = default;
  explicit ProgressView(ui::Rect frame) : ui::View(frame) {}

  ui::Color color = ui::Color::systemBackground();
  ui::CGFloat progress = 0;
  std::shared_ptr<ui::ShapeLayer> layerCircle = std::make_shared<ui::ShapeLayer>();
  std::shared_ptr<ui::ShapeLayer> layerProgress = std::make_shared<ui::ShapeLayer>();
  std::shared_ptr<ui::Label> labelPercentage = std::make_shared<ui::Label>();

  void draw(ui::Rect rect) override;
  virtual void setupLayers();
  // Animates the inner ring from the last value to `value` and shows the new percentage.
  virtual void setProgress(ui::CGFloat value, double duration);
};

// The whole percent below `value` × 100, followed by "%". The value is taken within 0 to 1 (an
// undefined value as 0) first, so any input gives a percentage between 0 and 100.
std::string percentageText(ui::CGFloat value);

}  // namespace halvoran::uikit
