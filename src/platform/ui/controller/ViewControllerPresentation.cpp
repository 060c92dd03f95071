// Presentation and dismissal of ViewController.
#include <optional>
#include <string>

#include "platform/foundation/LogSink.h"
#include "platform/ui/app/NotificationCenter.h"
#include "platform/ui/app/UiNotifications.h"
#include "platform/ui/app/UiThread.h"
#include "platform/ui/controller/PresentationLog.h"
#include "platform/ui/controller/Transitions.h"
#include "platform/ui/controller/ViewController.h"
#include "platform/ui/view/Window.h"

namespace halvoran::ui {
namespace {

// The warning a refused presentation logs; none when the presentation may go ahead.
std::optional<std::string> refusal(const ViewController& context,
                                   const ViewController& controller) {
  if (const auto shown = context.presentedViewController()) {
    return "Attempt to present " + controller.description() + " on " + context.description() +
           " which is already presenting " + shown->description();
  }
  if (context.isBeingDismissed()) {
    return "Attempt to present " + controller.description() + " on " + context.description() +
           " while a presentation is in progress";
  }
  if (controller.presentingViewController() || controller.parent()) {
    return "Application tried to present modally a view controller " + controller.description() +
           " that is already presented or has a parent";
  }
  if (&controller == &context) {
    return "Application tried to present modally the active controller " + controller.description();
  }
  return std::nullopt;
}

void logWarning(std::string message) {
  platform::logSink()->write(
      {"com.halvoran.sdk", "ui", platform::LogSeverity::error, std::move(message)});
}

std::shared_ptr<Window> windowOf(const ViewController& controller) {
  if (auto w = controller.windowAsRoot()) return w;
  const auto view = controller.viewIfLoaded();
  return view ? view->window() : nullptr;
}

}  // namespace

// The nearest of us and our ancestors that is a window's root, is presented or defines the
// context; the top-most ancestor when none is.
const ViewController* ViewController::contextOf(const ViewController& controller) {
  const ViewController* last = &controller;
  for (const ViewController* c = &controller; c;) {
    last = c;
    if (c->rootOf_.lock() || c->definesContext_ || c->presenting_.lock()) break;
    const auto p = c->parent();
    c = p.get();
  }
  return last;
}

ViewControllerPtr ViewController::presentationContext() {
  return const_cast<ViewController*>(contextOf(*this))->shared_from_this();
}

ViewControllerPtr ViewController::presenterOfOwnPresentation() {
  for (auto c = shared_from_this(); c; c = c->parent()) {
    if (auto presenter = c->presenting_.lock()) return presenter;
  }
  return nullptr;
}

ViewControllerPtr ViewController::presentedViewController() const {
  return contextOf(*this)->presented_;
}

ViewControllerPtr ViewController::presentingViewController() const {
  for (auto c = shared_from_this(); c; c = c->parent()) {
    if (auto presenter = c->presenting_.lock()) return presenter;
  }
  return nullptr;
}

void ViewController::present(const ViewControllerPtr& controller, bool animated,
                             Completion completion) {
  assertUiThread("present");
  if (!controller) return;
  const auto context = presentationContext();
  if (auto reason = refusal(*context, *controller)) {
    logWarning(*reason);
    PresentationLog::record({PresentationLog::Kind::refused, controller->description(),
                             context->description(), controller->presentationStyle_, animated});
    return;
  }
  context->presented_ = controller;
  controller->presenting_ = context;
  controller->beingPresented_ = true;
  controller->presentedAnimated_ = animated;
  const bool hides = hidesPresenter(controller->presentationStyle_) &&
                     (context->appearance_ == Appearance::appeared ||
                      context->appearance_ == Appearance::appearing);
  controller->hidPresenter_ = hides;
  PresentationLog::record({PresentationLog::Kind::presented, controller->description(),
                           context->description(), controller->presentationStyle_, animated});
  controller->loadViewIfNeeded();
  if (const auto window = windowOf(*context)) {
    controller->view_->setFrame(window->bounds());
    window->addSubview(controller->view_);
  }
  if (hides) context->beginAppearanceTransition(false, animated);
  controller->beginAppearanceTransition(true, animated);
  Transitions::run(animated, [context, controller, hides, completion = std::move(completion)] {
    if (hides) context->endAppearanceTransition();
    controller->endAppearanceTransition();
    controller->beingPresented_ = false;
    if (completion) completion();
  });
}

void ViewController::dismiss(bool animated, Completion completion) {
  assertUiThread("dismiss");
  const auto context = presentationContext();
  if (context->presented_) {
    context->dismissPresented(animated, std::move(completion));
  } else if (const auto presenter = presenterOfOwnPresentation()) {
    presenter->dismissPresented(animated, std::move(completion));
  }
}

void ViewController::dismissPresented(bool animated, Completion completion) {
  const auto first = presented_;
  if (!first || first->beingDismissed_) return;
  std::vector<ViewControllerPtr> chain;  // bottom to top
  for (auto c = first; c; c = c->presented_) chain.push_back(c);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    (*it)->beingDismissed_ = true;
    (*it)->beginAppearanceTransition(false, animated);
  }
  const bool reappears = first->hidPresenter_;
  if (reappears) beginAppearanceTransition(true, animated);
  auto finish = [self = shared_from_this(), chain, reappears, animated,
                 completion = std::move(completion)] {
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
      const auto& c = *it;
      c->endAppearanceTransition();
      if (c->view_) c->view_->removeFromSuperview();
      c->presented_.reset();
      c->presenting_.reset();
      c->beingDismissed_ = false;
      c->hidPresenter_ = false;
      PresentationLog::record({PresentationLog::Kind::dismissed, c->description(),
                               self->description(), c->presentationStyle_, animated});
    }
    self->presented_.reset();
    if (reappears) self->endAppearanceTransition();
    for (const auto& c : chain) {
      NotificationCenter::defaultCenter().post(notifications::viewControllerDidDismiss, c.get());
    }
    if (completion) completion();
  };
  Transitions::run(animated, std::move(finish));
}

}  // namespace halvoran::ui
