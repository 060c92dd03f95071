#pragma once

#include <memory>

#include "platform/ui/values/Color.h"
#include "platform/ui/view/View.h"

namespace halvoran::uikit {

// A waiting animation: two rings that grow from a tenth of the view's size and fade, one after the
// other, in an endless six-second cycle.
class PulsatingLoaderView : public ui::View {
  struct Tag {};

 public:
  struct Style {
    ui::Color borderColor;
    ui::CGFloat borderWidth = 0;
  };
  // White rings 4 points wide, unless the style table holds a `Style` for this view.
  static Style defaultStyle() { return {ui::Color::white(), 4}; }
  static Style style();

  PulsatingLoaderView(Tag, const ui::Color& color);
  static std::shared_ptr<PulsatingLoaderView> make(const ui::Color& color);

  const std::shared_ptr<ui::View>& circle1() const { return circle1_; }
  const std::shared_ptr<ui::View>& circle2() const { return circle2_; }

  // Sizes the rings to the current bounds and starts the cycle again from the smallest rings.
  void startAnimating();

 private:
  std::shared_ptr<ui::View> circle1_;
  std::shared_ptr<ui::View> circle2_;
};

}  // namespace halvoran::uikit
