/*
 * Builds the HUD's loading animations and result-icon strokes as shape layers added to a host
 * view's layer, all sized from the host's frame. drawLoadingAnimation picks one drawer per type;
 * each drawer makes its layers with shape(), builds a LayerAnimation from the keyframe, basic,
 * group and looping helpers, and attaches it under kAnimationKey. Drawers with several layers go
 * through staggered(), which gives every layer the same base time plus its own offset.
 * drawAnimatedIcon reveals each stroke of an icon by animating strokeEnd, one stroke after
 * another. symbolName maps an AlertIcon to a system symbol name through its position in kSymbols.
 */
#include "uikit/hud/HudAnimations.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <vector>

#include "platform/ui/view/LayerAnimation.h"
#include "platform/ui/view/ShapeLayer.h"
#include "platform/ui/view/View.h"

namespace halvoran::uikit {

using ui::BezierPath;
using ui::CGFloat;
using ui::LayerAnimation;
using ui::Point;
using ui::Rect;
using ui::ShapeLayer;
using ui::TimingFunction;

namespace {

constexpr double kPi = std::numbers::pi;
// The largest finite repeat count, used by looping() and circleRotateChase; circleStrokeSpin uses
// repeatForever instead.
constexpr double kRepeat = LayerAnimation::repeatLargestFinite;

const TimingFunction kT1 = TimingFunction::controlPoints(0.2, 0.68, 0.18, 1.08);
const TimingFunction kT2 = TimingFunction::controlPoints(0.21, 0.53, 0.56, 0.8);

// Looked up by the AlertIcon's underlying value, so the entries must stay in the enum's order; a
// new icon needs an entry at the same position and a larger kAlertIconCount.
constexpr std::array<std::string_view, kAlertIconCount> kSymbols = {
    "heart.fill",
    "doc.fill",
    "bookmark.fill",
    "moon.fill",
    "star.fill",
    "exclamationmark.triangle.fill",
    "flag.fill",
    "envelope.fill",
    "questionmark.diamond.fill",
    "bolt.fill",
    "shuffle",
    "eject.fill",
    "creditcard.fill",
    "rotate.right.fill",
    "hand.thumbsup.fill",
    "hand.thumbsdown.fill",
    "hand.raised.fill",
    "cart.fill",
    "magnifyingglass",
    "doc.on.doc.fill",
    "info.circle.fill",
    "video.slash.fill",
};

BezierPath circle(Point center, CGFloat radius) {
  // A full turn starting at angle 0, so the path closes on itself.
  return BezierPath::arc(center, radius, 0, 2 * kPi, false);
}

// A layer filled with the colour, or stroked with it (3 pt, no fill).
std::shared_ptr<ShapeLayer> shape(BezierPath path, Rect frame, const ui::Color& color,
                                  bool stroke = false) {
  auto layer = std::make_shared<ShapeLayer>();
  layer->frame = frame;
  layer->path = std::move(path);
  if (stroke) {
    // A stroked layer gets no fill, so only the outline of the path is drawn.
    layer->fillColor.reset();
    layer->strokeColor = color.cgColor();
    layer->lineWidth = 3;
  } else {
    layer->fillColor = color.cgColor();
  }
  return layer;
}

LayerAnimation keyframe(std::string keyPath, std::vector<double> keyTimes,
                        std::vector<double> values, std::vector<TimingFunction> timing,
                        double duration) {
  // Callers give one timing function per interval between key times (three key times, two
  // functions) or an empty list for none.
  auto a = LayerAnimation::keyframe(std::move(keyPath));
  a.keyTimes = std::move(keyTimes);
  a.values = std::move(values);
  a.timingFunctions = std::move(timing);
  a.duration = duration;
  return a;
}

LayerAnimation basic(std::string keyPath, double from, double to, double duration) {
  auto a = LayerAnimation::basic(std::move(keyPath));
  a.fromValue = from;
  a.toValue = to;
  a.duration = duration;
  return a;
}

// Every animation added by a loading drawer stays and repeats.
LayerAnimation looping(LayerAnimation a) {
  // Kept after completion so the layer does not jump back to its model values between repeats.
  a.removedOnCompletion = false;
  a.repeatCount = kRepeat;
  return a;
}

LayerAnimation group(std::vector<LayerAnimation> parts, double duration,
                     std::optional<TimingFunction> timing) {
  auto g = LayerAnimation::group(std::move(parts));
  g.duration = duration;
  g.timingFunction = std::move(timing);
  // Every group is looping, so its parts need no repeat settings of their own.
  return looping(std::move(g));
}

// Adds `count` layers, each with `animation` begun at now + offset(i).
void staggered(ui::View& host, int count,
               const std::function<std::shared_ptr<ui::Layer>(int)>& make, LayerAnimation animation,
               const std::function<double(int)>& offset) {
  // The clock is read once, so all layers share one base time and only the offsets set their
  // phase; an offset below zero gives a begin time before now, starting that layer partway through
  // its cycle.
  const double now = ui::currentMediaTime();
  for (int i = 0; i < count; ++i) {
    auto layer = make(i);
    animation.beginTime = now + offset(i);
    layer->add(animation, kAnimationKey);
    host.layer().addSublayer(std::move(layer));
  }
}

void horizontalCirclesPulse(ui::View& host, const ui::Color& color) {
  const CGFloat w = host.frame().width(), h = host.frame().height();
  // Three circles with 3 pt gaps fill the width: w = 60 gives s = 18 at x = 0, 21 and 42, each
  // centred vertically by (h − s) / 2.
  const CGFloat s = (w - 6) / 3;
  const auto animation =
      looping(keyframe("transform.scale", {0, 0.5, 1}, {1, 0.3, 1}, {kT1, kT1}, 1));
  staggered(
      host, 3,
      [&](int i) {
        return shape(circle({s / 2, s / 2}, s / 2), {(s + 3) * i, (h - s) / 2, s, s}, color);
      },
      animation, [](int i) { return -0.36 + 0.12 * i; });
}

void lineScaling(ui::View& host, const ui::Color& color) {
  const CGFloat w = host.frame().width(), h = host.frame().height();
  // Five bars of width b with four gaps of width b take 9b, the whole width: w = 45 gives b = 5
  // and bars at x = 0, 10, 20, 30 and 40.
  const CGFloat b = w / 9;
  const auto animation =
      looping(keyframe("transform.scale.y", {0, 0.5, 1}, {1, 0.4, 1}, {kT1, kT1}, 1));
  staggered(
      host, 5,
      [&](int i) {
        return shape(BezierPath::roundedRect({0, 0, b, h}, w / 2), {2 * b * i, 0, b, h}, color);
      },
      animation, [](int i) { return -0.5 + 0.1 * i; });
}

void singleCirclePulse(ui::View& host, const ui::Color& color) {
  const CGFloat w = host.frame().width(), h = host.frame().height();
  // One circle filling the host, growing from nothing while it fades out over the same second.
  auto layer = shape(circle({w / 2, h / 2}, w / 2), {0, 0, w, h}, color);
  layer->add(group({basic("transform.scale", 0, 1, 1), basic("opacity", 1, 0, 1)}, 1,
                   TimingFunction::easeInEaseOut()),
             kAnimationKey);
  host.layer().addSublayer(std::move(layer));
}

void multipleCirclePulse(ui::View& host, const ui::Color& color) {
  const CGFloat w = host.frame().width(), h = host.frame().height();
  const auto animation = group(
      {basic("transform.scale", 0, 1, 1), keyframe("opacity", {0, 0.05, 1}, {0, 1, 0}, {}, 1)}, 1,
      TimingFunction::linear());
  staggered(
      host, 3,
      [&](int) {
        auto layer = shape(circle({w / 2, h / 2}, w / 2), {0, 0, w, h}, color);
        // These layers begin 0, 0.3 and 0.6 s late; with opacity 0 the later ones stay invisible
        // until their animation starts.
        layer->opacity = 0;
        return layer;
      },
      animation, [](int i) { return 0.3 * i; });
}

// The two ripples: a scale from `smallest` and a fading opacity, both over `duration`.
LayerAnimation ripple(double smallest, double duration) {
  // The scale reaches full size at 70% of the duration, while the opacity keeps fading to 0 until
  // the end.
  return group({keyframe("transform.scale", {0, 0.7}, {smallest, 1}, {kT2}, duration),
                keyframe("opacity", {0, 0.7, 1}, {1, 0.7, 0}, {kT2, kT2}, duration)},
               duration, std::nullopt);
}

void circleScaleRipple(ui::View& host, const ui::Color& color, int count) {
  const CGFloat w = host.frame().width(), h = host.frame().height();
  // One ring starts at scale 0.1 and lasts 1 s; three rings start at scale 0 and last 1.25 s,
  // begun at 0, 0.2 and 0.4 s.
  const auto animation = count == 1 ? ripple(0.1, 1) : ripple(0, 1.25);
  const auto make = [&](int) {
    // Drawn stroked, so every ripple is an outline ring.
    return shape(circle({w / 2, h / 2}, w / 2), {0, 0, w, h}, color, true);
  };
  if (count == 1) {
    auto layer = make(0);
    layer->add(animation, kAnimationKey);
    host.layer().addSublayer(std::move(layer));
    return;
  }
  staggered(host, count, make, animation, [](int i) { return 0.2 * i; });
}

void circleSpinFade(ui::View& host, const ui::Color& color) {
  const CGFloat w = host.frame().width();
  // Eight dots sit on a circle inside the host: w = 54 gives dot = 12 and radius = 21; dot 0 at
  // angle 0 gets origin (42, 21), its right edge touching x = 54.
  const CGFloat dot = (w - 12) / 3.5;
  const CGFloat radius = (w - dot) / 2;
  const auto animation = group({keyframe("transform.scale", {0, 0.5, 1}, {1, 0.4, 1}, {}, 1),
                                keyframe("opacity", {0, 0.5, 1}, {1, 0.3, 1}, {}, 1)},
                               1, TimingFunction::linear());
  staggered(
      host, 8,
      [&](int i) {
        const double angle = i * kPi / 4;
        return shape(circle({dot / 2, dot / 2}, dot / 2),
                     {radius * (std::cos(angle) + 1), radius * (std::sin(angle) + 1), dot, dot},
                     color);
      },
      animation, [](int i) { return -0.84 + 0.12 * i; });
}

void lineSpinFade(ui::View& host, const ui::Color& color) {
  const CGFloat w = host.frame().width(), h = host.frame().height();
  const CGFloat bar = (w - 12) / 5, length = (h - 6) / 3;
  // The cell is the larger of the bar's sides, so the bar fits whichever way it is turned: w = h =
  // 42 gives bar = 6, length = 12, cell = 12 and radius = 15.
  const CGFloat cell = std::max(bar, length);
  const CGFloat radius = w / 2 - cell / 2;
  const auto easing = TimingFunction::easeInEaseOut();
  const auto animation =
      looping(keyframe("opacity", {0, 0.5, 1}, {1, 0.3, 1}, {easing, easing}, 1.2));
  staggered(
      host, 8,
      [&](int i) {
        const double angle = i * kPi / 4;
        auto container = std::make_shared<ui::Layer>();
        container->frame = {radius * (std::cos(angle) + 1), radius * (std::sin(angle) + 1), cell,
                            cell};
        // The bar is drawn upright; turning it by angle + π/2 lays it along the radius, pointing
        // at the centre.
        container->sublayerTransform = ui::Transform3D::rotationZ(angle + kPi / 2);
        container->addSublayer(shape(BezierPath::roundedRect({0, 0, bar, length}, bar / 2),
                                     {(cell - bar) / 2, (cell - length) / 2, bar, length}, color));
        return container;
      },
      animation, [](int i) { return -0.96 + 0.12 * i; });
}

void circleRotateChase(ui::View& host, const ui::Color& color) {
  const CGFloat w = host.frame().width(), h = host.frame().height();
  const CGFloat dot = (w - 12) / 3.5;
  const CGFloat r = dot / 2;
  const auto orbit =
      BezierPath::arc({w / 2, h / 2}, (w - dot) / 2, 4.71238898038469, 10.995574287564276, true);
  for (int i = 0; i < 5; ++i) {
    // The curve and the scale range are worked out in single precision.
    const float rate = static_cast<float>(i) / 5.0F;
    auto scale = basic("transform.scale", static_cast<double>(1.0F - rate),
                       static_cast<double>(rate + 0.2F), 1.5);
    // The parts repeat too, as well as the looping group around them.
    scale.repeatCount = kRepeat;
    auto position = LayerAnimation::keyframe("position");
    position.path = orbit;
    position.duration = 1.5;
    position.repeatCount = kRepeat;
    auto chase =
        group({std::move(scale), std::move(position)}, 1.5,
              TimingFunction::controlPoints(0.5, static_cast<double>(rate + 0.15F), 0.25, 1.0));
    auto layer = shape(circle({r, r}, r), {0, 0, dot, dot}, color);
    layer->add(std::move(chase), kAnimationKey);
    host.layer().addSublayer(std::move(layer));
  }
}

void circleStrokeSpin(ui::View& host, const ui::Color& color) {
  const CGFloat w = host.frame().width(), h = host.frame().height();
  const auto curve = TimingFunction::controlPoints(0.4, 0, 0.2, 1);
  auto rotation = LayerAnimation::basic("transform.rotation");
  // A full turn per cycle, added to the current rotation.
  rotation.byValue = static_cast<double>(6.283185F);
  rotation.timingFunction = TimingFunction::linear();
  auto end = basic("strokeEnd", 0, 1, 0.7);
  end.timingFunction = curve;
  auto start = basic("strokeStart", 0, 1, 1.2);
  start.timingFunction = curve;
  // Within the 1.7 s group the end of the stroke reaches the full circle at 0.7 s, while its start
  // moves from 0.5 s to 1.7 s, so the arc draws in and is then erased from its tail.
  start.beginTime = 0.5;
  auto spin = group({std::move(rotation), std::move(end), std::move(start)}, 1.7, std::nullopt);
  spin.repeatCount = LayerAnimation::repeatForever;
  // Held at its last values until the next repeat starts.
  spin.fillMode = ui::FillMode::forwards;
  // A full circle starting at the top, stroked so the strokeStart and strokeEnd animations show
  // part of it.
  auto layer = shape(BezierPath::arc({w / 2, h / 2}, w / 2, -kPi / 2, 3 * kPi / 2, true),
                     {0, 0, w, h}, color, true);
  layer->add(std::move(spin), kAnimationKey);
  host.layer().addSublayer(std::move(layer));
}

BezierPath line(Point from, Point to) {
  BezierPath path;
  path.move(from);
  path.addLine(to);
  return path;
}

}  // namespace

std::string_view symbolName(AlertIcon icon) {
  // at() throws std::out_of_range for a value that is not one of the 22 icons.
  return kSymbols.at(static_cast<std::size_t>(icon));
}

std::optional<ui::Image> symbolImage(AlertIcon icon) {
  return ui::Image::systemNamed(symbolName(icon));
}

void drawLoadingAnimation(AnimationType type, ui::View& host, const ui::Color& color) {
  switch (type) {
    case AnimationType::systemActivityIndicator:
      return;
    case AnimationType::horizontalCirclesPulse:
      return horizontalCirclesPulse(host, color);
    case AnimationType::lineScaling:
      return lineScaling(host, color);
    case AnimationType::singleCirclePulse:
      return singleCirclePulse(host, color);
    case AnimationType::multipleCirclePulse:
      return multipleCirclePulse(host, color);
    case AnimationType::singleCircleScaleRipple:
      // The single ripple takes the unstaggered path in circleScaleRipple; the multiple one
      // staggers three rings.
      return circleScaleRipple(host, color, 1);
    case AnimationType::multipleCircleScaleRipple:
      return circleScaleRipple(host, color, 3);
    case AnimationType::circleSpinFade:
      return circleSpinFade(host, color);
    case AnimationType::lineSpinFade:
      return lineSpinFade(host, color);
    case AnimationType::circleRotateChase:
      return circleRotateChase(host, color);
    case AnimationType::circleStrokeSpin:
      return circleStrokeSpin(host, color);
  }
}

void drawAnimatedIcon(AnimatedIcon icon, ui::View& host, const ui::Color& color, bool hudHidden) {
  const CGFloat l = host.frame().width();
  std::vector<BezierPath> strokes;
  // Each line of the cross and the plus draws in 0.15 s; the tick, one longer stroke, gets 0.25 s.
  double duration = 0.15;
  switch (icon) {
    case AnimatedIcon::succeed: {
      BezierPath tick;
      // Both coordinates are fractions of the width: l = 40 gives the tick points (6, 20), (20,
      // 32) and (40, 10).
      tick.move({0.15 * l, 0.5 * l});
      tick.addLine({0.5 * l, 0.8 * l});
      tick.addLine({l, 0.25 * l});
      strokes.push_back(std::move(tick));
      duration = 0.25;
      break;
    }
    case AnimatedIcon::failed:
      strokes.push_back(line({0.15 * l, 0.15 * l}, {0.85 * l, 0.85 * l}));
      strokes.push_back(line({0.15 * l, 0.85 * l}, {0.85 * l, 0.15 * l}));
      break;
    case AnimatedIcon::added:
      strokes.push_back(line({0.1 * l, 0.5 * l}, {0.9 * l, 0.5 * l}));
      strokes.push_back(line({0.5 * l, 0.1 * l}, {0.5 * l, 0.9 * l}));
      break;
  }
  const double now = ui::currentMediaTime();
  // While the HUD is hidden every stroke waits 0.25 s more.
  const double wait = hudHidden ? 0.25 : 0;
  for (std::size_t i = 0; i < strokes.size(); ++i) {
    auto layer = std::make_shared<ShapeLayer>();
    layer->path = std::move(strokes[i]);
    layer->fillColor = ui::Color::clear().cgColor();
    layer->strokeColor = color.cgColor();
    layer->lineWidth = 9;
    layer->lineCap = ui::LineCap::round;
    layer->lineJoin = ui::LineJoin::round;
    // The stroke stays invisible until its animation begins; forwards fill and keeping the
    // animation leave it fully drawn afterwards.
    layer->strokeEnd = 0;
    auto draw = basic("strokeEnd", 0, 1, duration);
    draw.fillMode = ui::FillMode::forwards;
    draw.removedOnCompletion = false;
    // Strokes begin 0.25 s apart: the failed cross with the HUD hidden draws its first line at now
    // + 0.25 s and its second at now + 0.5 s.
    draw.beginTime = now + static_cast<double>(i) * 0.25 + wait;
    layer->add(std::move(draw), kAnimationKey);
    host.layer().addSublayer(std::move(layer));
  }
}

}  // namespace halvoran::uikit
