#include "platform/ui/controller/TransitionContext.h"

#include <utility>

#include "platform/ui/app/Screen.h"
#include "platform/ui/controller/ViewController.h"

namespace halvoran::ui {

TransitionContext::TransitionContext(std::shared_ptr<ViewController> from,
                                     std::shared_ptr<ViewController> to, ViewPtr container,
                                     Finish finish)
    : from_(std::move(from)),
      to_(std::move(to)),
      container_(container ? std::move(container)
                           : std::make_shared<View>(Screen::main().bounds())),
      finish_(std::move(finish)) {}

std::shared_ptr<ViewController> TransitionContext::viewController(TransitionKey key) const {
  return key == TransitionKey::from ? from_ : to_;
}

void TransitionContext::completeTransition(bool didComplete) {
  if (!finish_) return;
  // Taken out first: what it runs may report again or let the last owner of this context go.
  auto finish = std::exchange(finish_, nullptr);
  finish(didComplete);
}

}  // namespace halvoran::ui
