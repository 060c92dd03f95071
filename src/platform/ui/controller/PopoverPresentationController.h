#pragma once

#include <memory>

#include "platform/ui/values/Geometry.h"

namespace halvoran::ui {

class View;

// Where a popover (or an action sheet on a pad) points: a source view, held weakly, and a
// rectangle in its coordinates. Recorded for tests.
class PopoverPresentationController {
 public:
  std::shared_ptr<View> sourceView() const { return sourceView_.lock(); }
  void setSourceView(const std::shared_ptr<View>& view) { sourceView_ = view; }
  Rect sourceRect() const { return sourceRect_; }
  void setSourceRect(Rect rect) { sourceRect_ = rect; }

 private:
  std::weak_ptr<View> sourceView_;
  Rect sourceRect_;
};

}  // namespace halvoran::ui
