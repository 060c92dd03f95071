/*
 * Carries a change of screen size to the controllers of every window and runs what they hand back.
 * transitionScreenSize gathers the controllers depth first and lets each hear viewWillTransition,
 * where it may queue blocks through animateAlongside. It then resizes the screen and the windows
 * inside View::animate and runs the alongside blocks there. The completions run when
 * Transitions::run finishes, which may be after this call returns.
 */
#include "platform/ui/controller/TransitionCoordinator.h"

#include "platform/ui/app/Screen.h"
#include "platform/ui/controller/Transitions.h"
#include "platform/ui/controller/ViewController.h"
#include "platform/ui/view/Window.h"

namespace halvoran::ui {
namespace transition_coordinator_detail {

// The controllers of one window: the root, its children and what it presents, depth first.
void collect(const ViewControllerPtr& controller, std::vector<ViewControllerPtr>& out) {
  if (!controller) return;
  out.push_back(controller);
  for (const auto& child : controller->children()) collect(child, out);
  const auto presented = controller->presentedViewController();
  // presentedViewController answers for the whole presentation context, so only the presenter
  // itself follows it; otherwise the context's other members would collect the same presented tree
  // again.
  if (presented && presented->presentingViewController() == controller) collect(presented, out);
}

}  // namespace transition_coordinator_detail

void TransitionCoordinator::animateAlongside(Block alongside, Block completion) {
  if (alongside) alongside_.push_back(std::move(alongside));
  if (completion) completions_.push_back(std::move(completion));
}

double TransitionCoordinator::transitionDuration() const {
  return isAnimated() ? Transitions::duration() : 0;
}

bool TransitionCoordinator::isAnimated() const {
  return Transitions::animationsEnabled() && Transitions::duration() > 0;
}

void TransitionCoordinator::runAlongside() {
  // The blocks are moved out and the list is emptied first, so a block queued while these run goes
  // into a fresh list and no block runs twice.
  const auto blocks = std::move(alongside_);
  alongside_.clear();
  for (const auto& block : blocks) block();
}

void TransitionCoordinator::complete() {
  const auto blocks = std::move(completions_);
  completions_.clear();
  for (const auto& block : blocks) block();
}

void transitionScreenSize(Size size) {
  const auto coordinator = std::make_shared<TransitionCoordinator>();
  const auto windows = Window::all();
  std::vector<ViewControllerPtr> controllers;
  for (const auto& window : windows) {
    transition_coordinator_detail::collect(window->rootViewController(), controllers);
  }
  for (const auto& controller : controllers) controller->viewWillTransition(size, coordinator);
  Screen::main().setBounds({{0, 0}, size});
  View::animate(coordinator->transitionDuration(), [&] {
    for (const auto& window : windows) {
      window->setFrame({{0, 0}, size});
      window->layoutIfNeeded();
    }
    coordinator->runAlongside();
  });
  // The lambda shares ownership of the coordinator, so the completions outlive this call; with
  // animations off or a zero duration they run before it returns.
  Transitions::run(true, [coordinator] { coordinator->complete(); });
}

}  // namespace halvoran::ui
