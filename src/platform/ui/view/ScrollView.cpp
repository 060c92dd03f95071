#include "platform/ui/view/ScrollView.h"

namespace halvoran::ui {

void ScrollView::setContentOffset(Point offset, bool animated) {
  lastAnimated_ = animated;
  setBoundsOrigin(offset);
  contentOffsetDidChange();
  if (const auto delegate = scrollDelegate_.lock()) delegate->scrollViewDidScroll(*this);
}

std::shared_ptr<LayoutGuide> ScrollView::contentLayoutGuide() {
  if (!contentGuide_) contentGuide_ = std::make_shared<LayoutGuide>(sharedView(), "content");
  return contentGuide_;
}

std::shared_ptr<LayoutGuide> ScrollView::frameLayoutGuide() {
  if (!frameGuide_) frameGuide_ = std::make_shared<LayoutGuide>(sharedView(), "frame");
  return frameGuide_;
}

}  // namespace halvoran::ui
