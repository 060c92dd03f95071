/*
 * Exercises three controls. The paging controller takes its pages from a data source and tells its
 * delegate only about swipes, never about pages set in code. The share sheet reports its first
 * completion once and gets a popover only on a pad idiom. The web view keeps a back and forward
 * history, reports navigation starts, finishes and failures to its delegate, and loads a followed
 * link without the current page's headers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/controller/ActivityViewController.h"
#include "platform/ui/view/WebView.h"
#include "support/Layers.h"
#include "support/ui/PageDriver.h"
#include "support/ui/UiDriver.h"

namespace halvoran::ui {
namespace {

using Direction = PageViewController::Direction;

// Three pages in a row, with a log of the delegate's calls.
struct Pages : PageViewControllerDataSource, PageViewControllerDelegate {
  // Pages are found by pointer identity, so the three controllers must be distinct objects.
  std::vector<ViewControllerPtr> pages{std::make_shared<ViewController>(),
                                       std::make_shared<ViewController>(),
                                       std::make_shared<ViewController>()};
  std::vector<std::string> calls;
  std::shared_ptr<PageViewController> controller;

  // Gives the position of `vc` in `pages`, or `pages.size()` when it is not one of them.
  std::size_t indexOf(const ViewControllerPtr& vc) const {
    return std::size_t(std::find(pages.begin(), pages.end(), vc) - pages.begin());
  }
  ViewControllerPtr viewControllerBefore(PageViewController&,
                                         const ViewControllerPtr& vc) override {
    const auto i = indexOf(vc);
    // There is no page before the first: index 0 gives null.
    return i == 0 ? nullptr : pages[i - 1];
  }
  ViewControllerPtr viewControllerAfter(PageViewController&, const ViewControllerPtr& vc) override {
    const auto i = indexOf(vc);
    // There is no page after the last: for index 2, 2 + 1 >= 3 gives null.
    return i + 1 >= pages.size() ? nullptr : pages[i + 1];
  }
  std::size_t presentationCount(PageViewController&) override { return pages.size(); }
  // The page control's current dot is the index of the first controller now shown.
  std::size_t presentationIndex(PageViewController& p) override {
    return indexOf(p.viewControllers().front());
  }
  void didFinishAnimating(PageViewController&, bool finished,
                          const std::vector<ViewControllerPtr>& previous, bool completed) override {
    // Logs the index of the page being left, with "done" only when the animation both finished and
    // completed.
    calls.push_back("from " + std::to_string(indexOf(previous.front())) +
                    (finished && completed ? " done" : " undone"));
  }
};

TEST(Paging, SwipesTellTheDelegateAndCodeDoesNot) {
  test_support::UiEnvironment env;
  // The proxy for page controls inside a paging controller sets the current-dot colour to black,
  // overriding the general proxy's clear. The general proxy's white dot colour still applies,
  // since the inner proxy leaves it unset.
  PageControl::appearanceWhenContainedInPageViewController().currentPageIndicatorTintColor =
      Color::black();
  PageControl::appearance().pageIndicatorTintColor = Color::white();
  PageControl::appearance().currentPageIndicatorTintColor = Color::clear();
  auto pages = std::make_shared<Pages>();
  auto controller = std::make_shared<PageViewController>();
  controller->setDataSource(pages);
  controller->setDelegate(pages);
  controller->loadViewIfNeeded();
  const auto& subviews = controller->view()->subviews();
  EXPECT_TRUE(std::find(subviews.begin(), subviews.end(), controller->scrollView()) !=
              subviews.end());
  bool finished = false;
  // Setting pages in code runs the completion with true before returning and, as checked next,
  // calls no delegate method.
  controller->setViewControllers({pages->pages[1]}, Direction::forward, true,
                                 [&](bool f) { finished = f; });
  EXPECT_TRUE(finished);
  EXPECT_TRUE(pages->calls.empty());
  ASSERT_TRUE(controller->pageControl());
  // The current page is 1 because `presentationIndex` finds `pages[1]` at index 1.
  EXPECT_EQ(controller->pageControl()->currentPage(), 1U);
  EXPECT_EQ(controller->pageControl()->currentPageIndicatorTintColor(), Color::black());
  EXPECT_EQ(controller->pageControl()->pageIndicatorTintColor(), Color::white());

  EXPECT_TRUE(test_support::swipe(*controller, Direction::forward));
  // From page 2, `viewControllerAfter` returns null, so the swipe is refused.
  EXPECT_FALSE(test_support::swipe(*controller, Direction::forward)) << "no page after the last";
  EXPECT_EQ(controller->viewControllers(), (std::vector<ViewControllerPtr>{pages->pages[2]}));
  // Only the page on screen is kept as a child controller.
  EXPECT_EQ(controller->children(), (std::vector<ViewControllerPtr>{pages->pages[2]}));
  EXPECT_EQ(controller->pageControl()->currentPage(), 2U);
  controller->scrollView()->setScrollEnabled(false);
  // With scrolling disabled, even a swipe to an existing page is refused.
  EXPECT_FALSE(test_support::swipe(*controller, Direction::reverse)) << "scrolling is off";
  controller->scrollView()->setScrollEnabled(true);
  EXPECT_TRUE(test_support::swipe(*controller, Direction::reverse));
  // The delegate heard only the two swipes, from page 1 and then from page 2.
  EXPECT_EQ(pages->calls, (std::vector<std::string>{"from 1 done", "from 2 done"}));
}

TEST(ShareSheet, RecordsItemsAndTellsTheHandlerOnce) {
  test_support::UiEnvironment env;
  // Items are type-erased in `std::any`, so items of different types, here a string and an int,
  // can sit side by side.
  auto sheet = std::make_shared<ActivityViewController>(
      std::vector<std::any>{std::string("report.pdf"), 42});
  std::vector<std::string> heard;
  sheet->setCompletionWithItemsHandler(
      [&](std::optional<std::string> type, bool completed, std::optional<std::string>) {
        heard.push_back(type.value_or("none") + (completed ? " completed" : " cancelled"));
      });
  ASSERT_EQ(sheet->activityItems().size(), 2U);
  EXPECT_EQ(std::any_cast<std::string>(sheet->activityItems()[0]), "report.pdf");
  // The handler runs for this first call with no activity type ("none") and then ignores the
  // second call.
  sheet->finish(std::nullopt, false);
  sheet->finish("mail", true);
  EXPECT_EQ(heard, (std::vector<std::string>{"none cancelled"}));
}

// The sheet sits in a popover on a pad only; the popover is made once.
TEST(ShareSheet, SitsInAPopoverOnAPadOnly) {
  test_support::UiEnvironment env;
  const auto sheet = std::make_shared<ActivityViewController>(std::vector<std::any>{1});
  // On the default idiom there is no popover. After switching to pad, one is made on first access
  // and the same object is returned again.
  EXPECT_EQ(sheet->popoverPresentationController(), nullptr);
  test_support::setIdiom(UserInterfaceIdiom::pad);
  const auto popover = sheet->popoverPresentationController();
  ASSERT_NE(popover, nullptr);
  EXPECT_EQ(sheet->popoverPresentationController(), popover);
}

TEST(WebContent, HistoryAndNavigationEvents) {
  // Logs the view's URL on start and finish, and the error text on failure.
  struct Recorder : WebNavigationDelegate {
    std::vector<std::string> calls;
    void didStartNavigation(WebView& v) override { calls.push_back("start " + *v.url()); }
    void didFinishNavigation(WebView& v) override { calls.push_back("finish " + *v.url()); }
    void didFailNavigation(WebView&, const std::string& e) override {
      calls.push_back("fail " + e);
    }
  };
  test_support::UiEnvironment env;
  auto web = std::make_shared<WebView>();
  auto recorder = std::make_shared<Recorder>();
  web->setNavigationDelegate(recorder);
  web->setCustomUserAgent("Halvoran/1");
  web->load({"https://a.test/", {{"Authorization", "Bearer x"}}, 30});
  // The loaded request keeps the caller's headers and timeout.
  EXPECT_EQ(web->loadedRequest()->headers.at("Authorization"), "Bearer x");
  EXPECT_EQ(web->loadedRequest()->timeoutInterval, 30);
  EXPECT_TRUE(web->finishLoading());
  // `finishLoading` returns true only while a load is under way.
  EXPECT_FALSE(web->finishLoading()) << "nothing under way";
  web->load({"https://b.test/", {}, 60});
  EXPECT_TRUE(web->failLoading("offline"));
  // Going back after the failed load of b starts a new navigation to a and leaves b ahead, so
  // going forward is possible.
  EXPECT_TRUE(web->goBack());
  EXPECT_TRUE(web->canGoForward());
  web->load({"https://c.test/", {}, 60});
  EXPECT_FALSE(web->canGoForward()) << "a new page forgets the pages ahead";
  // History now holds a and c: loading c after going back dropped b from the pages ahead.
  EXPECT_EQ(web->history().size(), 2U);
  // The navigations back to a and to c were never finished, so only their starts appear.
  EXPECT_EQ(recorder->calls,
            (std::vector<std::string>{"start https://a.test/", "finish https://a.test/",
                                      "start https://b.test/", "fail offline",
                                      "start https://a.test/", "start https://c.test/"}));
}

TEST(WebContent, AFollowedLinkIsANewPageWithoutTheOwnersHeaders) {
  test_support::UiEnvironment env;
  auto web = std::make_shared<WebView>();
  web->load({"https://a.test/", {{"Authorization", "Bearer x"}}, 30});
  web->finishLoading();
  // Following a link makes a fresh request with no headers and a timeout of 60, the same values
  // used for the plain loads above, and starts loading it.
  web->followLink("http://elsewhere.test/page");
  EXPECT_EQ(web->url(), "http://elsewhere.test/page");
  EXPECT_EQ(web->loadedRequest(), (UrlRequest{"http://elsewhere.test/page", {}, 60}));
  EXPECT_TRUE(web->isLoading());
  EXPECT_TRUE(web->canGoBack());
  EXPECT_TRUE(web->goBack());
  // Going back reuses a's recorded request, Authorization header included.
  EXPECT_EQ(web->loadedRequest()->headers.at("Authorization"), "Bearer x")
      << "going back repeats the page's own request";
}

}  // namespace
}  // namespace halvoran::ui
