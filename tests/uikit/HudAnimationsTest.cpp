/*
 * Checks the layers and animations that the HUD's drawing functions leave on a host view. It
 * covers drawLoadingAnimation's dot, bar and ring layers and their group animations,
 * drawAnimatedIcon's stroke begin times, the alert icons' symbol names, the clamping of the
 * percentage text, and ProgressView's ring across repeated drawing passes. The fixture's draw
 * moves virtual time first and builds a fresh 60-point view, so each call yields the layers of one
 * animation type only. Each animation is read under kAnimationKey through animationOf, which fails
 * the test when that key holds nothing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/drawing/GraphicsContext.h"
#include "platform/ui/view/ShapeLayer.h"
#include "platform/ui/view/View.h"
#include "support/Layers.h"
#include "support/ui/UiDriver.h"
#include "uikit/hud/HudAnimations.h"
#include "uikit/hud/ProgressView.h"

namespace halvoran::uikit {
namespace {

using ui::FillMode;
using ui::LayerAnimation;
using ui::ShapeLayer;
using ui::TimingFunction;

// The largest finite float, written as a double. Repeat counts are compared against it with
// EXPECT_EQ, which is exact, so it must match the float maximum widened to double and not a nearby
// rounded value.
constexpr double kLargestFloat = 3.4028234663852886e38;

class HudAnimationsTest : public ::testing::Test {
 protected:
  // The 60-point host the HUD draws its loading animations into, after some time has passed so
  // that begin times are not all zero.
  std::shared_ptr<ui::View> draw(AnimationType type) {
    ui::test_support::advance(10);
    auto host = std::make_shared<ui::View>(ui::Rect{0, 0, 60, 60});
    // Drawing adds sublayers to host's layer, and the tests index them in the order
    // drawLoadingAnimation adds them.
    drawLoadingAnimation(type, *host, ui::Color::white());
    return host;
  }
  // A dynamic_cast on a reference throws std::bad_cast when the layer is not a ShapeLayer, and
  // gtest reports that exception as a failure of the test.
  static const ShapeLayer& shape(const ui::Layer& layer) {
    return dynamic_cast<const ShapeLayer&>(layer);
  }
  static const LayerAnimation& animationOf(const ui::Layer& layer) {
    const auto* a = layer.animation(kAnimationKey);
    EXPECT_TRUE(a);
    return *a;
  }

  // Built with the fixture and declared const, so whatever UI test setup it performs spans every
  // call to draw in the test body.
  const ui::test_support::UiEnvironment env_;
};

TEST_F(HudAnimationsTest, CircleRotateChaseRecords) {
  const auto host = draw(AnimationType::circleRotateChase);
  const auto& dots = host->layer().sublayers;
  ASSERT_EQ(dots.size(), 5U);
  // The expected dot side is 48 / 3.5 = 13.714..., and the NEAR check pins it to two decimals.
  const double dot = 48 / 3.5;
  EXPECT_NEAR(dot, 13.71, 0.01);
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    const auto& layer = shape(*dots[static_cast<std::size_t>(i)]);
    EXPECT_EQ(layer.frame, (ui::Rect{0, 0, dot, dot}));
    EXPECT_EQ(layer.fillColor, ui::Color::white().cgColor());
    const auto& group = animationOf(layer);
    EXPECT_EQ(group.kind, LayerAnimation::Kind::group);
    EXPECT_EQ(group.duration, 1.5);
    EXPECT_EQ(group.repeatCount, kLargestFloat);
    EXPECT_FALSE(group.removedOnCompletion);
    // Rates are computed in float and then widened, because the exact EXPECT_EQs need the same
    // float rounding. Dot 0 has rate 0: it scales from 1 to 0.2 with control point y 0.15. Dot 4
    // has rate 0.8: it scales from 0.2 to 1.0 with y 0.95.
    const float rate = static_cast<float>(i) / 5.0F;
    EXPECT_EQ(group.timingFunction,
              TimingFunction::controlPoints(0.5, static_cast<double>(rate + 0.15F), 0.25, 1));
    ASSERT_EQ(group.animations.size(), 2U);
    const auto& scale = group.animations[0];
    EXPECT_EQ(scale.keyPath, "transform.scale");
    EXPECT_EQ(scale.fromValue, static_cast<double>(1.0F - rate));
    EXPECT_EQ(scale.toValue, static_cast<double>(rate + 0.2F));
    EXPECT_EQ(scale.repeatCount, kLargestFloat);
    const auto& position = group.animations[1];
    EXPECT_EQ(position.keyPath, "position");
    ASSERT_TRUE(position.path);
    const auto& orbit = std::get<ui::BezierPath::Arc>(position.path->elements().at(0));
    // The orbit radius is (60 − 13.71) / 2 ≈ 23.14, centred in the 60-point host, so a dot on the
    // orbit just reaches the edge: 23.14 + 6.86 = 30.
    EXPECT_NEAR(orbit.radius, 23.14, 0.01);
    EXPECT_EQ(orbit.center, (ui::Point{30, 30}));
    EXPECT_TRUE(orbit.clockwise);
    // One full turn, with acos(-1) giving π, so the difference between the angles must equal 2π.
    EXPECT_DOUBLE_EQ(orbit.endAngle - orbit.startAngle, 2 * std::acos(-1.0));
  }
}

TEST_F(HudAnimationsTest, SpinFadesStaggerTheirLayers) {
  const auto dots = draw(AnimationType::circleSpinFade);
  // No time passes between draw and this read, so this is the time that draw used.
  const double now = ui::currentMediaTime();
  ASSERT_EQ(dots->layer().sublayers.size(), 8U);
  for (std::size_t i = 0; i < 8; ++i) {
    const auto& layer = *dots->layer().sublayers[i];
    EXPECT_NEAR(layer.frame.width(), 13.71, 0.01);
    // Begin times step 0.12 s per dot. Dot 0 starts at now − 0.84 and dot 7 at now − 0.84 + 0.84 =
    // now, so every dot is already under way when drawn.
    EXPECT_NEAR(animationOf(layer).beginTime, now - 0.84 + 0.12 * static_cast<double>(i), 1e-9);
  }
  // Dot 0 sits on the right of the orbit, dot 2 at the bottom.
  const double radius = (60 - 48 / 3.5) / 2;
  EXPECT_NEAR(dots->layer().sublayers[0]->frame.origin.x, 2 * radius, 1e-9);
  EXPECT_NEAR(dots->layer().sublayers[2]->frame.origin.y, 2 * radius, 1e-9);

  const auto bars = draw(AnimationType::lineSpinFade);
  ASSERT_EQ(bars->layer().sublayers.size(), 8U);
  for (std::size_t i = 0; i < 8; ++i) {
    const auto& cell = *bars->layer().sublayers[i];
    EXPECT_EQ(cell.frame.size, (ui::Size{18, 18}));
    // Cell i turns by i·π/4 plus π/2. Bar 0 therefore sits at a quarter turn and bar 4 at π + π/2,
    // three quarters of a turn.
    EXPECT_EQ(cell.sublayerTransform,
              ui::Transform3D::rotationZ(static_cast<double>(i) * std::acos(-1.0) / 4 +
                                         std::acos(-1.0) / 2));
    ASSERT_EQ(cell.sublayers.size(), 1U);
    // The 9.6-point bar is centred in the 18-point cell: 4.2 + 9.6 + 4.2 = 18.
    EXPECT_EQ(cell.sublayers[0]->frame, (ui::Rect{4.2, 0, 9.6, 18}));
    // The whole vector is compared, so the test expects exactly two easeInEaseOut entries and no
    // more.
    EXPECT_EQ(animationOf(cell).timingFunctions, std::vector(2, TimingFunction::easeInEaseOut()));
  }
}

// Each loading animation repeats the largest finite single-precision number of times, except the
// stroke spin, which repeats for ever; the two counts must stay apart.
TEST_F(HudAnimationsTest, RepeatCounts) {
  // Each case pairs an animation type with the number of sublayers it draws and the repeat count
  // every one of them must carry.
  struct Case {
    AnimationType type;
    std::size_t layers;
    double repeat;
  };
  const std::vector<Case> cases = {
      {AnimationType::horizontalCirclesPulse, 3, kLargestFloat},
      {AnimationType::lineScaling, 5, kLargestFloat},
      {AnimationType::singleCirclePulse, 1, kLargestFloat},
      {AnimationType::multipleCirclePulse, 3, kLargestFloat},
      {AnimationType::singleCircleScaleRipple, 1, kLargestFloat},
      {AnimationType::multipleCircleScaleRipple, 3, kLargestFloat},
      {AnimationType::circleSpinFade, 8, kLargestFloat},
      {AnimationType::lineSpinFade, 8, kLargestFloat},
      {AnimationType::circleRotateChase, 5, kLargestFloat},
      {AnimationType::circleStrokeSpin, 1, std::numeric_limits<double>::infinity()},
  };
  // Guards the table itself: if kLargestFloat were infinite, the finite cases and the stroke spin
  // could not be told apart.
  EXPECT_NE(kLargestFloat, std::numeric_limits<double>::infinity());
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    const auto host = draw(c.type);
    ASSERT_EQ(host->layer().sublayers.size(), c.layers);
    for (const auto& layer : host->layer().sublayers) {
      const auto& a = animationOf(*layer);
      EXPECT_EQ(a.repeatCount, c.repeat);
      EXPECT_FALSE(a.removedOnCompletion);
      // At 1e30 seconds neither count has run out, so no loading animation reports completion in
      // any realistic span.
      EXPECT_FALSE(a.isComplete(1e30));
    }
  }
  const auto spin = draw(AnimationType::circleStrokeSpin);
  const auto& group = animationOf(*spin->layer().sublayers[0]);
  EXPECT_EQ(group.fillMode, FillMode::forwards);
  ASSERT_EQ(group.animations.size(), 3U);
  // A byValue of 2π, rounded to float and widened, adds one full rotation per cycle.
  EXPECT_EQ(group.animations[0].byValue, static_cast<double>(6.283185F));
  EXPECT_EQ(group.animations[2].keyPath, "strokeStart");
  // The third animation of the group moves strokeStart and begins 0.5 s into the group.
  EXPECT_EQ(group.animations[2].beginTime, 0.5);
  EXPECT_EQ(shape(*spin->layer().sublayers[0]).lineWidth, 3);
  // The ring has no fill, so only its 3-point stroke is drawn.
  EXPECT_FALSE(shape(*spin->layer().sublayers[0]).fillColor);
}

// Strokes start at once and 0.25 s apart; a hidden HUD adds 0.25 s to each.
TEST_F(HudAnimationsTest, IconStrokesBeginInTurn) {
  // Moves the clock on so that now is non-zero and begin offsets are measured from a real time.
  ui::test_support::advance(3);
  const double now = ui::currentMediaTime();
  struct Case {
    AnimatedIcon icon;
    bool hidden;
    std::vector<double> begins;
    double duration;
  };
  // succeed draws one stroke, while failed and added draw two. For example, a hidden added icon
  // begins its strokes at now + 0.25 and now + 0.5.
  const std::vector<Case> cases = {
      {AnimatedIcon::succeed, false, {0}, 0.25},
      {AnimatedIcon::succeed, true, {0.25}, 0.25},
      {AnimatedIcon::failed, false, {0, 0.25}, 0.15},
      {AnimatedIcon::added, true, {0.25, 0.5}, 0.15},
  };
  for (const auto& c : cases) {
    // Folds icon and hidden into one number, so each case is told apart in the failure output.
    SCOPED_TRACE(static_cast<int>(c.icon) * 10 + c.hidden);
    ui::View host(ui::Rect{0, 0, 70, 70});
    drawAnimatedIcon(c.icon, host, ui::Color::white(), c.hidden);
    ASSERT_EQ(host.layer().sublayers.size(), c.begins.size());
    for (std::size_t i = 0; i < c.begins.size(); ++i) {
      const auto& layer = shape(*host.layer().sublayers[i]);
      EXPECT_EQ(layer.lineWidth, 9);
      EXPECT_EQ(layer.lineCap, ui::LineCap::round);
      // The stroke starts fully undrawn. The animation draws it in, and fillMode forwards keeps
      // the end state after the animation finishes.
      EXPECT_EQ(layer.strokeEnd, 0);
      const auto& a = animationOf(layer);
      EXPECT_DOUBLE_EQ(a.beginTime, now + c.begins[i]);
      EXPECT_EQ(a.duration, c.duration);
      EXPECT_EQ(a.fillMode, FillMode::forwards);
      EXPECT_FALSE(a.removedOnCompletion);
    }
  }
}

TEST_F(HudAnimationsTest, AlertIconsNameTheirSymbols) {
  EXPECT_EQ(symbolName(AlertIcon::heart), "heart.fill");
  EXPECT_EQ(symbolName(AlertIcon::message), "envelope.fill");
  EXPECT_EQ(symbolName(AlertIcon::noCamera), "video.slash.fill");
  // Every icon from 0 to kAlertIconCount − 1 must resolve to an image, and the failure message
  // names the symbol that did not.
  for (std::size_t i = 0; i < kAlertIconCount; ++i) {
    EXPECT_TRUE(symbolImage(static_cast<AlertIcon>(i))) << symbolName(static_cast<AlertIcon>(i));
  }
  // Once the symbol is removed from the catalog, the copy icon gets an empty result from
  // symbolImage.
  ui::ImageCatalog::removeSymbol("doc.on.doc.fill");
  EXPECT_FALSE(symbolImage(AlertIcon::copy));
}

// The percentage never leaves 0 to 100, whatever the value.
TEST_F(HudAnimationsTest, PercentageText) {
  // 0.999 gives "99%", so the value is truncated, not rounded. NaN and negatives give "0%", and
  // anything above 1, infinity included, gives "100%".
  const std::vector<std::pair<double, std::string>> cases = {
      {0.5, "50%"},
      {0.999, "99%"},
      {1, "100%"},
      {0, "0%"},
      {std::nan(""), "0%"},
      {-1, "0%"},
      {1e20, "100%"},
      {std::numeric_limits<double>::infinity(), "100%"},
      {-std::numeric_limits<double>::infinity(), "0%"},
  };
  for (const auto& [value, text] : cases) {
    SCOPED_TRACE(value);
    EXPECT_EQ(percentageText(value), text);
  }
}

TEST_F(HudAnimationsTest, RingIsRebuiltOnEveryDrawingPass) {
  const auto ring = std::make_shared<ProgressView>(ui::Rect{0, 0, 70, 70});
  ring->color = ui::Color::white();
  ring->setProgress(1, 0.2);
  // Two passes are made: if drawing appended instead of replacing, the second pass would find four
  // sublayers and two subviews.
  for (int pass = 0; pass < 2; ++pass) {
    ring->setNeedsDisplay();
    ring->displayIfNeeded();
    ASSERT_EQ(ring->layer().sublayers.size(), 2U);
    ASSERT_EQ(ring->subviews().size(), 1U);
  }
  const auto radius = [](const ShapeLayer& layer) {
    return std::get<ui::BezierPath::Arc>(layer.path->elements().at(0)).radius;
  };
  // In the 70-point view the track's radius is 35 and the progress arc's radius is 30.
  EXPECT_EQ(radius(*ring->layerCircle), 35);
  EXPECT_EQ(radius(*ring->layerProgress), 30);
  EXPECT_EQ(ring->layerCircle->lineWidth, 3);
  EXPECT_EQ(ring->layerProgress->lineWidth, 7);
  EXPECT_EQ(ring->labelPercentage->text(), "100%");
  // The arc grows from 0 to the set progress of 1. fillMode both holds the start value before the
  // animation begins and the end value after it.
  const auto& grow = *ring->layerProgress->animation("animation");
  EXPECT_EQ(grow.fromValue, 0.0);
  EXPECT_EQ(grow.toValue, 1.0);
  EXPECT_EQ(grow.fillMode, FillMode::both);
}

}  // namespace
}  // namespace halvoran::uikit
