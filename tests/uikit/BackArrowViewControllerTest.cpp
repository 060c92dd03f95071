#include <gtest/gtest.h>

#include <memory>

#include "platform/foundation/TestSuite.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controller/PresentationLog.h"
#include "platform/ui/view/Window.h"
#include "support/Layers.h"
#include "support/ui/ControllerDriver.h"
#include "support/ui/UiDriver.h"
#include "uikit/controllers/BackArrowViewController.h"

namespace halvoran::uikit {
namespace {

namespace driver = ui::test_support;

class BackArrowViewControllerTest : public ::testing::Test {
 protected:
  ~BackArrowViewControllerTest() override { platform::setRunningTestSuite(false); }
  driver::UiEnvironment env;
};

TEST_F(BackArrowViewControllerTest, EmbedsAChildWhoseArrowItemBecomesTheLeftItem) {
  const auto screen = std::make_shared<ui::ViewController>();
  const auto child = addBackArrow(screen);
  ASSERT_EQ(screen->children().size(), 1U);
  EXPECT_EQ(screen->children()[0], child);
  EXPECT_EQ(child->parent(), screen);
  EXPECT_TRUE(child->isViewLoaded());
  const auto item = screen->navigationItem()->leftBarButtonItem();
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item, child->arrowItem());
  EXPECT_EQ(item->customView(), child->arrow());
  EXPECT_EQ(child->arrow()->frame().size, BackArrowViewController::kItemSize);
}

TEST_F(BackArrowViewControllerTest, TheArrowPopsTheStackAnimatedUnlessATestSuiteRuns) {
  for (const bool testSuite : {false, true}) {
    platform::setRunningTestSuite(testSuite);
    const auto root = std::make_shared<ui::ViewController>();
    const auto navigation = ui::NavigationController::make(root);
    const auto window = driver::makeKeyWindow(navigation);
    const auto screen = std::make_shared<ui::ViewController>();
    navigation->pushViewController(screen, false);
    const auto child = addBackArrow(screen);
    EXPECT_TRUE(driver::tap(*child->arrow()->button()));
    EXPECT_EQ(navigation->topViewController(), root);
    // An animated pop leaves the screen disappearing until the transition ends.
    EXPECT_EQ(screen->appearance(), testSuite ? ui::ViewController::Appearance::disappeared
                                              : ui::ViewController::Appearance::disappearing);
    driver::settle();
    EXPECT_EQ(screen->appearance(), ui::ViewController::Appearance::disappeared);
  }
}

TEST_F(BackArrowViewControllerTest, OutsideANavigationStackTheArrowDoesNothing) {
  const auto screen = std::make_shared<ui::ViewController>();
  const auto window = driver::makeKeyWindow(screen);
  const auto child = addBackArrow(screen);
  EXPECT_TRUE(driver::tap(*child->arrow()->button()));
  driver::settle();
  EXPECT_EQ(window->rootViewController(), screen);
  EXPECT_TRUE(ui::PresentationLog::entries().empty());
}

}  // namespace
}  // namespace halvoran::uikit
