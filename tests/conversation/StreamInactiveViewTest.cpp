/*
 * Tests the panel shown over an inactive stream: its initial styling, how `configure` sizes it
 * against the first window, collapsing from its top bar, and resizing by pulls on its scroll view.
 * The fixture clears the animator's records and builds panels whose delegate is a fake stream
 * screen. A panel's message container has a fixed height. With a window, the panel's height is the
 * content plus the bottom inset, where an inset of zero counts as 14. That height is capped at 0.7
 * of the usable height, which is 844 − 47 − the bottom inset. The top bar shows once the height
 * exceeds 0.3 of the usable height.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "ConversationCellsFixture.h"
#include "OnboardingFixture.h"
#include "conversation/panels/StreamInactiveView.h"
#include "platform/ui/animation/Animator.h"
#include "platform/ui/view/Window.h"
#include "support/ui/GestureDriver.h"
#include "support/ui/UiDriver.h"

namespace halvoran::conversation {
namespace inactive_view_test {

using test_support::lightAndDark;
namespace drive = ui::test_support;

constexpr ui::CGFloat kWindowHeight = 844;
constexpr ui::CGFloat kTopInset = 47;

// An empty "stream-9" in the inactive state, carrying the given message in its plan's config.
model::MembershipStream inactiveStream(std::string message) {
  auto stream =
      model::MembershipStream::empty("stream-9", model::MembershipStream::State::inactive);
  stream.plan.config.inactiveMessage = std::move(message);
  return stream;
}

// A half turn has a = −1 and b = 0 in the affine transform, checked to within 1e-9.
bool turned(const StreamInactiveView& panel) {
  const auto& t = panel.topBarView()->chevronView()->transform();
  return std::abs(t.a + 1) < 1e-9 && std::abs(t.b) < 1e-9;
}

class StreamInactiveViewTest : public test_support::ConversationCellsTest {
 protected:
  // Clearing the records means each test only sees the animations it caused.
  StreamInactiveViewTest() { ui::Animator::reset(); }

  // The first window of the application, with `bottomInset` at its bottom edge.
  void openWindow(ui::CGFloat bottomInset) {
    window_ = ui::Window::make({0, 0, 390, kWindowHeight});
    window_->setSafeAreaInsets({kTopInset, 0, bottomInset, 0});
  }

  // A panel of the screen whose message container is `contentHeight` tall, configured.
  std::shared_ptr<StreamInactiveView> configured(ui::CGFloat contentHeight) {
    auto panel = StreamInactiveView::make();
    // The fake screen is the delegate whose controller view the collapse animation lays out.
    panel->setDelegate(screen_);
    // The container's height is fixed before `configure`, which measures it for the panel height
    // and the scroll view's content size.
    panel->stackViewContainer()->setFrame({0, 0, 390, contentHeight});
    panel->configure(inactiveStream("Your plan has ended. Call 555-123-4567."));
    return panel;
  }

  std::shared_ptr<ui::Window> window_;
  const std::shared_ptr<test_support::FakeStreamScreen> screen_ =
      std::make_shared<test_support::FakeStreamScreen>();
};

TEST_F(StreamInactiveViewTest, StartsOnTheInactiveColourWithAnEmptyWhiteFollowableText) {
  const auto panel = StreamInactiveView::make();
  EXPECT_EQ(lightAndDark(panel->backgroundColor()), lightAndDark(uikit::Styles::Color::inactive));
  EXPECT_EQ(panel->height(), 100);
  EXPECT_EQ(panel->textTopConstraint()->constant(), 40);
  const auto& body = *panel->body();
  EXPECT_EQ(body.text(), "");
  EXPECT_FALSE(body.isEditable());
  EXPECT_FALSE(body.isScrollEnabled());
  EXPECT_EQ(body.textColor(), ui::Color::white());
  EXPECT_EQ(body.textAlignment(), ui::TextAlignment::center);
  // Bold at 1.3 times the small body size.
  EXPECT_EQ(body.font(), ui::Font::boldSystemFont(smallBody() * 1.3));
  EXPECT_EQ(body.dataDetectorTypes(),
            ui::dataDetectorPhoneNumber | ui::dataDetectorLink | ui::dataDetectorAddress);
  EXPECT_EQ(body.linkTextAttributes().foregroundColor, ui::Color::white());
  EXPECT_EQ(body.linkTextAttributes().underlineStyle, ui::UnderlineStyle::single);
  EXPECT_EQ(panel->stackView()->arrangedSubviews(),
            std::vector<std::shared_ptr<ui::View>>{panel->body()});
  ASSERT_TRUE(panel->tapRecognizer());
  EXPECT_EQ(panel->tapRecognizer()->view(), panel->topBarView());
}

TEST_F(StreamInactiveViewTest, ConfigureShowsTheMessageAndSizesThePanelForTheWindow) {
  struct Case {
    ui::CGFloat bottomInset;
    ui::CGFloat content;
    bool topBar;
    ui::CGFloat height;
  };
  // Usable heights: 797 without a bottom inset (which then counts as 14), 763 with 34.
  const std::vector<Case> cases{
      {0, 100, false, 114},  {0, 300, true, 314},  {0, 1000, true, 0.7 * 797},
      {34, 100, false, 134}, {34, 300, true, 334}, {34, 1000, true, 0.7 * 763},
      {34, 195, true, 229},  // 0.3 × 763 = 228.9: just enough for the top bar
  };
  // For example, {34, 195} gives 195 + 34 = 229, which passes 0.3 × 763 = 228.9, so the bar shows
  // and the text sits 40 points down. {0, 1000} gives 1014, capped at 0.7 × 797 = 557.9.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.bottomInset) + "/" + std::to_string(c.content));
    openWindow(c.bottomInset);
    const auto panel = configured(c.content);
    EXPECT_EQ(panel->streamId(), "stream-9");
    EXPECT_EQ(panel->body()->text(), "Your plan has ended. Call 555-123-4567.");
    EXPECT_EQ(!panel->topBarView()->isHidden(), c.topBar);
    EXPECT_EQ(panel->textTopConstraint()->constant(), c.topBar ? 40 : 5);
    EXPECT_NEAR(panel->height(), c.height, 1e-9);
    EXPECT_EQ(panel->scrollView()->contentSize().height, c.content);
    // The panel detects one link in the message.
    EXPECT_EQ(panel->body()->detectedLinks().size(), 1U);
  }
}

TEST_F(StreamInactiveViewTest, WithoutAWindowTheTopBarShowsAndTheHeightIsZero) {
  ASSERT_TRUE(ui::Window::all().empty());
  // With no window, the inset falls back to 14 and the usable height is 0, so the height is held
  // to 0 and the top bar shows.
  EXPECT_EQ(StreamInactiveView::bottomInset(), 14);
  EXPECT_EQ(StreamInactiveView::usableHeight(), 0);
  const auto panel = configured(100);
  EXPECT_FALSE(panel->topBarView()->isHidden());
  EXPECT_EQ(panel->height(), 0);
}

TEST_F(StreamInactiveViewTest, TappingTheBarCollapsesAndExpandsWithTheScreenFollowing) {
  for (const auto& [inset, collapsed] : {std::pair{0.0, 94.0}, std::pair{34.0, 114.0}}) {
    SCOPED_TRACE(inset);
    openWindow(inset);
    const auto panel = configured(300);
    const auto expanded = panel->height();
    // The collapsed height is 80 plus the bottom inset: 94 with no inset, 114 with 34.
    EXPECT_EQ(StreamInactiveView::collapsedHeight(), collapsed);

    // `fireTap` returns the recognizers that fired; exactly one belongs to the top bar.
    ASSERT_EQ(drive::fireTap(*panel->topBarView()).size(), 1U);
    EXPECT_EQ(panel->height(), collapsed);
    EXPECT_TRUE(turned(*panel));
    // The newest record is the collapse: a 0.4 s spring with damping 3.0 that begins from the
    // current state.
    const auto record = ui::Animator::records().back();
    EXPECT_EQ(record.kind, ui::AnimationRecord::Kind::spring);
    EXPECT_EQ(record.duration, 0.4);
    EXPECT_EQ(record.delay, 0);
    EXPECT_EQ(record.damping, 3.0);
    EXPECT_EQ(record.velocity, 0);
    EXPECT_EQ(record.options, ui::animationBeginFromCurrentState);
    const auto screenLayout = screen_->controller->view()->layoutName() + ".layout";
    EXPECT_NE(std::find(record.changes.begin(), record.changes.end(), screenLayout),
              record.changes.end())
        << "the screen lays out inside the animation";

    // `configure` restores the expanded height but leaves the chevron turned, so the next tap
    // collapses again rather than expanding.
    panel->configure(inactiveStream("Closed"));
    EXPECT_TRUE(turned(*panel)) << "a configure keeps the chevron's turn";
    ASSERT_EQ(drive::fireTap(*panel->topBarView()).size(), 1U);
    EXPECT_EQ(panel->height(), collapsed) << "the configure expanded it again";
    ASSERT_EQ(drive::fireTap(*panel->topBarView()).size(), 1U);
    EXPECT_EQ(panel->height(), expanded);
    EXPECT_TRUE(panel->topBarView()->chevronView()->transform().isIdentity());
  }
}

TEST_F(StreamInactiveViewTest, PullingResizesThePanelBetweenTheStripAndTheCap) {
  openWindow(34);
  const auto panel = configured(300);
  const auto cap = 0.7 * 763;
  struct Step {
    ui::CGFloat offset;
    ui::CGFloat height;
    bool turned;
  };
  // From 334 (300 + 34): −20 gives 314, +3 gives 317, and 6 changes nothing. −300 would give 17,
  // so the height is held at the strip's 114 and the chevron turns.
  const std::vector<Step> steps{
      {-20, 314, false},  // pulled down: shrinks by the pull
      {3, 317, false},    // a small offset grows it
      {6, 317, false},    // scrolled text leaves it alone
      {-300, 114, true},  // never below the strip, and the chevron turns
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.offset);
    panel->scrollView()->setContentOffset({0, step.offset});
    EXPECT_NEAR(panel->height(), step.height, 1e-9);
    EXPECT_EQ(turned(*panel), step.turned);
  }
  // Alternating offsets of 4 and 4.5 keep growing the height, yet it never passes the cap of 0.7 ×
  // 763 = 534.1 and ends on it.
  for (int i = 0; i < 200; ++i) {
    panel->scrollView()->setContentOffset({0, 4.0 + (i % 2) * 0.5});
    ASSERT_LE(panel->height(), cap + 1e-9) << "after " << i + 1 << " small offsets";
  }
  EXPECT_NEAR(panel->height(), cap, 1e-9);
  // No record with a positive duration exists, so pulls set the height directly.
  const auto records = ui::Animator::records();
  EXPECT_TRUE(std::none_of(records.begin(), records.end(), [](const auto& r) {
    return r.duration > 0;
  })) << "pulls resize without animation";
}

TEST_F(StreamInactiveViewTest, AShortMessageIgnoresPulls) {
  openWindow(34);
  const auto panel = configured(100);
  // The top bar is hidden, so a pull of −50 leaves the height at 100 + 34 = 134.
  ASSERT_TRUE(panel->topBarView()->isHidden());
  panel->scrollView()->setContentOffset({0, -50});
  EXPECT_EQ(panel->height(), 134);
}

}  // namespace inactive_view_test
}  // namespace halvoran::conversation
