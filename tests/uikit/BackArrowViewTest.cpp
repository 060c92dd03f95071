/*
 * Checks BackArrowView alone. The red dot and the spoken label follow setShowRedDot, and label
 * texts come from the default string table. The chevron takes the host navigation bar's tint, else
 * white. The arrow, the dot and the button are stacked in a fixed order and pinned by fixed
 * constraints. The fixture clears the string tables before and after each test and drops the host
 * navigation provider, so translations and a host bar from one test never reach another.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/foundation/LocalizedText.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/navigation/NavigationBar.h"
#include "support/Layers.h"
#include "support/ui/UiDriver.h"
#include "uikit/HostNavigation.h"
#include "uikit/theme/Styles.h"
#include "uikit/views/BackArrowView.h"

namespace halvoran::uikit {
namespace {

using ui::LayoutAttribute;
using ui::test_support::constraintsOf;

class BackArrowViewTest : public ::testing::Test {
 protected:
  BackArrowViewTest() { platform::StringTables::clear(); }
  ~BackArrowViewTest() override {
    setHostNavigationProvider({});
    platform::StringTables::clear();
  }
  const ui::test_support::UiEnvironment env_;
};

// Returns "no glyph" when the arrow has no image or the image has no glyph info, so such a view
// fails the comparison instead of being dereferenced.
std::string chevronHex(const BackArrowView& view) {
  const auto& image = view.arrow()->image();
  if (!image || !image->glyphInfo()) return "no glyph";
  return image->glyphInfo()->color.hexString();
}

// The one active constraint of `view` for `attribute`, described.
std::string rule(const ui::View& view, LayoutAttribute attribute) {
  const auto found = constraintsOf(view, attribute);
  // A count other than one comes back as "N rules", so a failure shows how many constraints were
  // found.
  return found.size() == 1 ? found.front()->description() : std::to_string(found.size()) + " rules";
}

TEST_F(BackArrowViewTest, TheDotAndTheSpokenLabelFollowTheFlag) {
  const auto view = BackArrowView::make();
  EXPECT_TRUE(view->redDot()->isHidden());
  EXPECT_EQ(view->button()->accessibilityLabel(), "Back");
  struct Case {
    bool show;
    const char* label;
  };
  // True, then false, then true shows the dot can hide and come back, with the label changing each
  // time.
  for (const auto& [show, label] : {Case{true, "Back, red dot shown"}, Case{false, "Back"},
                                    Case{true, "Back, red dot shown"}}) {
    view->setShowRedDot(show);
    EXPECT_EQ(view->redDot()->isHidden(), !show);
    EXPECT_EQ(view->button()->accessibilityLabel(), label);
  }
}

TEST_F(BackArrowViewTest, LabelsComeFromTheTranslatedTable) {
  // Entries go into the default table before the view is made; the red-dot key is read when the
  // flag is set.
  platform::StringTables::add(platform::StringTables::kDefaultTable,
                              {{"SharedStrings_backButtonTitle", "Zurück"},
                               {"SharedStrings_redDotBackButtonTitle", "Zurück, roter Punkt"}});
  const auto view = BackArrowView::make();
  EXPECT_EQ(view->button()->accessibilityLabel(), "Zurück");
  view->setShowRedDot(true);
  EXPECT_EQ(view->button()->accessibilityLabel(), "Zurück, roter Punkt");
}

TEST_F(BackArrowViewTest, TheChevronTakesTheHostBarTintElseWhite) {
  EXPECT_EQ(chevronHex(*BackArrowView::make()), "#FFFFFF");  // no host navigation

  const auto navigation = ui::NavigationController::make(std::make_shared<ui::ViewController>());
  setHostNavigationProvider([navigation] { return navigation; });
  // A host bar with no tint of its own still leaves the chevron white.
  EXPECT_EQ(chevronHex(*BackArrowView::make()), "#FFFFFF");  // a bar without a tint of its own

  navigation->navigationBar()->setTintColor(ui::Color(1, 0, 0));
  // A new view is made after the tint is set, and its glyph is also checked for a 25 by 25 box and
  // a size of 22.
  const auto view = BackArrowView::make();
  EXPECT_EQ(chevronHex(*view), "#FF0000");
  const auto& glyph = *view->arrow()->image()->glyphInfo();
  EXPECT_EQ(glyph.box, (ui::Size{25, 25}));
  EXPECT_EQ(glyph.fontSize, 22);
}

TEST_F(BackArrowViewTest, PartsAreStackedAndPinned) {
  const auto view = BackArrowView::make();
  // The button is last, so it lies over the arrow and the dot and takes the touches.
  ASSERT_EQ(view->subviews().size(), 3u);
  EXPECT_EQ(view->subviews()[0], view->arrow());
  EXPECT_EQ(view->subviews()[1], view->redDot());
  EXPECT_EQ(view->subviews()[2], view->button());  // on top: it takes the touches

  const auto& dot = *view->redDot();
  EXPECT_EQ(rule(dot, LayoutAttribute::width), "View.width == 10");
  EXPECT_EQ(rule(dot, LayoutAttribute::height), "View.height == 10");
  // A 10 by 10 dot with a corner radius of 5, half its side, and clipping makes a circle set 10 in
  // from the right edge.
  EXPECT_EQ(rule(dot, LayoutAttribute::right), "View.right == BackArrowView.right - 10");
  EXPECT_EQ(rule(dot, LayoutAttribute::centerY), "View.centerY == BackArrowView.centerY");
  EXPECT_EQ(dot.layer().cornerRadius, 5);
  EXPECT_TRUE(dot.clipsToBounds());
  EXPECT_EQ(dot.backgroundColor(), Styles::color(Styles::Color::error));

  const auto& arrow = *view->arrow();
  EXPECT_EQ(rule(arrow, LayoutAttribute::width), "ImageView.width == 25");
  // The arrow sits 5 past the view's left edge, centred vertically.
  EXPECT_EQ(rule(arrow, LayoutAttribute::left), "ImageView.left == BackArrowView.left - 5");
  EXPECT_EQ(rule(arrow, LayoutAttribute::centerY), "ImageView.centerY == BackArrowView.centerY");
  // The button is pinned on all four edges, so the whole view is tappable.
  for (const auto edge : {LayoutAttribute::left, LayoutAttribute::right, LayoutAttribute::top,
                          LayoutAttribute::bottom}) {
    EXPECT_EQ(rule(*view->button(), edge), "Button." + std::string(ui::name(edge)) +
                                               " == BackArrowView." + std::string(ui::name(edge)));
  }
}

}  // namespace
}  // namespace halvoran::uikit
