#pragma once

#include <memory>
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

// The layer properties a view exposes, and the layers drawn into it (sublayers, a tree of their
// own that views do not see). Colours here are snapshots resolved when set, so views set them
// again when their traits change. Sublayers are made with std::make_shared and held by their
// superlayer.
struct Layer {
  Layer() = default;
  Layer(const Layer&) = default;
  Layer(Layer&&) = default;
  Layer& operator=(const Layer&) = default;
  Layer& operator=(Layer&&) = default;
  virtual ~Layer() = default;

  // Where a sublayer sits in its superlayer; a view's own layer follows the view instead.
  Rect frame;
  float opacity = 1;
  std::optional<ResolvedColor> backgroundColor;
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
  // Applied to the sublayers when drawn.
  Transform3D sublayerTransform;
  std::vector<std::shared_ptr<Layer>> sublayers;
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
  // Drops the animations that have run their course at media time `now` and ask to be removed.
  void removeCompletedAnimations(double now) {
    std::erase_if(animations, [&](const auto& entry) {
      return entry.second.removedOnCompletion && entry.second.isComplete(now);
    });
  }

  void addSublayer(std::shared_ptr<Layer> layer) {
    if (!layer || layer.get() == this) return;
    removeSublayer(*layer);
    sublayers.push_back(std::move(layer));
  }
  void removeSublayer(const Layer& layer) {
    std::erase_if(sublayers, [&](const auto& sub) { return sub.get() == &layer; });
  }
  void removeAllSublayers() { sublayers.clear(); }

  friend bool operator==(const Layer&, const Layer&) = default;
};

}  // namespace halvoran::ui
