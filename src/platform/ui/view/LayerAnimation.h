#pragma once

#include <limits>
#include <string>

namespace halvoran::ui {

// A layer animation or transition, kept as a record under its key (nothing is drawn).
struct LayerAnimation {
  enum class Kind { transition, basic, keyframe, group };
  static constexpr double repeatForever = std::numeric_limits<double>::infinity();

  Kind kind = Kind::basic;
  std::string type;     // transitions: "fade", …
  std::string keyPath;  // property animations: "opacity", "transform.scale", …
  double duration = 0;
  double repeatCount = 0;
  std::string timingFunction;

  static LayerAnimation fade(double duration) {
    return {Kind::transition, "fade", "", duration, 0, ""};
  }
  friend bool operator==(const LayerAnimation&, const LayerAnimation&) = default;
};

}  // namespace halvoran::ui
