/*
 * Holds the shown pages as child controllers whose views sit in a lazily made inner scroll view.
 * Every change, whether from code or a swipe, goes through show. show detaches the old pages,
 * attaches the new ones and refreshes the page control. The page control is created on first need,
 * and only when the data source counts at least one page.
 */
#include "platform/ui/controller/PageViewController.h"

#include "platform/ui/app/Screen.h"

namespace halvoran::ui {

PageViewController::PageViewController(PageViewControllerTransitionStyle style,
                                       PageViewControllerNavigationOrientation orientation)
    : style_(style), orientation_(orientation) {}

void PageViewController::loadView() {
  auto root = std::make_shared<View>(Screen::main().bounds());
  root->addSubview(scrollView());
  setView(root);
}

const std::shared_ptr<ScrollView>& PageViewController::scrollView() {
  if (!scrollView_) scrollView_ = std::make_shared<ScrollView>(Screen::main().bounds());
  return scrollView_;
}

void PageViewController::setViewControllers(std::vector<ViewControllerPtr> controllers,
                                            Direction direction, bool animated,
                                            std::function<void(bool)> completion) {
  (void)direction, (void)animated;
  // Direction and animated are ignored; the change is immediate and the completion gets true.
  show(std::move(controllers));
  if (completion) completion(true);
}

void PageViewController::show(std::vector<ViewControllerPtr> controllers) {
  // Each old page hears willMove(nullptr), its loaded view leaves the hierarchy, and it leaves
  // this parent, all before the new pages attach.
  for (const auto& old : pages_) {
    old->willMove(nullptr);
    if (old->isViewLoaded()) old->view()->removeFromSuperview();
    old->removeFromParent();
  }
  pages_ = std::move(controllers);
  for (const auto& page : pages_) {
    addChild(page);
    scrollView()->addSubview(page->view());
    // didMove comes after addChild and after the page's view is in the scroll view.
    page->didMove(std::static_pointer_cast<ViewController>(shared_from_this()));
  }
  updatePageControl();
}

void PageViewController::updatePageControl() {
  const auto source = source_.lock();
  const std::size_t count = source ? source->presentationCount(*this) : 0;
  // With no data source or a count of zero, an existing page control is left with its previous
  // values.
  if (count == 0) return;
  if (!pageControl_) {
    pageControl_ = std::make_shared<PageControl>();
    pageControl_->applyAppearance(true);
    view()->addSubview(pageControl_);
  }
  pageControl_->setNumberOfPages(count);
  pageControl_->setCurrentPage(source->presentationIndex(*this));
}

bool PageViewController::userSwipe(Direction direction) {
  const auto source = source_.lock();
  if (!source || pages_.empty() || !scrollView()->isScrollEnabled()) return false;
  // The neighbour is looked up from the first shown page.
  auto next = direction == Direction::forward ? source->viewControllerAfter(*this, pages_.front())
                                              : source->viewControllerBefore(*this, pages_.front());
  if (!next) return false;
  auto previous = pages_;
  show({std::move(next)});
  if (const auto delegate = delegate_.lock()) {
    // The delegate gets the pages shown before the swipe, with finished and completed both true.
    delegate->didFinishAnimating(*this, true, previous, true);
  }
  return true;
}

}  // namespace halvoran::ui
