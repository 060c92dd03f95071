// Presentation and dismissal of ViewController.
#include <optional>
#include <string>

#include "platform/foundation/LogSink.h"
#include "platform/ui/app/NotificationCenter.h"
#include "platform/ui/app/UiNotifications.h"
#include "platform/ui/app/UiThread.h"
#include "platform/ui/controller/PresentationLog.h"
#include "platform/ui/controller/TransitionContext.h"
#include "platform/ui/controller/Transitions.h"
#include "platform/ui/controller/ViewController.h"
#include "platform/ui/controller/ViewControllerTransitioning.h"
#include "platform/ui/view/Window.h"

namespace halvoran::ui {
namespace {

// The warning a refused presentation logs; none when the presentation may go ahead.
std::optional<std::string> refusal(const ViewController& context,
                                   const ViewController& controller) {
  // The checks run in this order and the first one that matches gives the message.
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

// Whether a transition asked for with animation really animates (not with animations off).
bool runsAnimated(bool animated) {
  // A transition that is not animated stays that way; an animated one also needs animations to be
  // switched on.
  return animated && Transitions::animationsEnabled();
}

std::shared_ptr<Window> windowOf(const ViewController& controller) {
  // A window root has a window even when its view is not loaded; any other controller finds one
  // only through a loaded view.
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
    // Example: a child C of a navigation controller N that is a window's root; C matches none of
    // these, so the walk moves up to N and stops there.
    if (c->rootOf_.lock() || c->definesContext_ || c->presenting_.lock()) break;
    const auto p = c->parent();
    c = p.get();
  }
  return last;
}

ViewControllerPtr ViewController::presentationContext() {
  // contextOf returns a const pointer; the controller it points to belongs to our own tree, which
  // present and dismiss then change.
  return const_cast<ViewController*>(contextOf(*this))->shared_from_this();
}

ViewControllerPtr ViewController::presenterOfOwnPresentation() {
  // This walks up from ourselves to the nearest ancestor that is presented, and returns the
  // controller that presents it.
  for (auto c = shared_from_this(); c; c = c->parent()) {
    if (auto presenter = c->presenting_.lock()) return presenter;
  }
  return nullptr;
}

ViewControllerPtr ViewController::presentedViewController() const {
  // Every controller in one context reports the same presented controller, the one held by the
  // context.
  return contextOf(*this)->presented_;
}

ViewControllerPtr ViewController::presentingViewController() const {
  for (auto c = shared_from_this(); c; c = c->parent()) {
    if (auto presenter = c->presenting_.lock()) return presenter;
  }
  return nullptr;
}

void ViewController::forEachPresentation(const PresentationVisitor& visit) {
  if (const auto shown = presented_) {
    // The presenter is visited first, then everything above it, and only after that its children's
    // presentations.
    visit(shared_from_this(), shown);
    shown->forEachPresentation(visit);
  }
  const auto children = children_;  // the visitor may change them
  for (const auto& child : children) child->forEachPresentation(visit);
}

void ViewController::present(const ViewControllerPtr& controller, bool animated,
                             Completion completion) {
  assertUiThread("present");
  // With no controller there is nothing to present, and the completion never runs.
  if (!controller) return;
  const auto context = presentationContext();
  if (auto reason = refusal(*context, *controller)) {
    logWarning(*reason);
    PresentationLog::record({PresentationLog::Kind::refused, controller->description(),
                             context->description(), controller->presentationStyle_, animated});
    return;
  }
  // The link is made before the animator is asked, so a second present on this context is refused
  // while this one is still in flight.
  context->link(controller, animated);
  // The source is the controller that called present, which may be a child lying below the
  // context.
  controller->presentationSource_ = weak_from_this();
  const auto animator = context->animatorForPresenting(controller, shared_from_this(), animated);
  // The presenter disappears only when the toolkit moves the views itself, the style covers the
  // presenter and the context is shown; hidPresenter_ lets dismissal bring it back.
  const bool hides = !animator && hidesPresenter(controller->presentationStyle_) &&
                     (context->appearance_ == Appearance::appeared ||
                      context->appearance_ == Appearance::appearing);
  controller->hidPresenter_ = hides;
  // The view is loaded before an animator receives it.
  controller->loadViewIfNeeded();
  if (animator) return context->presentThrough(*animator, controller, std::move(completion));
  if (const auto window = windowOf(*context)) {
    // Without a window the view is not added to any tree, although the appearance calls still run.
    controller->view_->setFrame(window->bounds());
    window->addSubview(controller->view_);
  }
  if (hides) context->beginAppearanceTransition(false, animated);
  controller->beginAppearanceTransition(true, animated);
  // With animations off this runs at once, so the completion runs before present returns;
  // otherwise it runs after Transitions::duration on the main queue.
  Transitions::run(animated, [context, controller, hides, completion = std::move(completion)] {
    if (hides) context->endAppearanceTransition();
    controller->endAppearanceTransition();
    controller->beingPresented_ = false;
    if (completion) completion();
  });
}

// Makes `controller` ours at once, whether the toolkit or an animator moves its view.
void ViewController::link(const ViewControllerPtr& controller, bool animated) {
  // presented_ holds the controller strongly, while the controller points back only weakly.
  presented_ = controller;
  controller->presenting_ = weak_from_this();
  controller->beingPresented_ = true;
  controller->presentedAnimated_ = animated;
  PresentationLog::record({PresentationLog::Kind::presented, controller->description(),
                           description(), controller->presentationStyle_, animated});
}

std::shared_ptr<ViewControllerAnimatedTransitioning> ViewController::animatorForPresenting(
    const ViewControllerPtr& controller, const ViewControllerPtr& source, bool animated) {
  const auto delegate = controller->transitioningDelegate();
  if (!delegate || !runsAnimated(animated)) return nullptr;
  return delegate->animationControllerForPresented(controller, shared_from_this(), source);
}

// The presented controller hears its will-call now and the rest once the animator reports the
// end; we hear nothing from the toolkit.
void ViewController::presentThrough(ViewControllerAnimatedTransitioning& animator,
                                    const ViewControllerPtr& controller, Completion completion) {
  controller->beginAppearanceTransition(true, true);
  // The closure keeps the context and the controller alive until the animator calls
  // completeTransition.
  auto finish = [self = shared_from_this(), controller,
                 completion = std::move(completion)](bool didComplete) {
    // If the animator reports that it did not complete, the presentation is undone instead of
    // finished.
    if (!didComplete) return self->undoPresentation(controller);
    controller->endAppearanceTransition();
    controller->beingPresented_ = false;
    if (completion) completion();
  };
  animator.animateTransition(std::make_shared<TransitionContext>(
      shared_from_this(), controller, windowOf(*this), std::move(finish)));
}

// An animator that gave a presentation up: the controller disappears again and is ours no more.
void ViewController::undoPresentation(const ViewControllerPtr& controller) {
  controller->beginAppearanceTransition(false, true);
  controller->endAppearanceTransition();
  controller->beingPresented_ = false;
  // Links are cleared only if this controller is still the one presented, so a newer presentation
  // is left alone.
  if (presented_ == controller) presented_.reset();
  controller->presenting_.reset();
  controller->presentationSource_.reset();
}

void ViewController::dismiss(bool animated, Completion completion) {
  assertUiThread("dismiss");
  const auto context = presentationContext();
  // Dismissing what the context presents comes first; only a context that presents nothing falls
  // back to the presentation it belongs to. If there is neither, nothing happens and the
  // completion never runs.
  if (context->presented_) {
    context->dismissPresented(animated, std::move(completion));
  } else if (const auto presenter = presenterOfOwnPresentation()) {
    presenter->dismissPresented(animated, std::move(completion));
  }
}

void ViewController::dismissPresented(bool animated, Completion completion) {
  const auto first = presented_;
  // A second dismissal of the same chain returns here and drops its completion.
  if (!first || first->beingDismissed_) return;
  std::vector<ViewControllerPtr> chain;  // bottom to top
  // The chain follows each controller's own presented_ up to the top-most presentation.
  for (auto c = first; c; c = c->presented_) chain.push_back(c);
  // The disappearance begins from the top-most controller downwards.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    (*it)->beingDismissed_ = true;
    (*it)->beginAppearanceTransition(false, animated);
  }
  const auto delegate = first->transitioningDelegate();
  // Only the first controller's delegate is asked; the controllers above it disappear along with
  // it.
  const auto animator = delegate && runsAnimated(animated)
                            ? delegate->animationControllerForDismissed(first)
                            : nullptr;
  // The presenter comes back only if the toolkit hid it and no animator is taking over the views.
  const bool reappears = !animator && first->hidPresenter_;
  if (reappears) beginAppearanceTransition(true, animated);
  auto finish = [self = shared_from_this(), chain, reappears, animated,
                 viewsMoved = animator != nullptr, completion = std::move(completion)] {
    self->finishDismissal(chain, reappears, animated, viewsMoved);
    if (completion) completion();
  };
  // Registering with this controller as owner lets Transitions::finishNow end the dismissal early.
  if (!animator) return Transitions::run(animated, *this, std::move(finish));
  animator->animateTransition(
      std::make_shared<TransitionContext>(first, shared_from_this(), windowOf(*this),
                                          [chain, finish = std::move(finish)](bool didComplete) {
                                            // If the animator gives up, the chain appears again
                                            // and keeps its links; the completion never runs.
                                            didComplete ? finish() : undoDismissal(chain);
                                          }));
}

// An animator that gave a dismissal up: everything it was to dismiss appears again and stays.
void ViewController::undoDismissal(const std::vector<ViewControllerPtr>& chain) {
  for (const auto& c : chain) {
    c->beingDismissed_ = false;
    // The chain reappears from the bottom to the top, each controller getting a full begin and end
    // pair.
    c->beginAppearanceTransition(true, true);
    c->endAppearanceTransition();
  }
}

// `viewsMoved`: an animator took the first controller's view away (or chose to leave it).
void ViewController::finishDismissal(const std::vector<ViewControllerPtr>& chain, bool reappears,
                                     bool animated, bool viewsMoved) {
  // From the top down, each controller settles into disappeared, its view leaves the window and
  // its links are cleared.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    const auto& c = *it;
    c->endAppearanceTransition();
    // When an animator moved the views, the first controller's view is left wherever the animator
    // put it.
    if (c->view_ && !(viewsMoved && c == chain.front())) c->view_->removeFromSuperview();
    c->presented_.reset();
    c->presenting_.reset();
    c->presentationSource_.reset();
    c->beingDismissed_ = false;
    c->hidPresenter_ = false;
    PresentationLog::record({PresentationLog::Kind::dismissed, c->description(), description(),
                             c->presentationStyle_, animated});
  }
  // Clearing presented_ here also covers a chain whose first controller was presented through
  // another context member.
  presented_.reset();
  if (reappears) endAppearanceTransition();
  // The notifications go out from the bottom up, once every link has been cleared, so an observer
  // sees the finished state.
  for (const auto& c : chain) {
    NotificationCenter::defaultCenter().post(notifications::viewControllerDidDismiss, c.get());
  }
}

}  // namespace halvoran::ui
