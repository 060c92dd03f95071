// How a navigation controller changes its stack: containment calls, the appearance of the old
// and new top, the bar's items and the delegate, timed like every controller transition.
#include <algorithm>
#include <utility>

#include "platform/ui/app/UiThread.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controller/Transitions.h"

namespace halvoran::ui {
namespace {

bool containsController(const std::vector<ViewControllerPtr>& list, const ViewControllerPtr& c) {
  return std::find(list.begin(), list.end(), c) != list.end();
}

// Keeps the order of list; each membership test is linear, so the cost grows with the product of
// both sizes.
std::vector<ViewControllerPtr> without(const std::vector<ViewControllerPtr>& list,
                                       const std::vector<ViewControllerPtr>& other) {
  std::vector<ViewControllerPtr> out;
  for (const auto& c : list) {
    if (!containsController(other, c)) out.push_back(c);
  }
  return out;
}

}  // namespace

void NavigationController::replaceStack(std::vector<ViewControllerPtr> next, bool animated) {
  assertUiThread("navigation stack change");
  // A shared pointer, so the deferred finish keeps this controller alive until the transition
  // ends.
  const auto self = std::static_pointer_cast<NavigationController>(shared_from_this());
  const auto oldTop = topViewController();
  // A diff in both directions: controllers only in next get the joining calls, those only in the
  // old stack get the leaving calls, and ones in both get neither.
  const auto added = without(next, children_);
  const auto removed = without(children_, next);
  for (const auto& c : removed) {
    c->willMove(nullptr);
    c->movingFromParent_ = true;
  }
  for (const auto& c : added) {
    // A controller taken from another parent is detached from it before it joins.
    if (const auto p = c->parent(); p && p != self) c->removeFromParent();
    c->willMove(self);
    c->movingToParent_ = true;
    c->parent_ = self;
  }
  children_ = std::move(next);  // the removed keep their parent until the transition ends
  updateBar();
  const auto newTop = topViewController();
  const bool topChanges = newTop != oldTop;
  const bool shown = appearance_ == Appearance::appeared || appearance_ == Appearance::appearing;
  // Animates only when asked, when there was an old top, when the top changes and when this
  // controller is appearing or has appeared; the first push onto an empty stack never animates.
  const bool animate = animated && oldTop && topChanges && shown;
  const auto delegateNow = delegate();
  if (topChanges && newTop && delegateNow) delegateNow->willShow(*this, *newTop, animate);
  if (topChanges && shown) {
    if (oldTop) oldTop->beginAppearanceTransition(false, animate);
    if (newTop) newTop->beginAppearanceTransition(true, animate);
  }
  if (topChanges && newTop) showTop(newTop);
  auto finish = [self, oldTop, newTop, added, removed, topChanges, shown, animate] {
    if (topChanges && shown) {
      if (oldTop) oldTop->endAppearanceTransition();
      if (newTop) newTop->endAppearanceTransition();
    }
    // The old top's view is removed only if it still sits directly in this controller's view.
    if (topChanges && oldTop && oldTop->view_ && oldTop->view_->superview() == self->view_) {
      oldTop->view_->removeFromSuperview();
    }
    for (const auto& c : removed) {
      c->movingFromParent_ = false;
      // Checked against the children at finish time: a controller put back on the stack before the
      // transition ends keeps its parent and gets no didMove(nullptr).
      if (c->parent() == self && !containsController(self->children_, c)) {
        c->parent_.reset();
        c->didMove(nullptr);
      }
    }
    for (const auto& c : added) {
      c->movingToParent_ = false;
      if (containsController(self->children_, c)) c->didMove(self);
    }
    const auto d = self->delegate();
    if (topChanges && newTop && d) d->didShow(*self, *newTop, animate);
  };
  // Transitions::run decides when finish runs; the header says this is after the transition time
  // when animate is set.
  Transitions::run(animate, *this, std::move(finish));
}

}  // namespace halvoran::ui
