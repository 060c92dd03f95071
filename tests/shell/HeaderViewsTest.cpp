/*
 * Checks three header views: the bell with its count badge, the family button with its red dot,
 * and the family picker footer. The fixture points the resource bundle at the repository's
 * resources directory, registers the library's images and clears recorded accessibility
 * announcements. It hosts views under a controller in a key window, so changes to text size and
 * appearance reach them. `shown()` adds a view to that host and pumps, and `rule()` turns the
 * single active constraint on an attribute into text. Most tests compare those descriptions,
 * fonts, colours and spoken labels after driving the views through their public setters.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/ResourceBundle.h"
#include "platform/ui/app/Accessibility.h"
#include "platform/ui/values/Font.h"
#include "platform/ui/view/Window.h"
#include "shell/header/FamilyButton.h"
#include "shell/header/FamilyPickerFooter.h"
#include "shell/header/InAppNotificationBadgeButtonView.h"
#include "support/Layers.h"
#include "support/core/CapturedLog.h"
#include "support/ui/ControllerDriver.h"
#include "support/ui/UiDriver.h"
#include "uikit/theme/HexColor.h"
#include "uikit/theme/Styles.h"

namespace halvoran::shell {
namespace header_views_test {

using ui::LayoutAttribute;
using ui::test_support::constraintsOf;
using uikit::Styles;

// The one active constraint of `view` for `attribute`, described.
std::string rule(const ui::View& view, LayoutAttribute attribute) {
  const auto found = constraintsOf(view, attribute);
  // When there is not exactly one constraint, the count comes back instead, e.g. "0 rules" or "2
  // rules", so the failed comparison shows what was found.
  return found.size() == 1 ? found.front()->description() : std::to_string(found.size()) + " rules";
}

// The views of the header family in a key window, so that trait changes reach them, with the
// library's pictures registered.
class HeaderViewsTest : public ::testing::Test {
 protected:
  HeaderViewsTest() {
    // The path is relative to the test support directory, two levels up, then into `resources`; it
    // must be set before images are registered so they resolve from there.
    platform::ResourceBundle::setPath(std::filesystem::path(HALVORAN_TEST_SUPPORT_DIR) / ".." /
                                      ".." / "resources");
    uikit::registerBundleImages();
    // Clears announcements left by earlier tests so counts start at zero.
    ui::Accessibility::reset();
  }
  // Clears the bundle path so later tests do not resolve resources from this directory.
  ~HeaderViewsTest() override { platform::ResourceBundle::setPath(std::nullopt); }

  template <class V>
  std::shared_ptr<V> shown(std::shared_ptr<V> view) {
    // Adding the view under the key window's host and pumping lets layout and the window's trait
    // collection apply before the test reads fonts or images.
    host_->view()->addSubview(view);
    ui::test_support::pump();
    return view;
  }

  ui::test_support::UiEnvironment env_;
  std::shared_ptr<ui::ViewController> host_ = std::make_shared<ui::ViewController>();
  std::shared_ptr<ui::Window> window_ = ui::test_support::makeKeyWindow(host_);
};

// Counts delegate callbacks so a test can tell how many taps got through.
struct BellTapRecorder final : InAppNotificationBadgeButtonDelegate {
  void inAppNotificationBadgeButtonTapped() override { ++taps; }
  int taps = 0;
};

// ---- the bell

TEST_F(HeaderViewsTest, BellIsBuiltAsASpokenButtonWithAPillBadgeReadingZero) {
  // A fresh bell, never updated, shows "0" fully opaque, a 26×26 bell and a 15×15 badge whose 7.5
  // corner radius is half its side, making it round.
  const auto bell = InAppNotificationBadgeButtonView::make();
  EXPECT_EQ(bell->accessibilityTraits(), ui::accessibilityTraitButton);
  EXPECT_EQ(bell->accessibilityIdentifier(), "InAppNotificationBadgeButton");
  EXPECT_EQ(bell->accessibilityLabel(), "In app notification center: 0 pending notifications.");
  ASSERT_TRUE(bell->image(ui::controlStateNormal));
  EXPECT_EQ(bell->image(ui::controlStateNormal)->description(),
            Styles::symbolImage("bell.fill")->description());
  EXPECT_EQ(bell->tintColor(), Styles::color(Styles::Color::text));
  EXPECT_EQ(rule(*bell->imageView(), LayoutAttribute::width), "ImageView.width == 26");
  EXPECT_EQ(rule(*bell->imageView(), LayoutAttribute::height), "ImageView.height == 26");

  const auto& badge = *bell->badgeLabel();
  EXPECT_EQ(badge.text(), "0");
  EXPECT_EQ(badge.alpha(), 1) << "only updateBadge hides the badge";
  EXPECT_FALSE(badge.isAccessibilityElement());
  EXPECT_EQ(badge.insets().left, 5);
  EXPECT_EQ(badge.insets().right, 5);
  EXPECT_EQ(badge.insets().top, 0);
  EXPECT_EQ(badge.insets().bottom, 0);
  // A 15-point square with left insets and right insets of 5 leaves its text a 5-point-wide slot
  // before the label grows.
  EXPECT_EQ(badge.frame().size, (ui::Size{15, 15}));
  EXPECT_EQ(badge.layer().cornerRadius, 7.5);
  EXPECT_TRUE(badge.clipsToBounds());
  EXPECT_EQ(badge.backgroundColor(), Styles::color(Styles::Color::ruby_50));
  EXPECT_EQ(badge.textColor(), ui::Color::white());
  EXPECT_EQ(badge.textAlignment(), ui::TextAlignment::center);
  EXPECT_EQ(
      rule(badge, LayoutAttribute::left),
      "InsetLabel.left == InAppNotificationBadgeButtonView#InAppNotificationBadgeButton.left + 20");
  EXPECT_EQ(
      rule(badge, LayoutAttribute::top),
      "InsetLabel.top == InAppNotificationBadgeButtonView#InAppNotificationBadgeButton.top + 6");
  EXPECT_EQ(rule(badge, LayoutAttribute::height), "InsetLabel.height == 15");
  EXPECT_TRUE(constraintsOf(badge, LayoutAttribute::width).empty()) << "its text sets the width";
}

TEST_F(HeaderViewsTest, BadgeShowsTheCountUpTo99AndTheLabelAlwaysTheExactCount) {
  struct Case {
    std::int64_t count;
    double alpha;
    const char* text;
  };
  // Only zero hides the badge; a negative count such as -3 is shown as is. From 100 upward the
  // text caps at "99+", while the spoken label keeps the exact count, e.g. 250.
  for (const auto& c : {Case{0, 0, "0"}, Case{1, 1, "1"}, Case{99, 1, "99"}, Case{100, 1, "99+"},
                        Case{250, 1, "99+"}, Case{-3, 1, "-3"}}) {
    SCOPED_TRACE(c.count);
    const auto bell = InAppNotificationBadgeButtonView::make();
    bell->updateBadge(c.count);
    EXPECT_EQ(bell->badgeCount(), c.count);
    EXPECT_EQ(bell->badgeLabel()->alpha(), c.alpha);
    EXPECT_EQ(bell->badgeLabel()->text(), c.text);
    EXPECT_EQ(bell->accessibilityLabel(),
              "In app notification center: " + std::to_string(c.count) + " pending notifications.");
  }
}

TEST_F(HeaderViewsTest, OnlyAGrowingCountIsAnnounced) {
  struct Case {
    std::int64_t from;
    std::int64_t to;
    std::size_t announced;
  };
  // An announcement comes only when the count rises: 3→4 and 0→1 announce once; an equal count
  // (3→3) or a drop (4→2) stays silent.
  for (const auto& c : {Case{3, 3, 0}, Case{3, 4, 1}, Case{4, 2, 0}, Case{0, 1, 1}}) {
    SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
    const auto bell = InAppNotificationBadgeButtonView::make();
    bell->updateBadge(c.from);
    // Reset between the two updates, so only announcements caused by the second update are
    // counted.
    ui::Accessibility::reset();
    bell->updateBadge(c.to);
    const auto said = ui::Accessibility::announcements();
    EXPECT_EQ(said.size(), c.announced);
    for (const auto& text : said) EXPECT_EQ(text, "New in-app notification");
  }
}

TEST_F(HeaderViewsTest, BadgeFontFollowsTheTextSizeUpTo20WhileTheBellStays26) {
  const auto bell = shown(InAppNotificationBadgeButtonView::make());
  const auto expected = [] {
    // Badge size is (body size − 2) × 0.8 capped at 20; a 17-point body, for example, gives (17 −
    // 2) × 0.8 = 12.
    return std::min((ui::Font::preferredFont(ui::TextStyle::body).pointSize() - 2) * 0.8, 20.0);
  };
  EXPECT_EQ(bell->badgeLabel()->font().pointSize(), expected());
  // At the default text size the cap must not already apply, or the check at the largest size
  // would prove nothing.
  EXPECT_LT(expected(), 20);
  ui::test_support::setContentSizeCategory(
      ui::ContentSizeCategory::accessibilityExtraExtraExtraLarge);
  EXPECT_EQ(bell->badgeLabel()->font().pointSize(), 20);
  EXPECT_EQ(bell->badgeLabel()->font().weight(), ui::FontWeight::regular);
  // The badge font grows, but the bell image keeps its fixed 26-point width.
  EXPECT_EQ(rule(*bell->imageView(), LayoutAttribute::width), "ImageView.width == 26");
  ui::test_support::setContentSizeCategory(ui::ContentSizeCategory::extraSmall);
  // Going back to a small size recomputes from the new body size, so the font follows changes both
  // ways.
  EXPECT_EQ(bell->badgeLabel()->font().pointSize(), expected());
}

TEST_F(HeaderViewsTest, TapsReachTheDelegateWhileThereIsOne) {
  const auto bell = shown(InAppNotificationBadgeButtonView::make());
  // A tap with no delegate set still succeeds and records nothing.
  EXPECT_TRUE(ui::test_support::tap(*bell)) << "no delegate: nothing happens";
  auto recorder = std::make_shared<BellTapRecorder>();
  bell->setDelegate(recorder);
  ASSERT_TRUE(ui::test_support::tap(*bell));
  ASSERT_TRUE(ui::test_support::tap(*bell));
  EXPECT_EQ(recorder->taps, 2);
  recorder.reset();
  // After the recorder is released the tap still succeeds, so the bell never keeps the delegate
  // alive.
  EXPECT_TRUE(ui::test_support::tap(*bell)) << "the delegate is held weakly";
}

// ---- the family button

TEST_F(HeaderViewsTest, FamilyButtonDotAndSpokenLabelFollowEveryWrite) {
  const auto family = FamilyButton::make();
  EXPECT_FALSE(family->showRedDot());
  EXPECT_TRUE(family->redDot()->isHidden());
  EXPECT_EQ(family->button()->accessibilityLabel(), "My Family");
  struct Case {
    bool show;
    const char* label;
  };
  // Repeated equal writes (false then false, true then true) must leave the same state, so each
  // write sets the dot and label outright.
  for (const auto& c :
       {Case{true, "My Family, red dot shown"}, Case{false, "My Family"}, Case{false, "My Family"},
        Case{true, "My Family, red dot shown"}, Case{true, "My Family, red dot shown"}}) {
    family->setShowRedDot(c.show);
    EXPECT_EQ(family->redDot()->isHidden(), !c.show);
    EXPECT_EQ(family->button()->accessibilityLabel(), c.label);
  }
}

TEST_F(HeaderViewsTest, FamilyButtonLaysTheDotTopLeftAndTheButtonOverAllWithoutAnAction) {
  const auto family = FamilyButton::make();
  // Subview order icon, dot, button puts the button topmost so it catches touches anywhere.
  ASSERT_EQ(family->subviews().size(), 3U);
  EXPECT_EQ(family->subviews()[0], family->family());
  EXPECT_EQ(family->subviews()[1], family->redDot());
  EXPECT_EQ(family->subviews()[2], family->button());
  EXPECT_FALSE(family->clipsToBounds());
  EXPECT_TRUE(family->isUserInteractionEnabled());

  const auto& dot = *family->redDot();
  // A 12×12 dot with corner radius 6 is a circle pinned to the top-left corner; the icon starts 5
  // points to its right and is centred vertically.
  EXPECT_EQ(rule(dot, LayoutAttribute::width), "View.width == 12");
  EXPECT_EQ(rule(dot, LayoutAttribute::height), "View.height == 12");
  EXPECT_EQ(rule(dot, LayoutAttribute::left), "View.left == FamilyButton.left");
  EXPECT_EQ(rule(dot, LayoutAttribute::top), "View.top == FamilyButton.top");
  EXPECT_EQ(dot.layer().cornerRadius, 6);
  EXPECT_EQ(dot.layer().cornerCurve, ui::CornerCurve::circular);
  EXPECT_TRUE(dot.clipsToBounds());
  EXPECT_EQ(dot.backgroundColor(), Styles::color(Styles::Color::error));

  const auto& icon = *family->family();
  EXPECT_EQ(rule(icon, LayoutAttribute::left), "ImageView.left == View.right + 5");
  EXPECT_EQ(rule(icon, LayoutAttribute::centerY), "ImageView.centerY == FamilyButton.centerY");
  ASSERT_TRUE(icon.image());
  EXPECT_EQ(icon.image()->name(), "familyArrowIcon");
  EXPECT_EQ(icon.tintColor(), Styles::color(Styles::Color::text));
  for (const auto edge : {LayoutAttribute::left, LayoutAttribute::right, LayoutAttribute::top,
                          LayoutAttribute::bottom}) {
    const std::string name(ui::name(edge));
    EXPECT_EQ(rule(*family->button(), edge), "Button." + name + " == FamilyButton." + name);
  }
  // `~0U` asks for actions on every control event; zero means the button carries no target of its
  // own.
  EXPECT_EQ(family->button()->actionCount(~0U), 0U) << "the header's tap area opens the picker";
}

TEST_F(HeaderViewsTest, FamilyButtonWithoutItsPictureLogsOneLineAndStillWorks) {
  ui::ImageCatalog::removeAsset("familyArrowIcon");
  // Capturing from debug level up means a lower-level message would still be counted.
  const test_support::CapturedLog log(HalvoranLogLevel::debug);
  const auto family = FamilyButton::make();
  EXPECT_FALSE(family->family()->image());
  std::size_t naming = 0;
  for (const auto& line : log.messages())
    naming += line.find("familyArrowIcon") != std::string::npos;
  // Exactly one line names the missing asset, so a view built once logs it once, not once per
  // layout.
  EXPECT_EQ(naming, 1U);
  family->setShowRedDot(true);
  EXPECT_FALSE(family->redDot()->isHidden());
}

// ---- the family picker footer

TEST_F(HeaderViewsTest, FooterRowIs72HighWithOneLineTopAndBottomAtEveryTextSize) {
  // Three sizes from smallest to largest; the row stays 72 high, so its height does not follow the
  // text size.
  for (const auto size : {ui::ContentSizeCategory::extraSmall, ui::ContentSizeCategory::large,
                          ui::ContentSizeCategory::accessibilityExtraExtraExtraLarge}) {
    ui::test_support::setContentSizeCategory(size);
    const auto footer = shown(FamilyPickerFooter::make());
    const auto& row = *footer->familySettingsContainer();
    EXPECT_EQ(rule(row, LayoutAttribute::height), "View.height == 72");
    EXPECT_EQ(rule(*footer->top(), LayoutAttribute::height), "View.height == 1");
    EXPECT_EQ(rule(*footer->top(), LayoutAttribute::top), "View.top == View.top");
    EXPECT_EQ(rule(*footer->bottom(), LayoutAttribute::height), "View.height == 1");
    EXPECT_EQ(rule(*footer->bottom(), LayoutAttribute::bottom), "View.bottom == View.bottom");
    // The 1-point top and bottom lines use coal_50 brightened by a factor of 1.5.
    const auto line = uikit::adjustedBrightness(Styles::color(Styles::Color::coal_50), 1.5F);
    EXPECT_EQ(footer->top()->backgroundColor(), line);
    EXPECT_EQ(footer->bottom()->backgroundColor(), line);
  }
}

TEST_F(HeaderViewsTest, FooterLabelTakesItsSizeWhenMadeAndNeverShrinks) {
  ui::test_support::setContentSizeCategory(ui::ContentSizeCategory::large);
  // The body size is read at `large` before the footer is made, because the label's size is taken
  // at that moment.
  const auto body = ui::Font::preferredFont(ui::TextStyle::body).pointSize();
  const auto footer = shown(FamilyPickerFooter::make());
  const auto& label = *footer->label();
  EXPECT_EQ(label.text(), "Family Settings");
  // Label size is (body − 2) × 1.2 in bold; a 17-point body, for example, gives 18.
  EXPECT_EQ(label.font().pointSize(), (body - 2) * 1.2);
  EXPECT_EQ(label.font().weight(), ui::FontWeight::bold);
  EXPECT_FALSE(label.adjustsFontSizeToFitWidth());
  EXPECT_EQ(label.textColor(), Styles::color(Styles::Color::text));
  ui::test_support::setContentSizeCategory(ui::ContentSizeCategory::accessibilityLarge);
  EXPECT_EQ(label.font().pointSize(), (body - 2) * 1.2) << "an open picker keeps its footer";
}

TEST_F(HeaderViewsTest, FooterIsOneAccessibilityElementNamedFamilySettings) {
  const auto footer = shown(FamilyPickerFooter::make());
  const auto& row = *footer->familySettingsContainer();
  // Five row subviews with the button last, so it lies over the gear and label and takes their
  // taps.
  ASSERT_EQ(row.subviews().size(), 5U);
  EXPECT_EQ(row.subviews()[0], footer->gear());
  EXPECT_EQ(row.subviews()[1], footer->label());
  EXPECT_EQ(row.subviews()[4], footer->button()) << "the button lies on top";
  EXPECT_EQ(footer->button()->accessibilityLabel(), "Family Settings");
  // Gear and label are hidden from accessibility, so the button's label is the only thing spoken
  // for the row.
  EXPECT_FALSE(footer->label()->isAccessibilityElement());
  EXPECT_FALSE(footer->gear()->isAccessibilityElement());
  for (const auto edge : {LayoutAttribute::left, LayoutAttribute::right, LayoutAttribute::top,
                          LayoutAttribute::bottom}) {
    const std::string name(ui::name(edge));
    EXPECT_EQ(rule(*footer->button(), edge), "Button." + name + " == View." + name);
  }
}

TEST_F(HeaderViewsTest, FooterGearIsDrawnAgainWhenTheAppearanceChanges) {
  const auto footer = shown(FamilyPickerFooter::make());
  const auto& gear = *footer->gear();
  ASSERT_TRUE(gear.image() && gear.image()->glyphInfo());
  const auto& drawn = *gear.image()->glyphInfo();
  // The gear is a glyph drawn at font size 28 into a 30×30 box and centred in a 44-wide image
  // view, 15 points in from the row's left.
  EXPECT_EQ(drawn.box, (ui::Size{30, 30}));
  EXPECT_EQ(drawn.fontSize, 28);
  EXPECT_EQ(gear.contentMode(), ui::ContentMode::center);
  EXPECT_EQ(rule(gear, LayoutAttribute::width), "ImageView.width == 44");
  EXPECT_EQ(rule(gear, LayoutAttribute::left), "ImageView.left == View.left + 15");

  // Clearing the image first means an image present after the style change can only come from a
  // redraw.
  footer->gear()->setImage(std::nullopt);
  ui::test_support::setStyle(ui::UserInterfaceStyle::dark);
  ASSERT_TRUE(gear.image() && gear.image()->glyphInfo());
  const auto dark = ui::TraitCollection{}.withStyle(ui::UserInterfaceStyle::dark);
  // Colours are compared after resolving both in a dark trait collection, so the dynamic text
  // colour must produce the same dark value.
  EXPECT_EQ(gear.image()->glyphInfo()->color.resolve(dark).hexString(),
            Styles::color(Styles::Color::text).resolve(dark).hexString());
  // Only the colour changes between draws; the glyph's code point stays the same.
  EXPECT_EQ(gear.image()->glyphInfo()->codePoint, drawn.codePoint);
}

}  // namespace header_views_test
}  // namespace halvoran::shell
