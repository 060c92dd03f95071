#include "uikit/controllers/BackArrowViewController.h"

#include "platform/ui/control/Control.h"
#include "platform/ui/controller/NavigationController.h"
#include "uikit/controllers/ViewControllerUtilities.h"

namespace halvoran::uikit {

const std::shared_ptr<BackArrowView>& BackArrowViewController::arrow() {
  if (!arrow_) {
    arrow_ = BackArrowView::make();
    const auto self = std::static_pointer_cast<BackArrowViewController>(shared_from_this());
    arrow_->button()->addTarget(std::weak_ptr<BackArrowViewController>(self),
                                &BackArrowViewController::goBack, ui::touchUpInside);
  }
  return arrow_;
}

const ui::BarButtonItemPtr& BackArrowViewController::arrowItem() {
  if (!arrowItem_) {
    arrow()->setFrame({{0, 0}, kItemSize});
    arrowItem_ = std::make_shared<ui::BarButtonItem>(arrow());
  }
  return arrowItem_;
}

void BackArrowViewController::viewDidLoad() {
  ViewController::viewDidLoad();
  navigationItem()->setLeftBarButtonItem(arrowItem());
}

void BackArrowViewController::goBack() {
  if (const auto navigation = navigationController()) {
    navigation->popViewController(transitionsAnimate());
  }
}

std::shared_ptr<BackArrowViewController> addBackArrow(const ui::ViewControllerPtr& controller) {
  auto child = std::make_shared<BackArrowViewController>();
  controller->addChild(child);  // tells the child it moves to `controller` first
  child->loadViewIfNeeded();
  child->didMove(controller);
  controller->navigationItem()->setLeftBarButtonItem(child->navigationItem()->leftBarButtonItem());
  return child;
}

}  // namespace halvoran::uikit
