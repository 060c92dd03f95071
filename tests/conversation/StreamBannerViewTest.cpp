/*
 * Tests StreamBannerView, a card whose horizontal stack holds a message label, a flexible spacer
 * and a button stack with an action button and a close button. configure sets the message, keeps
 * the action button only when both a title and an action are given, and stores the close action
 * that the close button and a fast enough upward pan both run. The stack turns vertical only for
 * an upright phone at an accessibility text size, and trait changes restyle colours and fonts. The
 * helpers treat a button as shown only while it is arranged in the button stack.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "conversation/banners/StreamBannerView.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/controller/ViewController.h"
#include "platform/ui/values/Font.h"
#include "support/Layers.h"
#include "support/ui/ControllerDriver.h"
#include "support/ui/GestureDriver.h"
#include "support/ui/UiDriver.h"
#include "uikit/theme/Styles.h"

namespace halvoran::conversation {
namespace stream_banner_view_test {

namespace drive = ui::test_support;
using State = ui::GestureRecognizerState;
using uikit::Styles;

class StreamBannerViewTest : public ::testing::Test {
 protected:
  // Membership among the button stack's arranged subviews decides, not a hidden flag.
  bool showsActionButton() const {
    const auto& buttons = banner->buttonStackView()->arrangedSubviews();
    return std::find(buttons.begin(), buttons.end(), banner->btnPerformAction()) != buttons.end();
  }
  bool showsCloseButton() const {
    const auto& buttons = banner->buttonStackView()->arrangedSubviews();
    return std::find(buttons.begin(), buttons.end(), banner->btnClose()) != buttons.end();
  }

  drive::UiEnvironment env;
  std::shared_ptr<StreamBannerView> banner = StreamBannerView::make();
  int closes = 0;
  int actions = 0;
};

TEST_F(StreamBannerViewTest, IsBuiltAsAStyledCardWithMessageSpacerAndTwoButtons) {
  // The banner is made with a zero frame; its place comes from layout constraints.
  EXPECT_EQ(banner->frame(), ui::Rect{});
  const auto& layer = banner->layer();
  EXPECT_EQ(layer.cornerRadius, 5);
  EXPECT_EQ(layer.borderWidth, 1);
  EXPECT_EQ(layer.borderColor, Styles::color(Styles::Color::border).cgColor());
  EXPECT_EQ(layer.shadowColor, Styles::color(Styles::Color::shadowColor).cgColor());
  EXPECT_EQ(layer.shadowOpacity, 1);
  EXPECT_EQ(layer.shadowOffset, (ui::Size{3, 3}));
  EXPECT_EQ(layer.shadowRadius, 3);
  EXPECT_EQ(banner->backgroundColor(), Styles::color(Styles::Color::backgroundLight));

  const auto& stack = *banner->stackView();
  EXPECT_EQ(stack.axis(), ui::LayoutAxis::horizontal);
  EXPECT_EQ(stack.spacing(), 10);
  ASSERT_EQ(stack.arrangedSubviews().size(), 3U);
  EXPECT_EQ(stack.arrangedSubviews()[0], banner->lblBannerMsg());
  EXPECT_EQ(stack.arrangedSubviews()[2], banner->buttonStackView());
  // The middle arranged view is the spacer; its low horizontal hugging lets it take up any spare
  // width.
  const auto& spacer = *stack.arrangedSubviews()[1];
  EXPECT_EQ(spacer.contentHuggingPriority(ui::LayoutAxis::horizontal),
            ui::LayoutPriority::defaultLow());
  // Exactly one constraint involves the banner's leading edge.
  EXPECT_EQ(drive::constraintsOf(*banner, ui::LayoutAttribute::leading).size(), 1U);

  const auto& label = *banner->lblBannerMsg();
  EXPECT_EQ(label.numberOfLines(), 0);
  EXPECT_EQ(label.font(), ui::Font::systemFont(15, ui::FontWeight::regular));
  EXPECT_EQ(label.contentCompressionResistancePriority(ui::LayoutAxis::horizontal),
            ui::LayoutPriority::defaultHigh());
  // The action title font is 0.8 × the label's 15 points, so 12 points bold.
  EXPECT_EQ(banner->btnPerformAction()->titleLabel()->font(), ui::Font::boldSystemFont(15 * 0.8));
  EXPECT_EQ(banner->btnClose()->accessibilityLabel(), "CLOSE");
  EXPECT_EQ(banner->btnClose()->image(ui::controlStateNormal), Styles::symbolImage("xmark"));
  EXPECT_TRUE(showsActionButton());
  EXPECT_TRUE(showsCloseButton());

  ASSERT_TRUE(banner->panRecognizer());
  EXPECT_EQ(banner->panRecognizer()->view(), banner);
}

TEST_F(StreamBannerViewTest, TheActionButtonStaysOnlyWithBothTitleAndAction) {
  struct Case {
    const char* name;
    std::optional<std::string> title;
    bool withAction;
    bool shown;
  };
  const std::array cases = {Case{"title and action", "NEEDS REVIEW", true, true},
                            Case{"title only", "NEEDS REVIEW", false, false},
                            Case{"action only", std::nullopt, true, false}};
  for (const auto& c : cases) {
    banner = StreamBannerView::make();
    // Counters are reset because each case builds and configures a new banner.
    closes = actions = 0;
    std::function<void()> action;
    if (c.withAction) action = [this] { ++actions; };
    banner->configure(
        "Policy changed", c.title, [this] { ++closes; }, action);
    EXPECT_EQ(banner->lblBannerMsg()->text(), "Policy changed") << c.name;
    EXPECT_EQ(banner->lblBannerMsg()->accessibilityLabel(), "Policy changed") << c.name;
    EXPECT_EQ(showsActionButton(), c.shown) << c.name;
    // Without both a title and an action, the button is taken out of the view tree, not just out
    // of the stack.
    EXPECT_EQ(banner->btnPerformAction()->superview() != nullptr, c.shown) << c.name;
    EXPECT_TRUE(showsCloseButton()) << c.name;
    if (c.shown) {
      EXPECT_EQ(banner->btnPerformAction()->title(ui::controlStateNormal), "NEEDS REVIEW");
      // The action is tapped only when shown, so actions must be 1 exactly in the shown case.
      drive::tap(*banner->btnPerformAction());
    }
    // The close button works in every case and closes exactly once.
    drive::tap(*banner->btnClose());
    EXPECT_EQ(actions, c.shown ? 1 : 0) << c.name;
    EXPECT_EQ(closes, 1) << c.name;
  }
}

TEST_F(StreamBannerViewTest, ClosingABannerNeverConfiguredDoesNothing) {
  // No close action is stored before configure; the taps, direct calls and strong upward pan below
  // must then do nothing and not crash.
  EXPECT_FALSE(banner->closeAction());
  drive::tap(*banner->btnClose());
  banner->closeButtonTapped();
  banner->actionButtonTapped();
  drive::firePan(*banner->panRecognizer(),
                 {{State::began, {}, {0, -500}}, {State::ended, {}, {0, -500}}});
  SUCCEED();
}

TEST_F(StreamBannerViewTest, OnlyAQuickUpwardFlickPastItsStartCloses) {
  struct Case {
    const char* name;
    std::vector<drive::PanStep> steps;
    int closes;
  };
  const ui::Point still{0, 0};
  // Only the third value's vertical part matters: each changed, ended or cancelled step below -100
  // runs close, so -101 closes and -100 does not. A began step alone, a downward value and a
  // sideways value never close. The long flick has three qualifying steps after began and closes
  // three times.
  const std::vector<Case> cases = {
      {"changed -101", {{State::began, {}, still}, {State::changed, {}, {0, -101}}}, 1},
      {"ended -101", {{State::began, {}, still}, {State::ended, {}, {0, -101}}}, 1},
      {"cancelled -101", {{State::began, {}, still}, {State::cancelled, {}, {0, -101}}}, 1},
      {"changed -100", {{State::began, {}, still}, {State::changed, {}, {0, -100}}}, 0},
      {"ended -100", {{State::began, {}, still}, {State::ended, {}, {0, -100}}}, 0},
      {"downward +500", {{State::began, {}, still}, {State::ended, {}, {0, 500}}}, 0},
      {"sideways fast", {{State::began, {}, still}, {State::ended, {}, {-900, 0}}}, 0},
      {"began -500", {{State::began, {}, {0, -500}}}, 0},
      // One long flick qualifies at every step.
      {"long flick",
       {{State::began, {}, still},
        {State::changed, {}, {0, -300}},
        {State::changed, {}, {0, -400}},
        {State::ended, {}, {0, -400}}},
       3},
  };
  for (const auto& c : cases) {
    banner = StreamBannerView::make();
    closes = 0;
    banner->configure(
        "m", std::nullopt, [this] { ++closes; }, nullptr);
    const auto frame = banner->frame();
    drive::firePan(*banner->panRecognizer(), c.steps);
    EXPECT_EQ(closes, c.closes) << c.name;
    // The pan never moves the banner: its frame is the same after every gesture.
    EXPECT_EQ(banner->frame(), frame) << c.name;
  }
}

TEST_F(StreamBannerViewTest, StacksVerticallyOnlyOnAnUprightPhoneAtAnAccessibilitySize) {
  using Orientation = ui::DeviceOrientation;
  // Sixteen combinations of idiom, text size and orientation; a fresh banner is read for each.
  // Only phone with accessibilityLarge in portrait or faceUp is vertical, so faceDown and
  // landscape stay horizontal.
  for (const auto idiom : {ui::UserInterfaceIdiom::phone, ui::UserInterfaceIdiom::pad}) {
    for (const auto category :
         {ui::ContentSizeCategory::large, ui::ContentSizeCategory::accessibilityLarge}) {
      for (const auto orientation : {Orientation::portrait, Orientation::landscapeLeft,
                                     Orientation::faceUp, Orientation::faceDown}) {
        drive::setIdiom(idiom);
        drive::setContentSizeCategory(category);
        drive::setOrientation(orientation);
        const bool vertical =
            idiom == ui::UserInterfaceIdiom::phone &&
            category == ui::ContentSizeCategory::accessibilityLarge &&
            (orientation == Orientation::portrait || orientation == Orientation::faceUp);
        EXPECT_EQ(StreamBannerView::make()->stackView()->axis(),
                  vertical ? ui::LayoutAxis::vertical : ui::LayoutAxis::horizontal)
            << ui::name(idiom) << " " << ui::name(category) << " " << ui::name(orientation);
      }
    }
  }
}

TEST_F(StreamBannerViewTest, FollowsTheAppearanceAndTextSizeOnScreen) {
  auto root = std::make_shared<ui::ViewController>();
  // A key window whose root view holds the banner, so style and text size changes reach it as
  // trait changes.
  const auto window = drive::makeKeyWindow(root);
  root->view()->addSubview(banner);
  drive::setIdiom(ui::UserInterfaceIdiom::phone);
  drive::setOrientation(ui::DeviceOrientation::portrait);
  const auto lightBorder = banner->layer().borderColor;

  drive::setStyle(ui::UserInterfaceStyle::dark);
  const auto dark = ui::Screen::main().traitCollection();
  // Layer colours are stored resolved, so after going dark they must match the dark-resolved theme
  // colours and differ from the light border.
  EXPECT_EQ(banner->layer().borderColor, Styles::color(Styles::Color::border).resolve(dark));
  EXPECT_NE(banner->layer().borderColor, lightBorder);
  EXPECT_EQ(banner->layer().shadowColor, Styles::color(Styles::Color::shadowColor).resolve(dark));

  drive::setContentSizeCategory(ui::ContentSizeCategory::accessibilityLarge);
  const auto body = ui::Font::preferredFont(ui::TextStyle::body).pointSize();
  EXPECT_GT(body, 17);
  // The label uses body − 2 points; at a body size of 17 that gives the 15 points seen in the
  // first test. The action font stays 0.8 × that size.
  EXPECT_EQ(banner->lblBannerMsg()->font(),
            ui::Font::systemFont(body - 2, ui::FontWeight::regular));
  EXPECT_EQ(banner->btnPerformAction()->titleLabel()->font(),
            ui::Font::boldSystemFont((body - 2) * 0.8));
  // The axis is updated on a trait change too, not only when the banner is made: upright phone at
  // accessibilityLarge is vertical.
  EXPECT_EQ(banner->stackView()->axis(), ui::LayoutAxis::vertical);
}

}  // namespace stream_banner_view_test
}  // namespace halvoran::conversation
