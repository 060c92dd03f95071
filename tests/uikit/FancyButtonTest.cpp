/*
 * Checks FancyButton's look and layout. The looks table gives fill, border, title and spinner
 * colours for each config, and these are checked in the enabled, highlighted, disabled and loading
 * states under both light and dark appearance. colorNamed turns the table's short names into
 * resolved colours. Other tests cover the default pill, an outline taking its colour from
 * setBackground, where the loading spinner sits, title sizes capped by a limit, attributed titles
 * reduced to their text, and repeated layout keeping one set of title constraints. shown puts a
 * configured button in the fixture window with a fixed title label frame, so geometry checks have
 * known numbers.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "platform/ui/view/Window.h"
#include "support/Layers.h"
#include "support/ui/UiDriver.h"
#include "uikit/buttons/FancyButton.h"
#include "uikit/theme/HexColor.h"
#include "uikit/theme/Styles.h"

namespace halvoran::uikit {
namespace {

using Config = FancyButton::Config;
using ui::test_support::press;

class FancyButtonTest : public ::testing::Test {
 protected:
  // A 200 × 44 button in a window, its title label where layout would put it.
  std::shared_ptr<FancyButton> shown(Config config) {
    auto button = FancyButton::make({0, 0, 200, 44});
    // Put in the window before it is configured and titled, so it shares the window's appearance
    // changes.
    window_->addSubview(button);
    button->setConfig(config);
    button->setTitle("Continue");
    // The spinner frame checked later follows from this: x 60 − 8 − 20 = 32.
    button->titleLabel()->setFrame({60, 12, 80, 20});
    button->layoutIfNeeded();
    return button;
  }

  const ui::test_support::UiEnvironment env_;
  // Declared after env_, so it is built after the environment and destroyed before it.
  const std::shared_ptr<ui::Window> window_ = ui::Window::make();
};

// Colours named as the looks are described: the button's colour P (the theme's primary), white W,
// black K, clear C, the theme's disabled grey D and dark grey G; "/2" is at half alpha, "*" at 80 %
// brightness, "-" no border drawn.
ui::ResolvedColor colorNamed(const std::string& name) {
  const auto primary = Styles::color(Styles::Color::primary);
  const auto base = [&](char c) {
    switch (c) {
      case 'P':
        return primary;
      case 'W':
        return ui::Color::white();
      case 'K':
        return ui::Color::black();
      case 'D':
        return Styles::color(Styles::Color::disabledButton);
      case 'G':
        return Styles::color(Styles::Color::coal_80);
      default:
        return ui::Color::clear();
    }
  }(name.front());
  // "/2" is checked before "*", so a name ends in at most one change.
  if (name.ends_with("/2")) return base.withAlphaComponent(0.5).cgColor();
  if (name.ends_with("*")) return adjustedBrightness(base, 0.8F).cgColor();
  return base.cgColor();
}

struct Look {
  Config config;
  const char* name;
  // fill and border when enabled, highlighted, disabled; title; spinner
  std::array<const char*, 3> fill;
  std::array<const char*, 3> border;
  const char* title;
  const char* spinner;
};

constexpr std::array<Look, 5> kLooks = {{
    {Config::normal, "normal", {"P", "P*", "D"}, {"-", "-", "-"}, "W", "W"},
    {Config::outline, "outline", {"C", "C", "C"}, {"P", "P*", "P/2"}, "P", "P"},
    {Config::outlineWhite, "outlineWhite", {"C", "C", "C"}, {"W", "W*", "W/2"}, "W", "W"},
    {Config::plain, "plain", {"C", "C", "C"}, {"-", "-", "-"}, "W", "W"},
    {Config::plainWhite, "plainWhite", {"W", "C", "C"}, {"-", "-", "-"}, "K", "G"},
}};

enum class State { enabled, highlighted, disabled, loading };

void expectLook(FancyButton& button, const Look& look, State state) {
  // Loading falls through to index 2, so a loading button must show its disabled colours.
  const auto index = state == State::enabled ? 0 : state == State::highlighted ? 1 : 2;
  ASSERT_TRUE(button.backgroundColor());
  EXPECT_EQ(button.backgroundColor()->cgColor(), colorNamed(look.fill[index]));
  const std::string border = look.border[index];
  // "-" means a border width of 0, and the border colour is not checked.
  EXPECT_EQ(button.layer().borderWidth, border == "-" ? 0 : 1);
  if (border != "-") {
    EXPECT_EQ(button.layer().borderColor, colorNamed(border));
  }
  const auto title = button.currentAttributedTitle();
  ASSERT_TRUE(title && title->attributes(0));
  EXPECT_EQ(title->attributes(0)->foregroundColor->cgColor(), colorNamed(look.title));
  // The spinner shows, at alpha 1, only while loading.
  EXPECT_EQ(button.spinner()->alpha(), state == State::loading ? 1 : 0);
  if (state == State::loading) {
    EXPECT_EQ(button.spinner()->color()->cgColor(), colorNamed(look.spinner));
  }
}

TEST_F(FancyButtonTest, EveryLookInEveryStateInBothAppearances) {
  for (const auto style : {ui::UserInterfaceStyle::light, ui::UserInterfaceStyle::dark}) {
    ui::test_support::setStyle(style);
    for (const auto& look : kLooks) {
      for (const auto state :
           {State::enabled, State::highlighted, State::disabled, State::loading}) {
        SCOPED_TRACE(std::string(look.name) + " state " + std::to_string(static_cast<int>(state)) +
                     (style == ui::UserInterfaceStyle::dark ? " dark" : " light"));
        // A fresh button for each combination, taken out of the window at the end so buttons do
        // not pile up.
        const auto button = shown(look.config);
        if (state == State::highlighted) {
          ASSERT_TRUE(press(*button));
        }
        if (state == State::disabled) button->setEnabled(false);
        if (state == State::loading) button->setLoading(true);
        button->layoutIfNeeded();
        expectLook(*button, look, state);
        if (state == State::highlighted) {
          // Releasing must bring back the enabled look.
          ui::test_support::release(*button);
          expectLook(*button, look, State::enabled);
        }
        button->removeFromSuperview();
      }
    }
  }
}

TEST_F(FancyButtonTest, ATitleAloneGivesAWhiteTitleOnAPrimaryPill) {
  const auto button = FancyButton::make({0, 0, 180, 40});
  button->setTitle("Start visit");
  button->layoutIfNeeded();
  EXPECT_EQ(button->backgroundColor(), Styles::color(Styles::Color::primary));
  // Half of the 40-point height, giving the pill its round ends.
  EXPECT_EQ(button->layer().cornerRadius, 20);
  EXPECT_EQ(button->layer().cornerCurve, ui::CornerCurve::circular);
  const auto title = button->attributedTitle(ui::controlStateNormal);
  ASSERT_TRUE(title);
  EXPECT_EQ(title->string(), "Start visit");
  const auto attributes = *title->attributes(0);
  EXPECT_EQ(attributes.foregroundColor, ui::Color::white());
  EXPECT_EQ(attributes.kern, 1);
  EXPECT_EQ(attributes.font->description(), "bold 15");
  for (const auto state : {ui::controlStateDisabled, ui::controlStateHighlighted}) {
    // The same attributed title is answered for disabled and highlighted.
    EXPECT_EQ(button->attributedTitle(state), title);
  }
}

TEST_F(FancyButtonTest, AnOutlineTakesItsColourForTheBorderAndTheNextTitle) {
  const auto red = ui::Color(1, 0, 0);
  const auto button = FancyButton::make({0, 0, 100, 30});
  button->setConfig(Config::outline);
  button->setBackground(red);
  button->layoutIfNeeded();
  // An outline keeps a clear fill and uses the colour only for its border.
  EXPECT_EQ(button->backgroundColor(), ui::Color::clear());
  EXPECT_EQ(button->layer().borderWidth, 1);
  EXPECT_EQ(button->layer().borderColor, red.cgColor());
  button->setTitle("Skip");
  EXPECT_EQ(button->currentAttributedTitle()->attributes(0)->foregroundColor, red);

  // A colour set after the title shows in the title only once it is rebuilt.
  const auto blue = ui::Color(0, 0, 1);
  button->setBackground(blue);
  // The title keeps the colour it was built with until setTitle rebuilds it.
  EXPECT_EQ(button->currentAttributedTitle()->attributes(0)->foregroundColor, red);
  EXPECT_EQ(button->layer().borderColor, blue.cgColor());
  button->setTitle("Skip");
  EXPECT_EQ(button->currentAttributedTitle()->attributes(0)->foregroundColor, blue);

  button->setBackground(red);
  window_->addSubview(button);
  ui::test_support::setStyle(ui::UserInterfaceStyle::dark);  // an appearance change rebuilds it
  // The title was blue and the colour was reset to red; the appearance change rebuilds the title,
  // so it turns red.
  EXPECT_EQ(button->currentAttributedTitle()->attributes(0)->foregroundColor, red);
}

TEST_F(FancyButtonTest, LoadingShowsTheSpinnerLeftOfTheTitleAndReenablesAfter) {
  const auto button = shown(Config::plainWhite);
  button->setEnabled(false);
  // The button is disabled before loading starts.
  button->setLoading(true);
  button->layoutIfNeeded();
  EXPECT_FALSE(button->isEnabled());
  EXPECT_EQ(button->backgroundColor(), ui::Color::clear());
  EXPECT_EQ(button->spinner()->color(), Styles::color(Styles::Color::coal_80));
  EXPECT_TRUE(button->spinner()->isAnimating());
  // 20-point spinner: 8 points left of the title at x 60, centred on its 20-point height at y 12.
  EXPECT_EQ(button->spinner()->frame(), (ui::Rect{32, 12, 20, 20}));
  button->setLoading(false);
  EXPECT_TRUE(button->isEnabled());  // whatever it was before
  EXPECT_EQ(button->spinner()->alpha(), 0);
  // Back to plainWhite's enabled white fill; it was clear while loading.
  EXPECT_EQ(button->backgroundColor(), ui::Color::white());
}

TEST_F(FancyButtonTest, TheTitleSizeFollowsTheBodySizeUpToTheLimit) {
  struct Case {
    std::optional<ui::CGFloat> limit;
    ui::ContentSizeCategory category;
    const char* font;
  };
  // A limit caps the body size: 12 is below the large size of 15, so it gives 12, while 20 leaves
  // 15. With no limit, extra large gives 17.
  const std::array<Case, 4> cases = {{
      {12, ui::ContentSizeCategory::large, "bold 12"},
      {20, ui::ContentSizeCategory::large, "bold 15"},
      {std::nullopt, ui::ContentSizeCategory::large, "bold 15"},
      {std::nullopt, ui::ContentSizeCategory::extraLarge, "bold 17"},
  }};
  for (const auto& [limit, category, font] : cases) {
    ui::test_support::setContentSizeCategory(category);
    const auto button = FancyButton::make();
    button->setMaxTextSize(limit);
    button->setTitle("Next");
    EXPECT_EQ(button->currentAttributedTitle()->attributes(0)->font->description(), font);
  }
  // Reset to large so the shown button starts at 15 and must follow the change to 17.
  ui::test_support::setContentSizeCategory(ui::ContentSizeCategory::large);
  const auto button = shown(Config::normal);
  ui::test_support::setContentSizeCategory(ui::ContentSizeCategory::extraLarge);
  EXPECT_EQ(button->currentAttributedTitle()->attributes(0)->font->description(), "bold 17");
}

TEST_F(FancyButtonTest, AnAttributedTitleGivesOnlyItsText) {
  const auto button = FancyButton::make();
  ui::TextAttributes red;
  red.foregroundColor = ui::Color(1, 0, 0);
  // Only the text is kept, in every state; the red is dropped for the button's own white title.
  button->setAttributedTitle(ui::AttributedString("Retry", red), ui::controlStateDisabled);
  EXPECT_EQ(button->title(), "Retry");
  for (const auto state :
       {ui::controlStateNormal, ui::controlStateDisabled, ui::controlStateHighlighted}) {
    const auto title = button->attributedTitle(state);
    ASSERT_TRUE(title);
    EXPECT_EQ(title->string(), "Retry");
    EXPECT_EQ(title->attributes(0)->foregroundColor, ui::Color::white());
  }
  // Clearing the normal title leaves the button with no title.
  button->setAttributedTitle(std::nullopt, ui::controlStateNormal);
  EXPECT_EQ(button->title(), "");
}

TEST_F(FancyButtonTest, LayoutKeepsOneSetOfTitleConstraints) {
  const auto button = shown(Config::outline);
  for (int pass = 0; pass < 3; ++pass) {
    button->setNeedsLayout();
    button->layoutIfNeeded();
  }
  const auto& label = *button->titleLabel();
  std::vector<std::string> rules;
  for (const auto edge : {ui::LayoutAttribute::left, ui::LayoutAttribute::right,
                          ui::LayoutAttribute::top, ui::LayoutAttribute::bottom}) {
    for (const auto& c : ui::test_support::constraintsOf(label, edge)) {
      rules.push_back(c->description());
    }
  }
  // Three layout passes still leave exactly one constraint per edge.
  EXPECT_EQ(rules, (std::vector<std::string>{
                       "Label.left >= FancyButton.left + 10",
                       "Label.right <= FancyButton.right - 10",
                       "Label.top >= FancyButton.top + 5",
                       "Label.bottom >= FancyButton.bottom - 5",
                   }));
  EXPECT_EQ(label.contentCompressionResistancePriority(ui::LayoutAxis::vertical),
            ui::LayoutPriority::required());
}

}  // namespace
}  // namespace halvoran::uikit
