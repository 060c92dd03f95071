#pragma once

#include "platform/ui/controller/ViewController.h"

namespace halvoran::shell {

// The signed-out screen while sign-in is under way: the theme's background and the themed progress
// HUD from each appearance to the following disappearance. The HUD is shown and dismissed on the
// main queue just after the callbacks return, never inside them.
class LoadingViewController : public ui::ViewController {
 public:
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidDisappear(bool animated) override;
};

}  // namespace halvoran::shell
