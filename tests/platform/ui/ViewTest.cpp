/*
 * Tests View and several subclasses. Hierarchy edits keep a single parent per view and refuse
 * cycles, logging each refusal. Rects convert through frames and scroll offsets. Frame, bounds and
 * center stay consistent, and tint is inherited. Layout and constraint hooks run only when
 * pending. StackView keeps its arrangement and custom spacing, Label switches between plain and
 * attributed text, and ActivityIndicator hides while stopped. The tree dump prints non-default
 * properties, with colours resolved under each view's traits.
 */
#include <gtest/gtest.h>

#include "platform/foundation/LogSink.h"
#include "platform/ui/control/ActivityIndicator.h"
#include "platform/ui/control/Button.h"
#include "platform/ui/view/ImageView.h"
#include "platform/ui/view/Label.h"
#include "platform/ui/view/ScrollView.h"
#include "platform/ui/view/StackView.h"
#include "platform/ui/view/Window.h"
#include "support/Layers.h"
#include "support/ui/TreeDump.h"
#include "support/ui/UiDriver.h"

namespace halvoran::ui {
namespace {

// Counts log records so the test can check that each refused hierarchy edit writes exactly one.
class CountingSink final : public platform::LogSink {
 public:
  void write(const platform::LogRecord&) override { ++lines; }
  int lines = 0;
};

TEST(View, HierarchyEditsKeepOneParentAndRefuseCycles) {
  const auto sink = std::make_shared<CountingSink>();
  // The sink is installed only around the two refused edits and restored before the later calls,
  // so the count of 2 covers just those refusals.
  const auto previous = platform::setLogSink(sink);
  auto a = std::make_shared<View>(), b = std::make_shared<View>(), c = std::make_shared<View>();
  ASSERT_TRUE(a->addSubview(b));
  ASSERT_TRUE(b->addSubview(c));
  EXPECT_FALSE(c->addSubview(a));  // would be a cycle
  EXPECT_FALSE(c->addSubview(c));
  platform::setLogSink(previous);
  EXPECT_EQ(sink->lines, 2);
  // Adding a view that already has a parent moves it, leaving b empty.
  EXPECT_TRUE(a->addSubview(c));  // moves c
  EXPECT_TRUE(b->subviews().empty());
  EXPECT_EQ(a->subviews(), (std::vector<ViewPtr>{b, c}));
  // Bringing to front moves b to the end of the subview order.
  a->bringSubviewToFront(b);
  EXPECT_EQ(a->subviews(), (std::vector<ViewPtr>{c, b}));
  auto d = std::make_shared<View>();
  a->insertSubview(d, 1);
  EXPECT_EQ(a->subviews(), (std::vector<ViewPtr>{c, d, b}));
  d->removeFromSuperview();
  EXPECT_FALSE(d->superview());
  // a was never put in a window, so neither is anything under it.
  EXPECT_FALSE(a->window());
}

TEST(View, ConvertsWindowRectsThroughFramesAndScrollOffsets) {
  const test_support::UiEnvironment env;
  auto window = Window::make();
  auto scroll = std::make_shared<ScrollView>(Rect{0, 100, 375, 500});
  auto field = std::make_shared<View>(Rect{10, 300, 300, 40});
  window->addSubview(scroll);
  scroll->addSubview(field);
  scroll->setContentOffset({0, 50});
  EXPECT_EQ(field->window(), window);
  // A keyboard frame in window coordinates, seen from the field.
  EXPECT_EQ(field->convert(Rect{0, 500, 375, 312}, nullptr), (Rect{-10, 150, 375, 312}));
  // Converting from the field into the scroll adds only the field's frame origin: 1 + 10 and 2 +
  // 300.
  EXPECT_EQ(scroll->convert(Rect{1, 2, 3, 4}, field.get()), (Rect{11, 302, 3, 4}));
  // The content offset shows up as the bounds origin.
  EXPECT_EQ(scroll->bounds(), (Rect{0, 50, 375, 500}));
}

TEST(View, FrameBoundsAndCentreStayConsistent) {
  auto v = std::make_shared<View>();
  EXPECT_FALSE(v->hasExplicitFrame());
  v->setFrame({10, 20, 100, 50});
  EXPECT_EQ(v->center(), (Point{60, 45}));
  // Changing the bounds size keeps the center at (60, 45), so the origin becomes (60 - 10, 45 -
  // 5).
  v->setBounds({0, 0, 20, 10});
  EXPECT_EQ(v->frame(), (Rect{50, 40, 20, 10}));
  v->setCenter({0, 0});
  EXPECT_EQ(v->frame(), (Rect{-10, -5, 20, 10}));
  // The inset order is top, left, bottom, right: x + 10, y + 5, width 100 - 20, height 50 - 10.
  EXPECT_EQ(Rect(0, 0, 100, 50).inset({5, 10, 5, 10}), (Rect{10, 5, 80, 40}));
  EXPECT_TRUE(Rect(0, 0, 10, 10).contains({0, 0}));
  // The right edge is excluded, so x = 10 is outside a 10-wide rect.
  EXPECT_FALSE(Rect(0, 0, 10, 10).contains({10, 5}));
}

TEST(View, TintIsInheritedAndLayoutHooksRunWhenPending) {
  struct Counting : View {
    int layouts = 0, updates = 0;
    void layoutSubviews() override { ++layouts; }
    void updateConstraints() override { ++updates; }
  };
  auto parent = std::make_shared<Counting>();
  auto child = std::make_shared<Counting>();
  parent->addSubview(child);
  parent->setTintColor(Color::systemRed());
  EXPECT_EQ(child->tintColor(), Color(*parent->explicitTintColor()));
  // The second call finds nothing pending, so each view lays out once and the total is 2.
  parent->layoutIfNeeded();
  parent->layoutIfNeeded();
  EXPECT_EQ(parent->layouts + child->layouts, 2);
  child->setNeedsLayout();
  // The parent's layoutIfNeeded reaches the child marked by setNeedsLayout, giving it a second
  // layout.
  parent->layoutIfNeeded();
  EXPECT_EQ(child->layouts, 2);
  parent->updateConstraintsIfNeeded();
  EXPECT_EQ(parent->updates + child->updates, 2);
}

TEST(StackView, ArrangedViewsFollowHidingRemovalAndCustomSpacing) {
  auto a = std::make_shared<View>(), b = std::make_shared<View>(), c = std::make_shared<View>();
  auto stack = StackView::make({a, b, c});
  stack->setSpacing(8);
  stack->setCustomSpacing(25, *a);
  // Views without a custom spacing use the stack's spacing of 8.
  EXPECT_EQ(stack->spacingAfter(*a), 25);
  EXPECT_EQ(stack->spacingAfter(*b), 8);
  b->setHidden(true);
  // Hiding b drops it from the visible list but not from the arrangement.
  EXPECT_EQ(stack->visibleArrangedSubviews(), (std::vector<ViewPtr>{a, c}));

  stack->removeArrangedSubview(c);  // stays a subview
  EXPECT_EQ(stack->arrangedSubviews(), (std::vector<ViewPtr>{a, b}));
  EXPECT_EQ(stack->subviews().size(), 3U);
  // Leaving the superview also removes a from the arrangement and clears its custom spacing.
  a->removeFromSuperview();  // leaves the arrangement too
  EXPECT_EQ(stack->arrangedSubviews(), (std::vector<ViewPtr>{b}));
  EXPECT_FALSE(stack->customSpacing(*a));
}

TEST(Label, TextAndAttributedTextReplaceEachOther) {
  auto label = std::make_shared<Label>();
  label->setFont(Font::boldSystemFont(10));
  label->setText("Hi");
  // setText builds attributed text carrying the label's font.
  const auto plain = label->attributedText();
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->attributes(0)->font, Font::boldSystemFont(10));
  // The height 12 matches the 10 pt line height.
  EXPECT_EQ(label->intrinsicContentSize(), (Size{11, 12}));

  label->setAttributedText(AttributedString("Attributed"));
  EXPECT_EQ(label->text(), "Attributed");
  // Clearing the text clears the attributed text as well.
  label->setText(std::nullopt);
  EXPECT_FALSE(label->attributedText());
  EXPECT_TRUE(label->isAccessibilityElement());
}

TEST(ActivityIndicator, HiddenWhileStoppedWhenAsked) {
  ActivityIndicator spinner(ActivityIndicatorStyle::large);
  // A new indicator is not animating, so it starts hidden.
  EXPECT_TRUE(spinner.isHidden());
  spinner.startAnimating();
  EXPECT_FALSE(spinner.isHidden());
  spinner.stopAnimating();
  EXPECT_TRUE(spinner.isHidden());
  // Turning off hidesWhenStopped shows it even while stopped.
  spinner.setHidesWhenStopped(false);
  EXPECT_FALSE(spinner.isHidden());
}

TEST(TreeDump, ShowsNonDefaultPropertiesWithColoursUnderTheViewsTraits) {
  const test_support::UiEnvironment env;
  auto root = std::make_shared<View>(Rect{0, 0, 320, 100});
  root->setAccessibilityIdentifier("root");
  root->setBackgroundColor(Color::systemBackground());
  auto stack = StackView::make({});
  stack->setAxis(LayoutAxis::vertical);
  stack->setSpacing(4);
  stack->setOverrideUserInterfaceStyle(UserInterfaceStyle::dark);
  root->addSubview(stack);
  auto label = std::make_shared<Label>();
  label->setText("Hello");
  label->setFont(Font::boldSystemFont(14.4));
  stack->addArrangedSubview(label);
  auto image = std::make_shared<ImageView>(
      Image::systemNamed("xmark")->withTintColor(Color::black(), RenderingMode::alwaysOriginal));
  image->setAccessibilityLabel("Close");
  image->setHidden(true);
  stack->addArrangedSubview(image);
  auto button = Button::make();
  button->setTitle("Go", controlStateNormal);
  button->setEnabled(false);
  button->layer().cornerRadius = 8;
  stack->addArrangedSubview(button);

  // Each depth adds two spaces of indent. The label's colour resolves to #FFFFFF under the dark
  // style it inherits from the stack, and the root's background resolves to #FFFFFF under light.
  EXPECT_EQ(test_support::dumpViewTree(*root),
            "View#root frame=(0,0,320,100) bg=#FFFFFF\n"
            "  StackView style=dark vertical spacing=4\n"
            "    Label text=\"Hello\" font=\"bold 14.4\" color=#FFFFFF\n"
            "    ImageView \"Close\" frame=(0,0,20.4,20.4) hidden image=\"symbol:xmark original "
            "tint #000000\"\n"
            "    Button radius=8 disabled title=\"Go\"\n");
}

}  // namespace
}  // namespace halvoran::ui
