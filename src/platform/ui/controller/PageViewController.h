#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/control/PageControl.h"
#include "platform/ui/controller/ViewController.h"
#include "platform/ui/view/ScrollView.h"

namespace halvoran::ui {

class PageViewController;

enum class PageViewControllerTransitionStyle { pageCurl, scroll };
enum class PageViewControllerNavigationOrientation { horizontal, vertical };
enum class PageViewControllerNavigationDirection { forward, reverse };

// Held weakly. A count of zero shows no page control.
class PageViewControllerDataSource {
 public:
  virtual ~PageViewControllerDataSource() = default;
  virtual ViewControllerPtr viewControllerBefore(PageViewController& pages,
                                                 const ViewControllerPtr& current) = 0;
  virtual ViewControllerPtr viewControllerAfter(PageViewController& pages,
                                                const ViewControllerPtr& current) = 0;
  virtual std::size_t presentationCount(PageViewController& pages) { return (void)pages, 0; }
  virtual std::size_t presentationIndex(PageViewController& pages) { return (void)pages, 0; }
};

// Held weakly. Hears only of the user's swipes.
class PageViewControllerDelegate {
 public:
  virtual ~PageViewControllerDelegate() = default;
  virtual void didFinishAnimating(PageViewController& pages, bool finished,
                                  const std::vector<ViewControllerPtr>& previousViewControllers,
                                  bool transitionCompleted) {
    (void)pages, (void)finished, (void)previousViewControllers, (void)transitionCompleted;
  }
};

// Pages of controllers, one shown at a time, moved by swipes on an inner scroll view. Setting
// the controllers in code tells the delegate nothing; a swipe is refused while the inner scroll
// view's scrolling is off or the data source has no page in that direction.
class PageViewController : public ViewController {
 public:
  using Direction = PageViewControllerNavigationDirection;

  explicit PageViewController(
      PageViewControllerTransitionStyle style = PageViewControllerTransitionStyle::scroll,
      PageViewControllerNavigationOrientation orientation =
          PageViewControllerNavigationOrientation::horizontal);

  PageViewControllerTransitionStyle transitionStyle() const { return style_; }
  PageViewControllerNavigationOrientation navigationOrientation() const { return orientation_; }
  void setDataSource(std::weak_ptr<PageViewControllerDataSource> source) {
    source_ = std::move(source);
  }
  void setDelegate(std::weak_ptr<PageViewControllerDelegate> delegate) {
    delegate_ = std::move(delegate);
  }
  const std::vector<ViewControllerPtr>& viewControllers() const { return pages_; }
  // The completion hears `finished` at once; there is no animation to wait for.
  void setViewControllers(std::vector<ViewControllerPtr> controllers, Direction direction,
                          bool animated, std::function<void(bool finished)> completion = {});
  // The inner scroll view, a subview of the view.
  const std::shared_ptr<ScrollView>& scrollView();
  // Shown when the data source counts pages.
  std::shared_ptr<PageControl> pageControl() const { return pageControl_; }
  // A user's swipe to the next (forward) or previous page.
  bool userSwipe(Direction direction);

  void loadView() override;

 private:
  void show(std::vector<ViewControllerPtr> controllers);
  void updatePageControl();

  PageViewControllerTransitionStyle style_;
  PageViewControllerNavigationOrientation orientation_;
  std::weak_ptr<PageViewControllerDataSource> source_;
  std::weak_ptr<PageViewControllerDelegate> delegate_;
  std::vector<ViewControllerPtr> pages_;
  std::shared_ptr<ScrollView> scrollView_;
  std::shared_ptr<PageControl> pageControl_;
};

}  // namespace halvoran::ui
