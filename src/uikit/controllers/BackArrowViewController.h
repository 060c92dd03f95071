#pragma once

#include <memory>

#include "platform/ui/control/BarButtonItem.h"
#include "platform/ui/controller/ViewController.h"
#include "uikit/views/BackArrowView.h"

namespace halvoran::uikit {

// The back control of the screens pushed onto the host's navigation stack: an invisible child
// controller that owns the back arrow and offers it, as a bar item, as its own left item once its
// view has loaded. A tap on the arrow goes back.
class BackArrowViewController : public ui::ViewController {
 public:
  static constexpr ui::Size kItemSize{40, 44};

  // The arrow, made on first access; its button's touch-up-inside goes back.
  const std::shared_ptr<BackArrowView>& arrow();
  // The bar item that carries the arrow, made on first access.
  const ui::BarButtonItemPtr& arrowItem();

  void viewDidLoad() override;
  // Pops the top screen of the navigation stack this controller is in, animated unless a test
  // suite runs; nothing outside a navigation stack.
  void goBack();

 private:
  std::shared_ptr<BackArrowView> arrow_;
  ui::BarButtonItemPtr arrowItem_;
};

// Embeds a new back-arrow child in `controller` and shows its item as the controller's left bar
// button item; returns the child.
std::shared_ptr<BackArrowViewController> addBackArrow(const ui::ViewControllerPtr& controller);

}  // namespace halvoran::uikit
