/*
 * Tests StreamEventInputBar, a bar whose one container holds a typing indicator, a growing text
 * field with a placeholder label over it, an attachment slot and a send button. The helpers check
 * the result without running a layout engine: descriptions turns constraints into text, satisfied
 * checks one constraint against current frames, and expectSendImage walks the drawing steps
 * recorded for a send-button image. Tests cover intrinsic size, subview order, theme colours and
 * fonts, the constraint set, send images per screen scale and appearance, and that trait changes
 * restyle the same views in place. The fixture puts the bar in a key window so it receives trait
 * changes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "conversation/input/StreamEventInputBar.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/controller/ViewController.h"
#include "support/Layers.h"
#include "support/ui/ControllerDriver.h"
#include "support/ui/UiDriver.h"
#include "uikit/theme/Styles.h"

namespace halvoran::conversation {
namespace stream_event_input_bar_test {

namespace drive = ui::test_support;
using uikit::Styles;
using K = ui::ImageStep::Kind;

ui::TraitCollection traitsIn(ui::UserInterfaceStyle style) {
  // The main screen's traits with only the style replaced, so colours can be resolved as light or
  // dark without switching the app.
  return ui::Screen::main().traitCollection().withStyle(style);
}

ui::ResolvedColor resolved(const ui::Color& color, ui::UserInterfaceStyle style) {
  return color.resolve(traitsIn(style));
}

std::size_t activeConstraintsUnder(const ui::View& view) {
  // Sums the constraints held by the view and, recursively, by every descendant; tests compare
  // this count before and after trait changes.
  std::size_t count = view.constraints().size();
  for (const auto& child : view.subviews()) count += activeConstraintsUnder(*child);
  return count;
}

std::vector<std::string> descriptions(const std::vector<ui::ConstraintPtr>& constraints) {
  std::vector<std::string> out;
  for (const auto& c : constraints) out.push_back(c->description());
  return out;
}

// The value of one attribute of a view's frame (all views compared share one superview).
ui::CGFloat valueOf(const std::shared_ptr<ui::LayoutItem>& item, ui::LayoutAttribute attribute) {
  const ui::Rect f = item->layoutOwner()->frame();
  // Only top, bottom, height and width are handled; any other attribute fails the test and yields
  // 0.
  switch (attribute) {
    case ui::LayoutAttribute::top:
      return f.minY();
    case ui::LayoutAttribute::bottom:
      return f.maxY();
    case ui::LayoutAttribute::height:
      return f.height();
    case ui::LayoutAttribute::width:
      return f.width();
    default:
      ADD_FAILURE() << "unexpected attribute " << ui::name(attribute);
      return 0;
  }
}

// Whether the frames as they stand satisfy the constraint.
bool satisfied(const ui::LayoutConstraint& c) {
  // Compares the first item's value with multiplier × second value + constant; with no second item
  // the right side is the constant alone. With the field's bottom at 51, "View#slot.bottom ==
  // GrowingTextView.bottom - 3" wants a slot bottom of 48.
  const ui::CGFloat first = valueOf(c.firstItem(), c.firstAttribute());
  const ui::CGFloat second =
      c.secondItem() ? c.multiplier() * valueOf(c.secondItem(), c.secondAttribute()) : 0;
  const ui::CGFloat difference = first - (second + c.constant());
  switch (c.relation()) {
    case ui::LayoutRelation::lessThanOrEqual:
      // The 1e-9 margin absorbs floating-point rounding in the frame values.
      return difference <= 1e-9;
    case ui::LayoutRelation::greaterThanOrEqual:
      return difference >= -1e-9;
    case ui::LayoutRelation::equal:
      break;
  }
  // Equality falls through to the absolute difference within the same margin.
  return std::abs(difference) <= 1e-9;
}

class StreamEventInputBarTest : public ::testing::Test {
 protected:
  // The bar joins the window's root view so it receives traits, layout passes and trait changes.
  StreamEventInputBarTest() { root->view()->addSubview(bar); }

  // The fill, glyph placement and clip of a send-button image, as drawn.
  static void expectSendImage(const ui::Image& image, const ui::ResolvedColor& fill,
                              ui::CGFloat scale) {
    ASSERT_EQ(image.kind(), ui::Image::Kind::composed);
    // A 26-point square drawn at the given scale: filled, overlaid with the glyph, then clipped to
    // a circle of radius 13, half the side.
    EXPECT_EQ(image.size(), (ui::Size{26, 26}));
    EXPECT_EQ(image.scale(), scale);
    const auto& steps = image.steps();
    ASSERT_EQ(steps.size(), 3U);
    EXPECT_EQ(steps[0].kind, K::fill);
    EXPECT_EQ(steps[0].color, fill);
    EXPECT_EQ(steps[0].rect, (ui::Rect{0, 0, 26, 26}));
    EXPECT_EQ(steps[1].kind, K::overlay);
    // The 16-point glyph sits at (26 − 16) / 2 = 5 on each axis.
    EXPECT_EQ(steps[1].rect, (ui::Rect{5, 5, 16, 16}));  // centred
    EXPECT_EQ(steps[2].kind, K::circleClip);
    EXPECT_EQ(steps[2].cornerRadius, 13);
    // Every drawing step uses the same scale as the image.
    for (const auto& s : steps) EXPECT_EQ(s.scale, scale);

    // The glyph: white send icon at 26 points in a 26-point box, cropped to its central square.
    ASSERT_TRUE(steps[1].image);
    const auto& glyph = steps[1].image->steps();
    ASSERT_EQ(glyph.size(), 2U);
    // The inner image is a glyph drawn in a 26-point box and then cropped to the same central
    // 16-point square.
    EXPECT_EQ(glyph[1].kind, K::crop);
    EXPECT_EQ(glyph[1].rect, (ui::Rect{5, 5, 16, 16}));
    ASSERT_TRUE(glyph[0].image);
    const auto& icon = glyph[0].image->glyphInfo();
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->codePoint, 0xE950U);
    EXPECT_EQ(icon->fontSize, 26);
    EXPECT_EQ(icon->color, ui::Color::white());
    EXPECT_EQ(icon->box, (ui::Size{26, 26}));
  }

  void expectSendImages(ui::UserInterfaceStyle style, ui::CGFloat scale) const {
    // Normal, highlighted and selected share the primary fill; disabled uses the text colour at
    // 20% alpha.
    const auto primary = resolved(Styles::color(Styles::Color::primary), style);
    const auto pale = resolved(Styles::color(Styles::Color::text).withAlphaComponent(0.2), style);
    const auto& send = *bar->sendButton();
    for (const unsigned state :
         {ui::controlStateNormal, ui::controlStateHighlighted, ui::controlStateSelected}) {
      SCOPED_TRACE(state);
      ASSERT_TRUE(send.image(state));
      expectSendImage(*send.image(state), primary, scale);
    }
    ASSERT_TRUE(send.image(ui::controlStateDisabled));
    expectSendImage(*send.image(ui::controlStateDisabled), pale, scale);
  }

  drive::UiEnvironment env;
  ui::ViewControllerPtr root = std::make_shared<ui::ViewController>();
  std::shared_ptr<ui::Window> window = drive::makeKeyWindow(root);
  // The frame is 30 points high, yet the bar reports an intrinsic height of 35.
  std::shared_ptr<StreamEventInputBar> bar = StreamEventInputBar::make({0, 0, 375, 30});
};

TEST_F(StreamEventInputBarTest, AFreshBarIs35HighWithThePlaceholderAndACollapsedTypingLine) {
  EXPECT_EQ(bar->intrinsicContentSize().height, 35);
  // No intrinsic width, so the width comes from wherever the bar is placed.
  EXPECT_EQ(bar->intrinsicContentSize().width, ui::View::noIntrinsicMetric);
  const auto& placeholder = *bar->placeholder();
  EXPECT_EQ(placeholder.text(), "Type Message");
  EXPECT_EQ(placeholder.alpha(), 1);
  EXPECT_FALSE(placeholder.isHidden());
  // A height constant of 0 is how the typing line stays collapsed.
  EXPECT_EQ(bar->typingIndicator()->heightConstraint()->constant(), 0);
  EXPECT_FALSE(bar->typingIndicator()->isAnimating());
  EXPECT_TRUE(bar->textView()->text().empty());
}

// The bar's height follows the field's, so invalidating it reaches the field too.
TEST_F(StreamEventInputBarTest, InvalidatingTheBarsSizeInvalidatesTheFieldToo) {
  // A layout pass first, so the flags are clear before invalidation; afterwards the field, the
  // container, the bar and the root view must all need layout.
  root->view()->layoutIfNeeded();
  ASSERT_FALSE(bar->textView()->needsLayout());
  ASSERT_FALSE(bar->needsLayout());
  bar->invalidateIntrinsicContentSize();
  EXPECT_TRUE(bar->textView()->needsLayout());
  EXPECT_TRUE(bar->container()->needsLayout());
  EXPECT_TRUE(bar->needsLayout());
  EXPECT_TRUE(root->view()->needsLayout());
}

TEST_F(StreamEventInputBarTest, TheSubviewsCarryTheirLabelsAndSitInOneContainerInOrder) {
  EXPECT_EQ(bar->actionButtonContainer()->accessibilityLabel(), "Add Image");
  EXPECT_EQ(bar->textView()->accessibilityLabel(), "Type message");
  EXPECT_EQ(bar->sendButton()->accessibilityLabel(), "Send");
  EXPECT_FALSE(bar->placeholder()->isAccessibilityElement());
  EXPECT_FALSE(bar->placeholder()->isUserInteractionEnabled());
  EXPECT_EQ(bar->placeholder()->numberOfLines(), 1);
  EXPECT_EQ(bar->messageLabel()->numberOfLines(), 1);
  // The message label exists but sits outside the view tree.
  EXPECT_EQ(bar->messageLabel()->superview(), nullptr);

  ASSERT_EQ(bar->subviews().size(), 1U);
  EXPECT_EQ(bar->subviews()[0], bar->container());
  // The placeholder follows the field in the container's order, so it sits above it, and the send
  // button comes last.
  const std::vector<ui::ViewPtr> order = {bar->typingIndicator(), bar->textView(),
                                          bar->placeholder(), bar->actionButtonContainer(),
                                          bar->sendButton()};
  EXPECT_EQ(bar->container()->subviews(), order);
}

TEST_F(StreamEventInputBarTest, TheSubviewsAreStyledFromTheTheme) {
  const auto text = Styles::color(Styles::Color::text);
  EXPECT_EQ(bar->backgroundColor(), Styles::color(Styles::Color::background));
  EXPECT_EQ(bar->actionButtonContainer()->backgroundColor(), ui::Color::clear());
  const auto& field = *bar->textView();
  EXPECT_EQ(field.explicitTintColor(), text);
  EXPECT_EQ(field.textColor(), text);
  EXPECT_EQ(field.font(), ui::Font::systemFont(15));
  EXPECT_FALSE(field.showsHorizontalScrollIndicator());
  EXPECT_EQ(field.dataDetectorTypes(), ui::dataDetectorNone);
  EXPECT_EQ(field.layer().cornerRadius, 17);
  EXPECT_EQ(field.layer().borderWidth, 1);
  EXPECT_EQ(field.layer().borderColor,
            resolved(Styles::color(Styles::Color::border), ui::UserInterfaceStyle::light));
  EXPECT_EQ(field.backgroundColor(), Styles::color(Styles::Color::background));
  EXPECT_EQ(bar->placeholder()->textColor(), text);
  EXPECT_EQ(bar->placeholder()->font(), ui::Font::systemFont(15));
}

TEST_F(StreamEventInputBarTest, TheSubviewsAreLaidOutInsideTheSafeArea) {
  auto& box = *bar->container();
  EXPECT_FALSE(box.translatesAutoresizingMaskIntoConstraints());
  // Identifiers make the box and the slot readable as "View#box" and "View#slot" in the
  // descriptions below.
  box.setAccessibilityIdentifier("box");
  bar->actionButtonContainer()->setAccessibilityIdentifier("slot");
  EXPECT_EQ(descriptions(bar->constraints()),
            (std::vector<std::string>{
                "View#box.top == StreamEventInputBar.safeArea.top",
                "View#box.bottom == StreamEventInputBar.safeArea.bottom",
                "View#box.left == StreamEventInputBar.safeArea.left",
                "View#box.right == StreamEventInputBar.safeArea.right",
            }));
  // With the indicator at height 0 and a 35-point box, the field runs from 5 to 30, so it is 25
  // high. The slot's bottom is 3 above the field's bottom, at 27, and the 26-point send button
  // spans 1 to 27. The placeholder label covers the field, inset 13 from its left.
  EXPECT_EQ(descriptions(box.constraints()),
            (std::vector<std::string>{
                "TypingIndicator.top == View#box.top",
                "TypingIndicator.left == View#box.left + 8",
                "TypingIndicator.right == View#box.right - 8",
                "View#slot.left == View#box.left",
                "View#slot.bottom == GrowingTextView.bottom - 3",
                "View#slot.height <= GrowingTextView.height",
                "GrowingTextView.top == TypingIndicator.bottom + 5",
                "GrowingTextView.bottom == View#box.bottom - 5",
                "GrowingTextView.left == View#slot.right",
                "Label.left == GrowingTextView.left + 13",
                "Label.top == GrowingTextView.top",
                "Label.right == GrowingTextView.right",
                "Label.bottom == GrowingTextView.bottom",
                "Button.left == GrowingTextView.right + 5",
                "Button.bottom == GrowingTextView.bottom - 3",
                "Button.right == View#box.right - 8",
            }));
  EXPECT_EQ(descriptions(bar->actionButtonContainer()->constraints()),
            std::vector<std::string>{"View#slot.width == 45"});
  EXPECT_EQ(descriptions(bar->sendButton()->constraints()),
            (std::vector<std::string>{"Button.width == 26", "Button.height == 26"}));
  EXPECT_EQ(descriptions(bar->typingIndicator()->constraints()),
            std::vector<std::string>{"TypingIndicator.height == 0"});
  for (const auto& view : box.subviews())
    EXPECT_FALSE(view->translatesAutoresizingMaskIntoConstraints());
}

TEST_F(StreamEventInputBarTest, TheSendButtonShowsAPrimaryCircleAndAPaleOneWhenDisabled) {
  // Each bar is built after setScreen, and its send images must carry that scale.
  for (const ui::CGFloat scale : {2.0, 3.0}) {
    SCOPED_TRACE(scale);
    drive::setScreen({0, 0, 375, 812}, scale);
    const auto made = StreamEventInputBar::make({0, 0, 375, 30});
    root->view()->addSubview(made);
    bar = made;
    expectSendImages(ui::UserInterfaceStyle::light, scale);
  }
  auto& send = *bar->sendButton();
  send.setEnabled(false);
  // Disabling switches the current image to the pale one, and enabling switches it back.
  EXPECT_EQ(send.currentImage(), send.image(ui::controlStateDisabled));
  send.setEnabled(true);
  EXPECT_EQ(send.currentImage(), send.image(ui::controlStateNormal));
  EXPECT_NE(send.image(ui::controlStateNormal), send.image(ui::controlStateDisabled));
}

TEST_F(StreamEventInputBarTest, GoingDarkRecoloursTheBarAndCollapsesAShowingTypingLine) {
  const auto& indicator = *bar->typingIndicator();
  // Showing one name gives the typing line a height above 0.
  bar->typingIndicator()->show({"Amy"});
  ASSERT_GT(indicator.heightConstraint()->constant(), 0);
  const auto lightImage = bar->sendButton()->image(ui::controlStateNormal);

  drive::setStyle(ui::UserInterfaceStyle::dark);
  EXPECT_EQ(bar->textView()->layer().borderColor,
            resolved(Styles::color(Styles::Color::border), ui::UserInterfaceStyle::dark));
  EXPECT_NE(bar->textView()->layer().borderColor,
            resolved(Styles::color(Styles::Color::border), ui::UserInterfaceStyle::light));
  expectSendImages(ui::UserInterfaceStyle::dark, 3);
  EXPECT_NE(bar->sendButton()->image(ui::controlStateNormal), lightImage);
  // Going dark collapses the typing line, stops its animation and empties its items.
  EXPECT_EQ(indicator.heightConstraint()->constant(), 0);
  EXPECT_FALSE(indicator.isAnimating());
  EXPECT_TRUE(indicator.textItems().empty());
  EXPECT_EQ(indicator.text(), "Amy is typing...");  // hidden by its height, not cleared

  drive::setStyle(ui::UserInterfaceStyle::light);
  expectSendImages(ui::UserInterfaceStyle::light, 3);
}

// Each trait change restyles the same views: no second container, no constraint made again.
TEST_F(StreamEventInputBarTest, TraitChangesRestyleInPlaceWithOneContainerAndOneSetOfConstraints) {
  const auto container = bar->container();
  const std::size_t constraints = activeConstraintsUnder(*bar);
  // The log records every constraint activation and deactivation during the three trait changes;
  // none may happen.
  drive::ConstraintLog log;
  drive::setStyle(ui::UserInterfaceStyle::dark);
  drive::setContentSizeCategory(ui::ContentSizeCategory::extraExtraExtraLarge);
  drive::setStyle(ui::UserInterfaceStyle::light);
  EXPECT_EQ(log.count(ui::LayoutConstraint::Event::activated), 0U);
  EXPECT_EQ(log.count(ui::LayoutConstraint::Event::deactivated), 0U);
  ASSERT_EQ(bar->subviews().size(), 1U);
  EXPECT_EQ(bar->container(), container);
  EXPECT_EQ(bar->subviews()[0], container);
  EXPECT_EQ(container->subviews().size(), 5U);
  EXPECT_EQ(activeConstraintsUnder(*bar), constraints);
  // The larger text size reached the fonts.
  EXPECT_NE(bar->textView()->font(), ui::Font::systemFont(15));
  // At extraExtraExtraLarge the field uses body − 2 points, the same rule that gives 15 points at
  // the default size.
  EXPECT_EQ(bar->textView()->font(),
            ui::Font::systemFont(ui::Font::preferredFont(ui::TextStyle::body).pointSize() - 2));
}

// Every layout of the container's subviews that the slot's rules allow keeps it within the field's
// height, its bottom 3 points above the field's, whatever height the field grows to.
TEST_F(StreamEventInputBarTest, TheAttachmentSlotFollowsTheFieldsBottomAndNeverOutgrowsIt) {
  auto& slot = *bar->actionButtonContainer();
  auto& field = *bar->textView();
  // The slot's height and bottom rules, exactly two together: height ≤ the field's height and
  // bottom equal to the field's bottom − 3.
  std::vector<ui::ConstraintPtr> rules = drive::constraintsOf(slot, ui::LayoutAttribute::height);
  for (const auto& c : drive::constraintsOf(slot, ui::LayoutAttribute::bottom)) rules.push_back(c);
  ASSERT_EQ(rules.size(), 2U);
  const auto holds = [&] {
    return std::all_of(rules.begin(), rules.end(), [](const auto& c) { return satisfied(*c); });
  };
  for (const ui::CGFloat height : {30.0, 64.5, 120.0}) {
    SCOPED_TRACE(height);
    // The field starts at x 45, right after the 45-wide slot, with its top at 21.
    field.setFrame({45, 21, 249, height});
    // For a height of 30: the field's bottom is 51, so the slot's bottom must be 48 and a slot of
    // full height starts at 18.
    const ui::CGFloat bottom = 21 + height - 3;
    slot.setFrame({0, bottom - height, 45, height});  // as tall as the field may be
    EXPECT_TRUE(holds());
    // One point taller than the field breaks the height rule.
    slot.setFrame({0, bottom - height - 1, 45, height + 1});  // a point taller
    EXPECT_FALSE(holds());
    // A 20-point slot ending at 49 instead of 48 breaks the bottom rule.
    slot.setFrame({0, bottom - 20 + 1, 45, 20});  // its bottom off by a point
    EXPECT_FALSE(holds());
  }
}

}  // namespace stream_event_input_bar_test
}  // namespace halvoran::conversation
