/*
 * Checks the navigation controller: a push notifies its delegate with `willShow` at once and
 * `didShow` only after the animation settles. After the push, the bar's top and back items follow
 * the stack. Only the top controller's view stays under the navigation view.
 * `visibleViewController` includes anything presented over the top, and popping stops at the root.
 * The toolbar's `sizeToFit` is checked on its own.
 */
#include <gtest/gtest.h>

#include "ControllerFixture.h"
#include "platform/ui/controller/Transitions.h"
#include "support/Layers.h"
#include "support/ui/ControllerDriver.h"
#include "support/ui/UiDriver.h"

namespace halvoran::ui::test_support {
namespace {

// Logs each show as "willShow <title>" or "didShow <title>", adding " animated" when animated; it
// dereferences `title()`, so every controller shown must have a title.
class RecordingDelegate final : public NavigationControllerDelegate {
 public:
  void willShow(NavigationController&, ViewController& c, bool animated) override {
    calls.push_back("willShow " + *c.title() + (animated ? " animated" : ""));
  }
  void didShow(NavigationController&, ViewController& c, bool animated) override {
    calls.push_back("didShow " + *c.title() + (animated ? " animated" : ""));
  }
  std::vector<std::string> calls;
};

TEST(Navigation, BarItemsDelegateAndVisibleController) {
  UiEnvironment env;
  auto log = std::make_shared<CallLog>();
  const auto a = recording("A", log);
  const auto b = recording("B", log);
  a->setTitle("Home");
  b->setTitle("Detail");
  const auto nav = NavigationController::make(a);
  const auto delegate = std::make_shared<RecordingDelegate>();
  nav->setDelegate(delegate);
  const auto window = makeKeyWindow(nav);
  nav->pushViewController(b, true);
  // Only `willShow` has run at this point; `didShow` waits for the animation.
  EXPECT_EQ(delegate->calls, std::vector<std::string>{"willShow Detail animated"});
  settle();
  EXPECT_EQ(delegate->calls.back(), "didShow Detail animated");
  EXPECT_EQ(nav->navigationBar()->topItem()->title(), "Detail");
  EXPECT_EQ(nav->navigationBar()->backItem(), a->navigationItem());
  // The pushed controller's view is placed directly in the navigation controller's view.
  EXPECT_EQ(b->view()->superview(), nav->view());
  EXPECT_EQ(a->view()->superview(), nullptr);  // the old top left the screen

  const auto sheet = std::make_shared<ViewController>();
  b->present(sheet, false);
  // A controller presented by the top one counts as visible, ahead of the stack's top.
  EXPECT_EQ(nav->visibleViewController(), sheet);
  EXPECT_EQ(nav->popViewController(false), b);
  EXPECT_EQ(nav->popViewController(false), nullptr);  // the root is never popped
  EXPECT_EQ(nav->viewControllers(), std::vector<ViewControllerPtr>{a});
}

TEST(Navigation, ToolbarSizesToTheBarHeight) {
  UiEnvironment env;
  Toolbar toolbar;
  toolbar.sizeToFit();
  // `sizeToFit` must give a width of 375 and the height held in `Toolbar::height`.
  EXPECT_EQ(toolbar.frame().size, (Size{375, Toolbar::height}));
}

}  // namespace
}  // namespace halvoran::ui::test_support
