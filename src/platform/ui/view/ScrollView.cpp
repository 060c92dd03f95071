/*
 * Scrolls by moving the bounds origin, scales the delegate's zooming view within the zoom limits,
 * and creates the two scroll guides lazily.
 */
#include "platform/ui/view/ScrollView.h"

#include <algorithm>

namespace halvoran::ui {

void ScrollView::setContentOffset(Point offset, bool animated) {
  lastAnimated_ = animated;
  setBoundsOrigin(offset);
  contentOffsetDidChange();
  if (const auto delegate = scrollDelegate_.lock()) delegate->scrollViewDidScroll(*this);
}

std::shared_ptr<View> ScrollView::zoomingView() {
  const auto delegate = scrollDelegate_.lock();
  return delegate ? delegate->viewForZooming(*this) : nullptr;
}

// Scales the zooming view about its own origin and grows the content with it.
bool ScrollView::applyZoom(CGFloat scale, bool animated) {
  const auto view = zoomingView();
  if (!view) return false;
  // The upper bound is never below the minimum, as std::clamp requires. With limits 1 and 4, a
  // scale of 6 becomes 4.
  zoomScale_ = std::clamp(scale, minimumZoom_, std::max(minimumZoom_, maximumZoom_));
  lastZoomAnimated_ = animated;
  view->setTransform(AffineTransform::scale(zoomScale_, zoomScale_));
  const auto size = view->bounds().size;
  setContentSize({size.width * zoomScale_, size.height * zoomScale_});
  return true;
}

void ScrollView::setZoomScale(CGFloat scale, bool animated) {
  applyZoom(scale, animated);
}

void ScrollView::zoom(Rect rect, bool animated) {
  // Empty rects are ignored before they reach the division.
  if (rect.size.width <= 0 || rect.size.height <= 0) return;
  const auto size = bounds().size;
  // The smaller ratio makes the whole rect fit: bounds 300×600 and rect 100×100 give min(3, 6) =
  // 3, and the offset is the rect's origin times 3.
  const auto scale = std::min(size.width / rect.size.width, size.height / rect.size.height);
  if (!applyZoom(scale, animated)) return;
  lastZoomRect_ = rect;
  setContentOffset({rect.origin.x * zoomScale_, rect.origin.y * zoomScale_}, animated);
}

std::shared_ptr<LayoutGuide> ScrollView::contentLayoutGuide() {
  // Created on the first request and then reused, so constraints that name it keep naming one
  // item.
  if (!contentGuide_) contentGuide_ = std::make_shared<LayoutGuide>(sharedView(), "content");
  return contentGuide_;
}

std::shared_ptr<LayoutGuide> ScrollView::frameLayoutGuide() {
  if (!frameGuide_) frameGuide_ = std::make_shared<LayoutGuide>(sharedView(), "frame");
  return frameGuide_;
}

}  // namespace halvoran::ui
