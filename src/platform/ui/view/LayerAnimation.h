#pragma once

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/drawing/BezierPath.h"

namespace halvoran::ui {

// The pace of an animation: a named curve or a cubic Bézier through (0, 0), the two control
// points and (1, 1).
struct TimingFunction {
  std::string name;  // "linear", "easeIn", "easeOut", "easeInEaseOut", "default"; empty for custom
  double c1x = 0, c1y = 0, c2x = 1, c2y = 1;

  static TimingFunction named(const std::string& name);
  static TimingFunction controlPoints(double c1x, double c1y, double c2x, double c2y) {
    return {"", c1x, c1y, c2x, c2y};
  }
  static TimingFunction linear() { return named("linear"); }
  static TimingFunction easeIn() { return named("easeIn"); }
  static TimingFunction easeOut() { return named("easeOut"); }
  static TimingFunction easeInEaseOut() { return named("easeInEaseOut"); }

  friend bool operator==(const TimingFunction&, const TimingFunction&) = default;
};

// What an animation shows outside its active time.
enum class FillMode { removed, forwards, backwards, both };

// A layer animation or transition, kept as a record under its key (nothing is drawn). Adding one
// to a layer copies it, so one record can be configured once and added to several layers with
// different begin times.
struct LayerAnimation {
  enum class Kind { transition, basic, keyframe, group };
  static constexpr double repeatForever = std::numeric_limits<double>::infinity();
  // The largest finite single-precision count: repeats "practically for ever", yet differs from
  // repeatForever.
  static constexpr double repeatLargestFinite = std::numeric_limits<float>::max();

  Kind kind = Kind::basic;
  std::string type;     // transitions: "fade", …
  std::string keyPath;  // property animations: "opacity", "transform.scale", …
  double duration = 0;
  double repeatCount = 0;
  std::optional<TimingFunction> timingFunction;
  // On the media clock (currentMediaTime) for an animation added to a layer; relative to the
  // group's start for an animation inside a group.
  double beginTime = 0;
  FillMode fillMode = FillMode::removed;
  bool removedOnCompletion = true;

  // basic
  std::optional<double> fromValue, toValue, byValue;
  // keyframe: values at key times (or a path to follow), with the timing of each segment
  std::vector<double> keyTimes;
  std::vector<double> values;
  std::vector<TimingFunction> timingFunctions;
  std::optional<BezierPath> path;
  // group
  std::vector<LayerAnimation> animations;

  static LayerAnimation fade(double duration) {
    LayerAnimation a;
    a.kind = Kind::transition;
    a.type = "fade";
    a.duration = duration;
    return a;
  }
  static LayerAnimation basic(std::string keyPath) {
    LayerAnimation a;
    a.keyPath = std::move(keyPath);
    return a;
  }
  static LayerAnimation keyframe(std::string keyPath) {
    LayerAnimation a;
    a.kind = Kind::keyframe;
    a.keyPath = std::move(keyPath);
    return a;
  }
  static LayerAnimation group(std::vector<LayerAnimation> animations) {
    LayerAnimation a;
    a.kind = Kind::group;
    a.animations = std::move(animations);
    return a;
  }

  // Whether the animation has run its whole course at media time `now`: never for an endless
  // repeat; a duration of 0 counts as 0.25 s, as the platform does.
  bool isComplete(double now) const;

  friend bool operator==(const LayerAnimation&, const LayerAnimation&) = default;
};

// The media clock: seconds of the runtime scheduler's monotonic time (virtual in tests).
double currentMediaTime();

}  // namespace halvoran::ui
