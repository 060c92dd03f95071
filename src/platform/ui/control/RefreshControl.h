#pragma once

#include "platform/ui/control/Control.h"

namespace halvoran::ui {

// The pull-to-refresh control of a table. A pull starts refreshing and sends valueChanged; the
// owner calls endRefreshing when the work is done.
class RefreshControl : public Control {
 public:
  using Control::Control;

  bool isRefreshing() const { return refreshing_; }
  void beginRefreshing() { refreshing_ = true; }
  void endRefreshing() { refreshing_ = false; }
  // A user's pull: false, and no event, while already refreshing or when touches cannot reach us.
  bool userPull() {
    if (refreshing_ || !isEnabled() || isHidden()) return false;
    refreshing_ = true;
    sendActions(valueChanged);
    return true;
  }

 private:
  bool refreshing_ = false;
};

}  // namespace halvoran::ui
