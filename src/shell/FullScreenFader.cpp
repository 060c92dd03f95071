#include "shell/FullScreenFader.h"

#include "platform/ui/app/Screen.h"
#include "platform/ui/controller/ViewController.h"

namespace halvoran::shell {

using ui::TransitionKey;

double FullScreenFader::transitionDuration(const ui::TransitionContextPtr& context) {
  (void)context;
  return kFadeDuration;
}

void FullScreenFader::animateTransition(const ui::TransitionContextPtr& context) {
  if (isPresenting()) {
    fadeIn(context);
  } else {
    fadeOut(context);
  }
}

ui::AnimatedTransitioningPtr FullScreenFader::animationControllerForPresented(
    const std::shared_ptr<ui::ViewController>& presented,
    const std::shared_ptr<ui::ViewController>& presenting,
    const std::shared_ptr<ui::ViewController>& source) {
  (void)presented;
  (void)presenting;
  (void)source;
  setIsPresenting(true);
  return shared_from_this();
}

ui::AnimatedTransitioningPtr FullScreenFader::animationControllerForDismissed(
    const std::shared_ptr<ui::ViewController>& dismissed) {
  (void)dismissed;
  setIsPresenting(false);
  return shared_from_this();
}

// The destination covers the main screen and fades in from transparent. Without a destination an
// empty view takes its place in the container.
void FullScreenFader::fadeIn(const ui::TransitionContextPtr& context) {
  const auto destination = context->viewController(TransitionKey::to);
  const auto view = destination ? destination->view() : std::make_shared<ui::View>();
  if (destination) view->setFrame(ui::Screen::main().bounds());
  context->containerView()->addSubview(view);
  if (destination) view->setAlpha(0);
  ui::View::animate(
      kFadeDuration,
      [&] {
        if (destination) view->setAlpha(1);
      },
      // Reported complete even when the fade was cut short.
      [context](bool) { context->completeTransition(true); });
}

// The source fades out and leaves its superview; the destination hears the appear pair around it.
void FullScreenFader::fadeOut(const ui::TransitionContextPtr& context) {
  const auto source = context->viewController(TransitionKey::from);
  const auto destination = context->viewController(TransitionKey::to);
  if (destination) destination->beginAppearanceTransition(true, true);
  const auto view = source ? source->view() : nullptr;
  ui::View::animate(
      kFadeDuration,
      [&] {
        if (view) view->setAlpha(0);
      },
      [context, view, destination](bool) {
        if (view) view->removeFromSuperview();
        if (destination) destination->endAppearanceTransition();
        context->completeTransition(true);
      });
}

}  // namespace halvoran::shell
