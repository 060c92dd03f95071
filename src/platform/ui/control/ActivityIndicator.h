/*
 * Declares a spinner view whose visibility follows its animating state: starting shows it, and
 * stopping hides it while hidesWhenStopped is set, which it is by default.
 */
#pragma once

#include <optional>

#include "platform/ui/values/Color.h"
#include "platform/ui/view/View.h"

namespace halvoran::ui {

enum class ActivityIndicatorStyle { medium, large };

// A spinner. While stopped with hidesWhenStopped it is hidden; starting shows it.
class ActivityIndicator : public View {
 public:
  explicit ActivityIndicator(ActivityIndicatorStyle style = ActivityIndicatorStyle::medium);

  ActivityIndicatorStyle style() const { return style_; }
  void setStyle(ActivityIndicatorStyle style) { style_ = style; }
  const std::optional<Color>& color() const { return color_; }
  void setColor(std::optional<Color> color) { color_ = std::move(color); }
  bool hidesWhenStopped() const { return hidesWhenStopped_; }
  void setHidesWhenStopped(bool on);
  bool isAnimating() const { return animating_; }
  void startAnimating();
  void stopAnimating();

  // 37 by 37 points for the large style, else 20 by 20.
  Size intrinsicContentSize() const override;

 private:
  ActivityIndicatorStyle style_;
  std::optional<Color> color_;
  // Default true, matching the hidden state the constructor sets.
  bool hidesWhenStopped_ = true;
  bool animating_ = false;
};

}  // namespace halvoran::ui
