/*
 * Checks three small views: a label that pads its text by insets, a coloured pill badge, and a
 * pulsating loader made of two circles. The inset label's sizes and drawn text rectangle are
 * traced with exact numbers. The badge is checked for its label setup, corner radius and padding,
 * and for being configured again without new constraints or subviews. The loader reads an optional
 * ring style from a shared style table under the name PulsatingLoaderView, so the fixture removes
 * that entry after each test.
 */
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "platform/ui/animation/Animator.h"
#include "support/Layers.h"
#include "support/ui/UiDriver.h"
#include "uikit/theme/StyleTable.h"
#include "uikit/views/ColorBadge.h"
#include "uikit/views/InsetLabel.h"
#include "uikit/views/PulsatingLoaderView.h"

namespace halvoran::uikit {
namespace {

class SmallViewsTest : public ::testing::Test {
 protected:
  // The style table outlives a single test, so the entry is removed here to stop a style set in
  // one test from reaching the next.
  ~SmallViewsTest() override { StyleTable::remove("PulsatingLoaderView"); }
  const ui::test_support::UiEnvironment env_;
};

TEST_F(SmallViewsTest, AnInsetLabelDrawsInsideItsInsetsAndReportsThemInItsSizes) {
  const auto label = std::make_shared<InsetLabel>();
  // 12 characters at 50/3 points: 100 wide, 20 high.
  label->setFont(ui::Font::systemFont(50.0 / 3));
  label->setText("Annual check");
  const auto bare = label->intrinsicContentSize();
  EXPECT_NEAR(bare.width, 100, 1e-9);
  EXPECT_NEAR(bare.height, 20, 1e-9);

  // The 8s are the side insets and the 4s the top and bottom ones. Width becomes 100 + 8 + 8 = 116
  // and height becomes 20 + 4 + 4 = 28.
  label->setInsets({4, 8, 4, 8});
  // The intrinsic size and sizeThatFits with ample room must agree on the padded 116 by 28.
  for (const auto size : {label->intrinsicContentSize(), label->sizeThatFits({300, 300})}) {
    EXPECT_NEAR(size.width, 116, 1e-9);
    EXPECT_NEAR(size.height, 28, 1e-9);
  }
  label->setFrame({0, 0, 116, 28});
  label->displayIfNeeded();
  ASSERT_TRUE(label->lastTextRect());
  // The text is drawn offset by the left and top insets, 8 and 4, at its bare 100 by 20 size,
  // which fills the 116 by 28 frame once the insets are added back.
  EXPECT_EQ(*label->lastTextRect(), (ui::Rect{8, 4, 100, 20}));
}

TEST_F(SmallViewsTest, ABadgeIsAPillPaddedByHalfItsHeight) {
  const auto badge = ColorBadge::make();
  const auto green = ui::Color(0, 0.5, 0);
  badge->configure("Diabetes", green);
  EXPECT_EQ(badge->backgroundColor(), green);
  const auto& label = *badge->label();
  EXPECT_EQ(label.text(), "Diabetes");
  EXPECT_EQ(label.accessibilityLabel(), "Diabetes");
  EXPECT_EQ(label.font().description(), "regular 12");  // (17 - 2) × 0.8
  EXPECT_EQ(label.textColor(), ui::Color::white());
  EXPECT_EQ(label.textAlignment(), ui::TextAlignment::center);

  badge->setFrame({0, 0, 90, 24});
  badge->layoutIfNeeded();
  // The frame is 24 high, so the corner radius is 12, half the height; the leading and trailing
  // padding below is the same 12.
  EXPECT_EQ(badge->layer().cornerRadius, 12);
  EXPECT_TRUE(badge->clipsToBounds());
  EXPECT_EQ(badge->lblConstLeading()->description(), "Label.leading == ColorBadge.leading + 12");
  EXPECT_EQ(badge->lblConstTrailing()->description(), "Label.trailing == ColorBadge.trailing - 12");
  EXPECT_EQ(ui::test_support::constraintsOf(label, ui::LayoutAttribute::top).front()->constant(),
            3);
}

TEST_F(SmallViewsTest, ConfiguringABadgeAgainChangesItInPlace) {
  const auto badge = ColorBadge::make({0, 0, 80, 20});
  badge->configure("Asthma", ui::Color(1, 0, 0));
  // The log starts after the first configure, so only the second configure is measured. An empty
  // log, one subview and one rule per edge mean configuring again reuses the label and its
  // constraints.
  const ui::test_support::ConstraintLog log;
  badge->configure("Allergy", ui::Color(0, 0, 1));
  EXPECT_EQ(log.entries().size(), 0u);
  EXPECT_EQ(badge->subviews().size(), 1u);
  EXPECT_EQ(badge->label()->text(), "Allergy");
  EXPECT_EQ(badge->backgroundColor(), ui::Color(0, 0, 1));
  for (const auto edge : {ui::LayoutAttribute::leading, ui::LayoutAttribute::trailing,
                          ui::LayoutAttribute::top, ui::LayoutAttribute::bottom}) {
    EXPECT_EQ(ui::test_support::constraintsOf(*badge->label(), edge).size(), 1u);
  }
}

TEST_F(SmallViewsTest, TheLoaderTakesItsRingStyleFromTheTableOnlyWhenItIsOfItsType) {
  struct Case {
    const char* what;
    // No value means no entry. Any value is stored under the loader's name, but only a
    // PulsatingLoaderView::Style is used; anything else falls back to the white 4-point ring.
    std::optional<std::any> entry;
    const char* ring;
    ui::CGFloat width;
  };
  const std::vector<Case> cases = {
      {"no entry", std::nullopt, "#FFFFFF", 4},
      {"an entry of another type", std::any(std::string("red")), "#FFFFFF", 4},
      {"a style", std::any(PulsatingLoaderView::Style{ui::Color(1, 0, 0), 2}), "#FF0000", 2},
  };
  for (const auto& [what, entry, ring, width] : cases) {
    SCOPED_TRACE(what);
    StyleTable::remove("PulsatingLoaderView");
    // The entry is removed first in every case, so a style left by an earlier case cannot leak
    // into the no-entry case.
    if (entry) StyleTable::set("PulsatingLoaderView", *entry);
    const auto loader = PulsatingLoaderView::make(ui::Color(0, 0, 1));
    for (const auto& circle : {loader->circle1(), loader->circle2()}) {
      EXPECT_EQ(circle->layer().borderColor->hexString(), ring);
      EXPECT_EQ(circle->layer().borderWidth, width);
      EXPECT_EQ(circle->backgroundColor(), ui::Color(0, 0, 1));
      // Both circles start invisible at alpha 0, filled with the colour passed to make, whatever
      // the ring style.
      EXPECT_EQ(circle->alpha(), 0);
    }
  }
}

TEST_F(SmallViewsTest, TheLoaderRunsOneEndlessSixSecondCycleOfFourKeyframes) {
  const auto loader = PulsatingLoaderView::make(ui::Color::black());
  loader->setFrame({0, 0, 120, 80});
  // startAnimating runs twice to show that a second start keeps exactly two circles and cancels
  // the first cycle instead of adding more.
  for (int start = 0; start < 2; ++start) {
    loader->startAnimating();
    EXPECT_EQ(loader->subviews().size(), 2u);
    for (const auto& circle : {loader->circle1(), loader->circle2()}) {
      EXPECT_EQ(circle->frame(), (ui::Rect{0, 0, 120, 80}));
      // Each circle fills the 120 by 80 frame and has corner radius 40, half of the 80 height.
      EXPECT_EQ(circle->layer().cornerRadius, 40);
    }
  }
  const auto records = ui::Animator::records();
  ASSERT_EQ(records.size(), 2u);  // started twice: two cycles
  const auto& cycle = records.back();
  EXPECT_EQ(cycle.kind, ui::AnimationRecord::Kind::keyframes);
  EXPECT_EQ(cycle.duration, 6.0);
  EXPECT_EQ(cycle.delay, 0);
  EXPECT_EQ(cycle.options, ui::animationRepeat);
  EXPECT_EQ(cycle.keyframes,
            (std::vector<ui::Keyframe>{{0.0, 0.1}, {0.0, 0.8}, {0.2, 0.1}, {0.2, 1.0}}));
  EXPECT_EQ(cycle.changes.size(), 4u) << ::testing::PrintToString(cycle.changes);
  // The first cycle, replaced when animation started again, is recorded as cancelled.
  EXPECT_EQ(records.front().outcome, ui::AnimationRecord::Outcome::cancelled);
  // Advancing by 60 covers ten of the 6.0 cycles, yet the repeating cycle is still pending, so it
  // never finishes by itself.
  ui::test_support::advance(60);
  EXPECT_EQ(ui::Animator::records().back().outcome, ui::AnimationRecord::Outcome::pending);
}

}  // namespace
}  // namespace halvoran::uikit
