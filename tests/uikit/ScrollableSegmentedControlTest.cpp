/*
 * Checks the host view that puts a segmented control inside a horizontal scroll view. It covers
 * how the control is pinned to the scroll view and the scroll view to its host, how segment fonts
 * follow the text-size setting, and that nothing is built before setup. Each test makes its views
 * through the fixture helper, which follows the owner's call order: add to a window, give the
 * control, then call setupViews. Constraint checks read only rules whose first item is the
 * inspected view, so rules in which that view is the second item never appear in the expected
 * lists.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/view/Window.h"
#include "support/Layers.h"
#include "support/ui/UiDriver.h"
#include "uikit/views/ScrollableSegmentedControlView.h"

namespace halvoran::uikit {
namespace {

using Titles = std::vector<std::string>;

// Owns the UI environment and one window for the whole test; every view made by shown is added to
// that window before the control is set up.
class ScrollableSegmentedControlTest : public ::testing::Test {
 protected:
  // A 375 × 44 view in a window, set up as its owner does.
  std::shared_ptr<ScrollableSegmentedControlView> shown(const Titles& titles) {
    auto view = ScrollableSegmentedControlView::make({0, 0, 375, 44});
    window_->addSubview(view);
    // The control is given before setupViews; the last test shows that giving a control without
    // calling setupViews leaves the host with no subviews.
    view->setSegmentedControl(std::make_shared<ScrollableSegmentedControl>(titles));
    view->setupViews();
    return view;
  }

  const ui::test_support::UiEnvironment env_;
  const std::shared_ptr<ui::Window> window_ = ui::Window::make();
};

// Gathers descriptions for six attributes in this fixed order: leading, trailing, top, bottom,
// height, width. Only rules whose first item is view itself are kept, so the expected lists below
// follow the same order.
std::vector<std::string> rulesOf(const ui::View& view) {
  std::vector<std::string> rules;
  for (const auto attribute :
       {ui::LayoutAttribute::leading, ui::LayoutAttribute::trailing, ui::LayoutAttribute::top,
        ui::LayoutAttribute::bottom, ui::LayoutAttribute::height, ui::LayoutAttribute::width}) {
    for (const auto& rule : ui::test_support::constraintsOf(view, attribute)) {
      if (rule->firstItem().get() == &view) rules.push_back(rule->description());
    }
  }
  return rules;
}

TEST_F(ScrollableSegmentedControlTest, SegmentsFillTheWidthOrScrollWhenWider) {
  struct Case {
    const char* what;
    Titles titles;
    bool scrolls;
  };
  // The three short titles fit within the 375-point frame and the six long ones do not, which is
  // what the scrolls flag encodes for each case.
  const std::vector<Case> cases = {
      {"three short", {"Active", "Done", "All"}, false},
      {"six long",
       {"Blood pressure readings", "Weight and body mass", "Sleep and rest periods",
        "Daily steps walked", "Medication taken", "Mood and wellbeing notes"},
       true},
  };
  for (const auto& [what, titles, scrolls] : cases) {
    SCOPED_TRACE(what);
    const auto view = shown(titles);
    const auto& control = *view->segmentedControl();
    // Never narrower than the frame, never squeezed below what the segments need: the content is
    // 375 wide when they fit and wider (so it scrolls) when they do not.
    EXPECT_EQ(rulesOf(control), (std::vector<std::string>{
                                    "ScrollableSegmentedControl.leading == ScrollView.leading",
                                    "ScrollableSegmentedControl.trailing == ScrollView.trailing",
                                    "ScrollableSegmentedControl.top == ScrollView.top",
                                    "ScrollableSegmentedControl.bottom == ScrollView.bottom",
                                    "ScrollableSegmentedControl.height == ScrollView.height",
                                    "ScrollableSegmentedControl.width >= ScrollView.width",
                                }));
    EXPECT_EQ(control.contentCompressionResistancePriority(ui::LayoutAxis::horizontal),
              ui::LayoutPriority::required());
    // Scrolling is judged from the control's own intrinsic width against the 375-point frame. For
    // the six long titles it must exceed 375; for the three short titles it must not.
    EXPECT_EQ(control.intrinsicContentSize().width > 375, scrolls);

    const auto& scroll = *view->scrollView();
    EXPECT_EQ(rulesOf(scroll), (std::vector<std::string>{
                                   "ScrollView.leading == ScrollableSegmentedControlView.leading",
                                   "ScrollView.trailing == ScrollableSegmentedControlView.trailing",
                                   "ScrollView.top == ScrollableSegmentedControlView.top",
                                   "ScrollView.bottom == ScrollableSegmentedControlView.bottom",
                                   "ScrollView.height == ScrollableSegmentedControlView.height",
                               }));
    // Bounce stays on even when the segments fit, and the horizontal indicator is hidden in both
    // cases.
    EXPECT_TRUE(scroll.alwaysBounceHorizontal());
    EXPECT_FALSE(scroll.showsHorizontalScrollIndicator());
    // A touch that starts on a segment may still begin the parent's drag, and still selects.
    auto& segments = static_cast<ScrollableSegmentedControl&>(*view->segmentedControl());
    EXPECT_TRUE(segments.gestureRecognizerShouldBegin());
    EXPECT_TRUE(segments.userSelectSegment(1));
    // Each case removes its view, so the next case's view is the only one left in the shared
    // window.
    view->removeFromSuperview();
  }
}

// Normal and selected states both start at regular 15. After the size category becomes
// accessibilityMedium, both states change together to another font and the control grows, so the
// starting width is read before the change.
TEST_F(ScrollableSegmentedControlTest, SegmentFontsFollowTheTextSize) {
  const auto view = shown({"Active", "Done"});
  const auto fontOf = [&](unsigned state) {
    const auto attributes = view->segmentedControl()->titleTextAttributes(state);
    // Gives "none" when a state has no attributes or no font, so a missing font fails the
    // comparison instead of dereferencing an empty value.
    return attributes && attributes->font ? attributes->font->description() : "none";
  };
  EXPECT_EQ(fontOf(ui::controlStateNormal), "regular 15");
  EXPECT_EQ(fontOf(ui::controlStateSelected), "regular 15");
  const auto wide = view->segmentedControl()->intrinsicContentSize().width;
  ui::test_support::setContentSizeCategory(ui::ContentSizeCategory::accessibilityMedium);
  EXPECT_NE(fontOf(ui::controlStateNormal), "regular 15");
  EXPECT_EQ(fontOf(ui::controlStateSelected), fontOf(ui::controlStateNormal));
  EXPECT_GT(view->segmentedControl()->intrinsicContentSize().width, wide);
}

// Without setupViews, giving the control alone adds no subviews to the host.
TEST_F(ScrollableSegmentedControlTest, ViewsNotSetUpShowNothing) {
  const auto view = ScrollableSegmentedControlView::make({0, 0, 375, 44});
  view->setSegmentedControl(std::make_shared<ScrollableSegmentedControl>(Titles{"A", "B"}));
  EXPECT_TRUE(view->subviews().empty());
}

}  // namespace
}  // namespace halvoran::uikit
