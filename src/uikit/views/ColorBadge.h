#pragma once

#include <memory>
#include <string>

#include "platform/ui/values/Color.h"
#include "platform/ui/view/Label.h"
#include "platform/ui/view/View.h"

namespace halvoran::uikit {

// A small pill-shaped coloured tag with one line of white text, padded by half its height on each
// side.
class ColorBadge : public ui::View {
  struct Tag {};

 public:
  ColorBadge(Tag, ui::Rect frame);
  static std::shared_ptr<ColorBadge> make(ui::Rect frame = {});

  const std::shared_ptr<ui::Label>& label() const { return label_; }
  const ui::ConstraintPtr& lblConstLeading() const { return lblConstLeading_; }
  const ui::ConstraintPtr& lblConstTrailing() const { return lblConstTrailing_; }

  // Shows `text` on `color`. The first call places the label; later calls change text and colour
  // only.
  void configure(const std::string& text, const ui::Color& color);

  void layoutSubviews() override;

 private:
  void placeLabel();

  std::shared_ptr<ui::Label> label_;
  ui::ConstraintPtr lblConstLeading_;
  ui::ConstraintPtr lblConstTrailing_;
};

}  // namespace halvoran::uikit
