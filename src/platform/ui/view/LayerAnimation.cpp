/*
 * Resolves named timing curves to Bézier control points, decides when a layer animation has ended,
 * and reads the media clock from the runtime scheduler's uptime.
 */
#include "platform/ui/view/LayerAnimation.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/dispatch/Runtime.h"

namespace halvoran::ui {

namespace {
// The platform's duration for an animation that gives none.
constexpr double kDefaultLayerDuration = 0.25;
}  // namespace

TimingFunction TimingFunction::named(const std::string& name) {
  if (name == "linear") return {name, 0, 0, 1, 1};
  if (name == "easeIn") return {name, 0.42, 0, 1, 1};
  if (name == "easeOut") return {name, 0, 0, 0.58, 1};
  if (name == "easeInEaseOut") return {name, 0.42, 0, 0.58, 1};
  // Any unknown name falls back to the default curve.
  return {"default", 0.25, 0.1, 0.25, 1};
}

bool LayerAnimation::isComplete(double now) const {
  if (std::isinf(repeatCount)) return false;
  const double once = duration > 0 ? duration : kDefaultLayerDuration;
  // A repeat count below one still runs one full pass. Duration 2, repeatCount 3 and begin 10
  // complete at 16.
  const double total = once * std::max(1.0, repeatCount);
  return now >= beginTime + total;
}

double currentMediaTime() {
  const auto uptime = platform::Runtime::shared()->scheduler()->uptime();
  return std::chrono::duration<double>(uptime).count();
}

}  // namespace halvoran::ui
