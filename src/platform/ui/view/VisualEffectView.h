#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/view/View.h"

namespace halvoran::ui {

// What a visual effect view applies to what lies behind it; recorded, not rendered.
struct VisualEffect {
  enum class Kind { blur, vibrancy };
  Kind kind = Kind::blur;
  std::string style;  // the effect's style name, as the caller gave it
  friend bool operator==(const VisualEffect&, const VisualEffect&) = default;
};

// A view that blurs or tints what lies behind it. Subviews go into `contentView()`, which fills it.
class VisualEffectView : public View {
 public:
  explicit VisualEffectView(std::optional<VisualEffect> effect = std::nullopt)
      : effect_(std::move(effect)) {}

  const std::optional<VisualEffect>& effect() const { return effect_; }
  void setEffect(std::optional<VisualEffect> effect) { effect_ = std::move(effect); }
  // Made on first use, as the first subview, with this view's bounds.
  std::shared_ptr<View> contentView();

 private:
  std::optional<VisualEffect> effect_;
  std::shared_ptr<View> contentView_;
};

}  // namespace halvoran::ui
