#pragma once

#include <functional>
#include <memory>

#include "platform/ui/controller/ViewControllerTransitioning.h"

namespace halvoran::ui {

// The context the toolkit hands an animator: the two controllers, the container, and what the
// presentation or dismissal still has to do once the animator reports the end (run once).
class TransitionContext final : public ViewControllerContextTransitioning {
 public:
  using Finish = std::function<void(bool didComplete)>;

  TransitionContext(std::shared_ptr<ViewController> from, std::shared_ptr<ViewController> to,
                    ViewPtr container, Finish finish);

  std::shared_ptr<ViewController> viewController(TransitionKey key) const override;
  ViewPtr containerView() const override { return container_; }
  bool isAnimated() const override { return true; }
  void completeTransition(bool didComplete) override;

 private:
  std::shared_ptr<ViewController> from_;
  std::shared_ptr<ViewController> to_;
  ViewPtr container_;
  Finish finish_;
};

}  // namespace halvoran::ui
