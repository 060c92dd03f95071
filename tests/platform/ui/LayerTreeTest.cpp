/*
 * Tests for the layer tree: sublayer order and membership, removal of finished animations against
 * the media clock, and timing function equality. The animation test needs a UiEnvironment so that
 * advance and currentMediaTime share one clock; the other two tests build plain values and need
 * none.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/view/LayerAnimation.h"
#include "platform/ui/view/ShapeLayer.h"
#include "support/Layers.h"
#include "support/ui/UiDriver.h"

namespace halvoran::ui::test_support {
namespace {

TEST(LayerTree, SublayersAreHeldOnceInOrder) {
  Layer root;
  auto a = std::make_shared<ShapeLayer>();
  auto b = std::make_shared<Layer>();
  root.addSublayer(a);
  root.addSublayer(b);
  root.addSublayer(a);  // moves to the end, not twice
  ASSERT_EQ(root.sublayers.size(), 2U);
  EXPECT_EQ(root.sublayers[0], b);
  EXPECT_EQ(root.sublayers[1], a);
  b->addSublayer(b);  // not inside itself
  EXPECT_TRUE(b->sublayers.empty());
  // removeSublayer takes the layer by reference and takes out only b, so a stays as the single
  // sublayer.
  root.removeSublayer(*b);
  EXPECT_EQ(root.sublayers.size(), 1U);
  root.removeAllSublayers();
  EXPECT_TRUE(root.sublayers.empty());
}

// An animation leaves the layer at the end of its run only when asked to; an endless repeat never
// ends, while the largest finite count does, in time.
TEST(LayerTree, CompletedAnimationsLeaveWhenRemovedOnCompletion) {
  const UiEnvironment env;
  // Moves the environment's media time forward, so the animations below begin at 5 rather than at
  // the clock's start.
  advance(5);
  const double now = currentMediaTime();
  EXPECT_DOUBLE_EQ(now, 5);

  struct Case {
    const char* key;
    double duration;
    double repeat;
    bool removed;
    bool goneAfter10s;
  };
  // With beginTime 5, "three times" ends at 5 + 2 × 3 = 11, before the check at 15, so it goes;
  // "largest finite" at 1 s per repeat is still running at 15.
  const std::vector<Case> cases = {
      {"once", 1, 0, true, true},
      {"kept", 1, 0, false, false},
      {"three times", 2, 3, true, true},
      {"for ever", 1, LayerAnimation::repeatForever, true, false},
      {"largest finite", 1, LayerAnimation::repeatLargestFinite, true, false},
      {"no duration", 0, 0, true, true},
  };
  Layer layer;
  for (const auto& c : cases) {
    auto a = LayerAnimation::basic("opacity");
    a.duration = c.duration;
    a.repeatCount = c.repeat;
    a.removedOnCompletion = c.removed;
    a.beginTime = now;
    layer.add(a, c.key);
  }
  // At 0.1 s after the start none is removed, not even the zero-duration one, so all six remain.
  layer.removeCompletedAnimations(now + 0.1);
  EXPECT_EQ(layer.animations.size(), cases.size());
  layer.removeCompletedAnimations(now + 10);
  for (const auto& c : cases) {
    EXPECT_EQ(layer.animation(c.key) == nullptr, c.goneAfter10s) << c.key;
  }
  // isComplete takes an absolute time: the largest finite count of 1 s repeats has ended by 1e39,
  // while an endless repeat has not ended even at 1e300.
  EXPECT_TRUE(layer.animation("largest finite")->isComplete(1e39));
  EXPECT_FALSE(layer.animation("for ever")->isComplete(1e300));
}

TEST(LayerTree, TimingFunctionsByNameAndByControlPoints) {
  EXPECT_EQ(TimingFunction::linear(), (TimingFunction{"linear", 0, 0, 1, 1}));
  EXPECT_EQ(TimingFunction::easeInEaseOut(), (TimingFunction{"easeInEaseOut", 0.42, 0, 0.58, 1}));
  // Same control points as easeInEaseOut yet unequal, so equality also compares the name.
  EXPECT_NE(TimingFunction::controlPoints(0.42, 0, 0.58, 1), TimingFunction::easeInEaseOut());
}

}  // namespace
}  // namespace halvoran::ui::test_support
