#pragma once

#include <memory>

#include "platform/ui/view/View.h"

namespace halvoran::ui {

class ViewController;

// The two ends of a presentation or dismissal: `from` is on screen when it starts, `to` when it
// ends.
enum class TransitionKey { from, to };

// What an animator is handed for one transition. The toolkit makes it; animators may hold it until
// they report the end.
class ViewControllerContextTransitioning {
 public:
  virtual ~ViewControllerContextTransitioning() = default;

  // Either may be null.
  virtual std::shared_ptr<ViewController> viewController(TransitionKey key) const = 0;
  // The view the transition takes place in: the presenter's window (the one an ordinary
  // presentation adds the presented view to), or a detached view of the screen's size when the
  // presenter is in no window. Never null.
  virtual ViewPtr containerView() const = 0;
  virtual bool isAnimated() const = 0;
  // Ends the transition; only the first report counts. A transition reported not completed is
  // undone: a presentation is taken back, a dismissal leaves everything presented.
  virtual void completeTransition(bool didComplete) = 0;
};

using TransitionContextPtr = std::shared_ptr<ViewControllerContextTransitioning>;

// Moves the views of one transition and reports its end to the context.
class ViewControllerAnimatedTransitioning {
 public:
  virtual ~ViewControllerAnimatedTransitioning() = default;
  virtual double transitionDuration(const TransitionContextPtr& context) = 0;
  virtual void animateTransition(const TransitionContextPtr& context) = 0;
};

using AnimatedTransitioningPtr = std::shared_ptr<ViewControllerAnimatedTransitioning>;

// Hands out the animators of a presented controller's animated presentations and dismissals; an
// answer of null leaves the transition to the toolkit.
class ViewControllerTransitioningDelegate {
 public:
  virtual ~ViewControllerTransitioningDelegate() = default;
  virtual AnimatedTransitioningPtr animationControllerForPresented(
      const std::shared_ptr<ViewController>& presented,
      const std::shared_ptr<ViewController>& presenting,
      const std::shared_ptr<ViewController>& source) {
    (void)presented;
    (void)presenting;
    (void)source;
    return nullptr;
  }
  virtual AnimatedTransitioningPtr animationControllerForDismissed(
      const std::shared_ptr<ViewController>& dismissed) {
    (void)dismissed;
    return nullptr;
  }
};

}  // namespace halvoran::ui
