#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ui/values/Color.h"
#include "platform/ui/values/Geometry.h"
#include "platform/ui/view/LayerAnimation.h"

namespace halvoran::ui {

enum class CornerCurve { circular, continuous };

// The layer properties a view exposes. Colours here are snapshots resolved when set, so views
// set them again when their traits change.
struct Layer {
  CGFloat cornerRadius = 0;
  CornerCurve cornerCurve = CornerCurve::circular;
  CGFloat borderWidth = 0;
  std::optional<ResolvedColor> borderColor;
  bool masksToBounds = false;
  // Absent means the default, opaque black.
  std::optional<ResolvedColor> shadowColor;
  float shadowOpacity = 0;
  Size shadowOffset{0, -3};
  CGFloat shadowRadius = 3;
  Transform3D sublayerTransform;
  // Animations by key, in the order added; adding under a used key replaces that animation.
  std::vector<std::pair<std::string, LayerAnimation>> animations;

  void add(LayerAnimation animation, std::string key) {
    removeAnimation(key);
    animations.emplace_back(std::move(key), std::move(animation));
  }
  const LayerAnimation* animation(std::string_view key) const {
    for (const auto& [k, a] : animations) {
      if (k == key) return &a;
    }
    return nullptr;
  }
  void removeAnimation(std::string_view key) {
    std::erase_if(animations, [&](const auto& entry) { return entry.first == key; });
  }
  void removeAllAnimations() { animations.clear(); }

  friend bool operator==(const Layer&, const Layer&) = default;
};

}  // namespace halvoran::ui
