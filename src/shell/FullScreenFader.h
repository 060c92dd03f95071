#pragma once

#include <memory>

#include "platform/ui/controller/ViewControllerTransitioning.h"

namespace halvoran::shell {

// A cross-fade for modal presentations, both the transitioning delegate and the animator it hands
// out. Presenting, it lays the presented screen over the whole main screen and fades it in;
// dismissing, it fades the dismissed screen out and removes it. It only takes effect for a
// presented controller whose transitioning delegate it is. Made with std::make_shared; one fader
// serves any number of transitions in turn.
class FullScreenFader : public ui::ViewControllerTransitioningDelegate,
                        public ui::ViewControllerAnimatedTransitioning,
                        public std::enable_shared_from_this<FullScreenFader> {
 public:
  static constexpr double kFadeDuration = 0.3;

  // The direction of the next animation, set by the two delegate calls.
  virtual bool isPresenting() const { return isPresenting_; }
  virtual void setIsPresenting(bool presenting) { isPresenting_ = presenting; }

  double transitionDuration(const ui::TransitionContextPtr& context) override;
  void animateTransition(const ui::TransitionContextPtr& context) override;

  ui::AnimatedTransitioningPtr animationControllerForPresented(
      const std::shared_ptr<ui::ViewController>& presented,
      const std::shared_ptr<ui::ViewController>& presenting,
      const std::shared_ptr<ui::ViewController>& source) override;
  ui::AnimatedTransitioningPtr animationControllerForDismissed(
      const std::shared_ptr<ui::ViewController>& dismissed) override;

 private:
  static void fadeIn(const ui::TransitionContextPtr& context);
  static void fadeOut(const ui::TransitionContextPtr& context);

  bool isPresenting_ = false;
};

}  // namespace halvoran::shell
