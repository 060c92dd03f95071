/*
 * Creates the content view on first request, sized to the current bounds and inserted as first
 * subview.
 */
#include "platform/ui/view/VisualEffectView.h"

namespace halvoran::ui {

std::shared_ptr<View> VisualEffectView::contentView() {
  if (!contentView_) {
    contentView_ = std::make_shared<View>(bounds());
    insertSubview(contentView_, 0);
  }
  return contentView_;
}

}  // namespace halvoran::ui
