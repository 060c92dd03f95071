#pragma once

#include "platform/ui/controller/SplitViewController.h"

namespace halvoran::shell {

// The signed-in content on a pad: the home as a column 350 pt wide beside the conversation. The
// conversation column decides the status bar. Each time it appears with no stream open, it opens
// the first card of the person the home shows. Main thread only.
class MainSplitViewController : public ui::SplitViewController {
 public:
  static constexpr ui::CGFloat kPrimaryColumnWidth = 350;

  MainSplitViewController() = default;

  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;
  ui::ViewControllerPtr childViewControllerForStatusBarStyle() const override;
  ui::ViewControllerPtr childViewControllerForStatusBarHidden() const override;

  // Opens the first card of the shown person's list when no stream is open.
  void openFirstStreamIfNeeded();
};

}  // namespace halvoran::shell
