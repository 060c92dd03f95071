/*
 * Builds the root controller as a newly constructed toolkit view controller.
 */
#include "facade/RootViewController.h"

#include "platform/ui/controller/ViewController.h"

namespace halvoran {

std::shared_ptr<ui::ViewController> makeRootViewController() {
  return std::make_shared<ui::ViewController>();
}

}  // namespace halvoran
