/*
 * Covers split view controllers, status bar decisions and toolbars. The split tests put two
 * controllers into a split and check how each controller finds its split through the chain of
 * parents, in what order a replaced column is released, and how the primary column width follows
 * the display mode and its bounds. The status bar tests use a small controller that can name a
 * child to decide its style and visibility, and they walk chains, loops and self-references of
 * such names. The toolbar tests check the stored appearances and that a navigation stack's bar
 * shows the items of its top controller.
 */
#include <gtest/gtest.h>

#include "ControllerFixture.h"
#include "platform/ui/controller/SplitViewController.h"
#include "support/Layers.h"
#include "support/ui/ControllerDriver.h"
#include "support/ui/UiDriver.h"

namespace halvoran::ui::test_support {
namespace {

// A controller with a status bar of its own that may hand the decision to a child.
class StatusBarController final : public ViewController {
 public:
  // Takes fixed answers for style and hiding, which are used only while named is empty.
  StatusBarController(StatusBarStyle style, bool hidden) : style_(style), hidden_(hidden) {}
  StatusBarStyle preferredStatusBarStyle() const override { return style_; }
  bool prefersStatusBarHidden() const override { return hidden_; }
  // Both child lookups return the same field, so setting named hands over both the style and the
  // hidden decision at once.
  ViewControllerPtr childViewControllerForStatusBarStyle() const override { return named; }
  ViewControllerPtr childViewControllerForStatusBarHidden() const override { return named; }

  ViewControllerPtr named;

 private:
  StatusBarStyle style_;
  bool hidden_;
};

// The split is found by walking parents. A presented controller and the split itself have no split
// above them, so both get null.
TEST(SplitView, ChildrenFindTheSplitAmongTheirParentsButAPresentedControllerDoesNot) {
  UiEnvironment env;
  const auto split = std::make_shared<SplitViewController>();
  const auto primary = std::make_shared<ViewController>();
  const auto secondary = std::make_shared<ViewController>();
  const auto grandchild = std::make_shared<ViewController>();
  secondary->addChild(grandchild);
  split->setViewControllers({primary, secondary});
  const auto window = makeKeyWindow(split);
  const auto presented = std::make_shared<ViewController>();
  // Presented over the second column, so this controller is not a child of any split.
  secondary->present(presented, false);
  settle();

  struct Case {
    const char* name;
    ViewControllerPtr controller;
    bool findsSplit;
  };
  const Case cases[] = {
      {"primary column", primary, true},
      {"second column", secondary, true},
      {"grandchild of the second column", grandchild, true},
      {"presented over the second column", presented, false},
      {"the split itself", split, false},
      {"a controller outside", std::make_shared<ViewController>(), false},
  };
  for (const auto& c : cases) {
    // Compares pointers, so a lookup that returns a different split also counts as not found.
    EXPECT_EQ(c.controller->splitViewController() == split, c.findsSplit) << c.name;
  }
  EXPECT_EQ(split->viewControllers(), (std::vector<ViewControllerPtr>{primary, secondary}));
  // Both columns have appeared only because settle() ran after the split became the window's root.
  EXPECT_EQ(primary->appearance(), ViewController::Appearance::appeared);
  EXPECT_EQ(secondary->appearance(), ViewController::Appearance::appeared);
}

// Only the first two of three controllers become columns. The third is never added, so it logs
// nothing after the clear.
TEST(SplitView, ReplacingTheColumnsReleasesTheOldOnes) {
  UiEnvironment env;
  auto log = std::make_shared<CallLog>();
  const auto split = std::make_shared<SplitViewController>();
  const auto old = recording("old", log);
  split->setViewControllers({old, std::make_shared<ViewController>(), recording("third", log)});
  EXPECT_EQ(split->viewControllers().size(), 2U) << "a split has two columns";
  const auto window = makeKeyWindow(split);
  log->clear();
  const auto next = std::make_shared<ViewController>();
  // A single controller replaces the columns. Only old records calls here, in the order given
  // below, and it ends up with neither a parent nor a split.
  split->setViewControllers({next});
  EXPECT_EQ(*log, (CallLog{"old.willMove(nil)", "old.willDisappear", "old.didDisappear",
                           "old.didMove(nil)"}));
  EXPECT_EQ(old->parent(), nullptr);
  EXPECT_EQ(old->splitViewController(), nullptr);
  EXPECT_EQ(next->view()->superview(), split->view());
}

// Setting the minimum and maximum to 350 pins the primary width. The secondary column takes the
// rest: 1024 - 350 = 674 wide in landscape and 768 - 350 = 418 in portrait.
TEST(SplitView, ThePrimaryColumnKeepsItsBoundedWidthInEveryOrientation) {
  UiEnvironment env;
  const auto split = std::make_shared<SplitViewController>();
  const auto primary = std::make_shared<ViewController>();
  const auto secondary = std::make_shared<ViewController>();
  split->setViewControllers({primary, secondary});
  EXPECT_EQ(split->preferredDisplayMode(), SplitViewControllerDisplayMode::automatic);
  split->setPreferredDisplayMode(SplitViewControllerDisplayMode::oneBesideSecondary);
  EXPECT_EQ(static_cast<int>(split->preferredDisplayMode()), 2);
  split->setMinimumPrimaryColumnWidth(350);
  split->setMaximumPrimaryColumnWidth(350);
  for (const Size size : {Size{1024, 768}, Size{768, 1024}}) {
    split->view()->setFrame({{0, 0}, size});
    split->layoutViewIfNeeded();
    EXPECT_EQ(split->primaryColumnWidth(), 350);
    EXPECT_EQ(primary->view()->frame(), (Rect{0, 0, 350, size.height}));
    EXPECT_EQ(secondary->view()->frame(), (Rect{350, 0, size.width - 350, size.height}));
  }
  // Once both bounds are cleared, the width falls back to the class default.
  split->setMaximumPrimaryColumnWidth(std::nullopt);
  split->setMinimumPrimaryColumnWidth(std::nullopt);
  EXPECT_EQ(split->primaryColumnWidth(), SplitViewController::kDefaultPrimaryColumnWidth);
  // With the secondary column only, the primary width is 0 and that column is hidden. The
  // secondary column spans the full 768 width of the last size set in the loop.
  split->setPreferredDisplayMode(SplitViewControllerDisplayMode::secondaryOnly);
  EXPECT_EQ(split->primaryColumnWidth(), 0);
  EXPECT_TRUE(primary->view()->isHidden());
  EXPECT_EQ(secondary->view()->frame().size.width, 768);
}

// The effective value is taken from the end of the chain of named children: container to child
// gives light and hidden, and one more link to grandchild gives dark again.
TEST(StatusBar, FollowsTheChildAContainerNamesAndItsOwnWithoutOne) {
  const auto container = std::make_shared<StatusBarController>(StatusBarStyle::darkContent, false);
  const auto child = std::make_shared<StatusBarController>(StatusBarStyle::lightContent, true);
  EXPECT_EQ(container->effectiveStatusBarStyle(), StatusBarStyle::darkContent);
  EXPECT_FALSE(container->effectiveStatusBarHidden());

  container->named = child;
  EXPECT_EQ(container->effectiveStatusBarStyle(), StatusBarStyle::lightContent);
  EXPECT_TRUE(container->effectiveStatusBarHidden());

  const auto grandchild = std::make_shared<StatusBarController>(StatusBarStyle::darkContent, false);
  child->named = grandchild;
  EXPECT_EQ(container->effectiveStatusBarStyle(), StatusBarStyle::darkContent) << "followed on";

  // Only the return matters here: a cycle back to container must still end.
  grandchild->named = container;  // a loop ends after a bounded walk
  (void)container->effectiveStatusBarStyle();
  grandchild->named = nullptr;
  // A controller that names itself stops the walk at itself, so child's light style wins.
  child->named = child;  // naming itself ends there
  EXPECT_EQ(container->effectiveStatusBarStyle(), StatusBarStyle::lightContent);
  child->named = nullptr;
  // A plain controller names no child for either decision.
  const ViewController plain;
  EXPECT_EQ(plain.childViewControllerForStatusBarStyle(), nullptr);
  EXPECT_EQ(plain.childViewControllerForStatusBarHidden(), nullptr);
}

// The base class fades the status bar, and an override replaces that choice.
TEST(StatusBar, ShowsAndHidesWithAFadeUnlessTheControllerChoosesOtherwise) {
  class Sliding final : public ViewController {
   public:
    StatusBarAnimation preferredStatusBarUpdateAnimation() const override {
      return StatusBarAnimation::slide;
    }
  };
  EXPECT_EQ(ViewController().preferredStatusBarUpdateAnimation(), StatusBarAnimation::fade);
  EXPECT_EQ(Sliding().preferredStatusBarUpdateAnimation(), StatusBarAnimation::slide);
}

// The standard appearance starts as the default value, and the scroll-edge appearance stays empty
// until it is set.
TEST(Toolbar, KeepsAStandardAndAScrollEdgeAppearance) {
  UiEnvironment env;
  Toolbar toolbar;
  EXPECT_EQ(toolbar.standardAppearance(), ToolbarAppearance{});
  EXPECT_FALSE(toolbar.scrollEdgeAppearance().has_value());
  toolbar.setStandardAppearance({Color::black(), std::nullopt});
  toolbar.setScrollEdgeAppearance(toolbar.standardAppearance());
  EXPECT_EQ(toolbar.scrollEdgeAppearance(), (ToolbarAppearance{Color::black(), std::nullopt}));
}

// Only the top controller's toolbar items reach the bar. Setting root's items changes nothing
// until the pop makes root the top, and then its empty list shows.
TEST(Toolbar, TheTopOfAStackShowsItsNewItemsAtOnce) {
  UiEnvironment env;
  const auto root = std::make_shared<ViewController>();
  const auto nav = NavigationController::make(root);
  const auto window = makeKeyWindow(nav);
  const auto top = std::make_shared<ViewController>();
  nav->pushViewController(top, false);
  const auto item = std::make_shared<BarButtonItem>(BarButtonSystemItem::refresh);
  top->setToolbarItems({item});
  EXPECT_EQ(nav->toolbar()->items(), std::vector<BarButtonItemPtr>{item});
  root->setToolbarItems({});  // not the top: the bar keeps the top's items
  EXPECT_EQ(nav->toolbar()->items(), std::vector<BarButtonItemPtr>{item});
  nav->popViewController(false);
  EXPECT_TRUE(nav->toolbar()->items().empty());
}

}  // namespace
}  // namespace halvoran::ui::test_support
