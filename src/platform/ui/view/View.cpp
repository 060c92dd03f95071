/*
 * Implements the headless view tree: strong subview ownership with weak superview links, geometry
 * set by code, animation calls forwarded to Animator, flag-driven layout, constraint and display
 * passes, installed constraints, accessibility and trait delivery. Leaving a superview follows a
 * fixed order: editing ends while the view is still in the window, the view is detached and
 * constraints that cross out of its subtree are deactivated, Animator is told, traits are
 * redelivered, and the owning controller hears rootViewMoved. Passes that call overridable code
 * iterate copies of subviews_ or constraints_, so a callback that changes the tree does not
 * disturb the loop.
 */
#include "platform/ui/view/View.h"

#include <algorithm>
#include <array>

#include "platform/foundation/LogSink.h"
#include "platform/ui/animation/Animator.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/app/UiThread.h"
#include "platform/ui/drawing/GraphicsContext.h"
#include "platform/ui/gesture/GestureRecognizer.h"
#include "platform/ui/view/Responder.h"
#include "platform/ui/view/TypeName.h"
#include "platform/ui/view/Window.h"

namespace halvoran::ui {
namespace {

void logFault(std::string message) {
  platform::logSink()->write(
      {"com.halvoran.sdk", "ui", platform::LogSeverity::fault, std::move(message)});
}

// Horizontal maps to 0 and vertical to 1, indexing hugging_ and compression_.
std::size_t axisIndex(LayoutAxis axis) {
  return axis == LayoutAxis::horizontal ? 0 : 1;
}

// Point in `view`'s coordinates to the coordinates of its hierarchy's root.
Point toRoot(const View& view, Point p) {
  // Each step goes from a view's coordinates to its parent's: minus its bounds origin, plus its
  // frame origin. A view at frame origin (10,20) scrolled to bounds origin (0,30) maps (5,5) to
  // (15,-5). The root's own frame is not applied.
  const View* v = &view;
  for (auto parent = v->superview(); parent; parent = parent->superview()) {
    p = {p.x - v->bounds().origin.x + v->frame().origin.x,
         p.y - v->bounds().origin.y + v->frame().origin.y};
    v = parent.get();
  }
  return p;
}

// A first responder whose view leaves the window resigns, as the platform's does: its editing
// ends while it is still in place, so what was typed is reported before the view goes.
void resignFirstResponderLeavingWindow(const View& leaving) {
  // A view outside any window has no editing to end.
  if (leaving.window()) endEditing(leaving, true);
}

}  // namespace

std::string_view name(ContentMode mode) {
  constexpr std::array<std::string_view, 13> names = {
      "scaleToFill", "scaleAspectFit", "scaleAspectFill", "redraw",  "center",   "top",
      "bottom",      "left",           "right",           "topLeft", "topRight", "bottomLeft",
      "bottomRight"};
  // The enum's value indexes the array directly, so the 13 names must follow the enum's
  // declaration order.
  return names[static_cast<std::size_t>(mode)];
}

std::string describeAccessibilityTraits(unsigned traits) {
  constexpr std::array<std::string_view, 9> names = {
      "button", "link",       "image",      "selected",         "staticText",
      "header", "notEnabled", "adjustable", "updatesFrequently"};
  std::string out;
  // Bit i names trait i in the enum's order; bits above 8 are ignored. button|header (0b100001)
  // gives "button,header"; 0 gives an empty string.
  for (std::size_t bit = 0; bit < names.size(); ++bit) {
    if ((traits & (1U << bit)) == 0) continue;
    if (!out.empty()) out += ",";
    out += names[bit];
  }
  return out;
}

View::View() = default;

View::View(Rect frame) : frame_(frame), frameSet_(true) {}

View::~View() = default;

// ---- hierarchy

bool View::addSubview(const std::shared_ptr<View>& view) {
  return insertSubview(view, subviews_.size());
}

bool View::insertSubview(const std::shared_ptr<View>& view, std::size_t index) {
  assertUiThread("insertSubview");
  // isDescendant(*view) is true when view is this view or one of its ancestors; either one would
  // close a cycle.
  if (!view || view.get() == this || isDescendant(*view)) {
    logFault("refused to add a view inside itself");
    return false;
  }
  // Already our subview: only its position changes, so traits and the controller are left alone.
  if (view->superview().get() == this) {
    const auto it = std::find(subviews_.begin(), subviews_.end(), view);
    const auto at = static_cast<std::size_t>(it - subviews_.begin());
    subviews_.erase(it);
    // Erasing shifts later positions down by one: moving A in [A,B,C] to index 2 gives index 1 and
    // [B,A,C]. The index is then clamped to the end.
    if (index > at) --index;
    subviews_.insert(
        subviews_.begin() + static_cast<std::ptrdiff_t>(std::min(index, subviews_.size())), view);
    return true;
  }
  // Detaching from the old parent first deactivates constraints that crossed out of the subtree
  // there.
  view->detachFromSuperview();
  attach(view, std::min(index, subviews_.size()));
  view->updateTraits();
  if (const auto c = view->owningController()) c->rootViewMoved();
  return true;
}

void View::attach(const std::shared_ptr<View>& view, std::size_t index) {
  // superview_ is set before didAddSubview, so the hook already sees the new parent.
  view->superview_ = sharedView();
  subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(index), view);
  didAddSubview(*view);
}

void View::removeFromSuperview() {
  assertUiThread("removeFromSuperview");
  if (!superview()) return;
  // Editing ends before detaching, while window() can still find the window.
  resignFirstResponderLeavingWindow(*this);
  detachFromSuperview();
  Animator::viewRemoved(*this);
  // With no superview, baseTraits falls back to the screen's traits.
  updateTraits();
  if (const auto c = owningController()) c->rootViewMoved();
}

void View::detachFromSuperview() {
  const auto parent = superview();
  if (!parent) return;
  const auto self = sharedView();  // keeps us alive while the parent lets go
  // The parent's hook runs while the view is still in its subviews.
  parent->willRemoveSubview(*this);
  // Every ancestor is checked because a constraint lives on the common ancestor of its items,
  // which can be any view above this one.
  for (auto ancestor = parent; ancestor; ancestor = ancestor->superview()) {
    ancestor->dropConstraintsLeaving(*this);
  }
  auto& siblings = parent->subviews_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), self), siblings.end());
  superview_.reset();
}

void View::dropConstraintsLeaving(const View& subtree) {
  // Iterates a copy so deactivating a constraint cannot disturb the loop even if it changes
  // constraints_.
  const auto installed = constraints_;
  for (const auto& c : installed) {
    if (c->touchesSubtree(subtree)) c->setActive(false);
  }
}

void View::addGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer) {
  // A recognizer belongs to one view at a time. Re-adding it to the same view removes it first, so
  // it never appears twice.
  if (const auto old = recognizer->view()) old->removeGestureRecognizer(recognizer);
  recognizer->view_ = std::static_pointer_cast<View>(shared_from_this());
  gestures_.push_back(recognizer);
}

void View::removeGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer) {
  // The recognizer's back link is cleared only if it was actually attached here.
  if (std::erase(gestures_, recognizer) > 0) recognizer->view_.reset();
}

void View::bringSubviewToFront(const std::shared_ptr<View>& view) {
  const auto it = std::find(subviews_.begin(), subviews_.end(), view);
  if (it == subviews_.end()) return;
  // Moves the view to the end of subviews_: [A,B,C] with A gives [B,C,A]. A view that is not a
  // subview is ignored.
  std::rotate(it, it + 1, subviews_.end());
}

bool View::isDescendant(const View& ancestor) const {
  // The walk starts at this view itself, so a view counts as its own descendant.
  for (const View* v = this; v;) {
    if (v == &ancestor) return true;
    const auto parent = v->superview();
    v = parent.get();
  }
  return false;
}

std::shared_ptr<Window> View::window() const {
  std::shared_ptr<View> root;
  for (auto v = superview(); v; v = v->superview()) root = v;
  // With no superview the view is its own root, and it is returned only if it is itself a Window;
  // otherwise the result is null.
  if (!root) return std::dynamic_pointer_cast<Window>(const_cast<View*>(this)->sharedView());
  return std::dynamic_pointer_cast<Window>(root);
}

// ---- geometry

void View::setFrame(Rect frame) {
  noteAnimatable("frame");
  frame_ = frame;
  frameSet_ = true;
}

void View::setBounds(Rect bounds) {
  noteAnimatable("frame");
  // The centre is kept: centre (50,50) with bounds size 20x10 gives frame origin (40,45).
  const Point c = center();
  boundsOrigin_ = bounds.origin;
  frame_ = {{c.x - bounds.width() / 2, c.y - bounds.height() / 2}, bounds.size};
  frameSet_ = true;
}

void View::setCenter(Point c) {
  noteAnimatable("frame");
  // The size is kept; only the origin moves.
  frame_.origin = {c.x - frame_.width() / 2, c.y - frame_.height() / 2};
  frameSet_ = true;
}

Rect View::convert(Rect rect, const View* from) const {
  // A null `from` means `rect` is already in root coordinates. Both points go to the root, and our
  // own root origin is then subtracted.
  const Point inRoot = from ? toRoot(*from, rect.origin) : rect.origin;
  const Point ourOrigin = toRoot(*this, Point{});
  return {{inRoot.x - ourOrigin.x, inRoot.y - ourOrigin.y}, rect.size};
}

void View::noteAnimatable(const char* property) {
  // Setters that pass through here also assert they run on the UI thread, with the property's
  // name.
  assertUiThread(property);
  Animator::noteChange(*this, property);
}

// ---- animation

void View::animate(double duration, const Animations& animations, AnimationCompletion completion) {
  // A basic animation with zero delay, options, damping and velocity.
  Animator::run({AnimationRecord::Kind::basic, duration, 0, 0, 0, 0}, animations,
                std::move(completion));
}

void View::animate(double duration, double delay, unsigned options, const Animations& animations,
                   AnimationCompletion completion) {
  Animator::run({AnimationRecord::Kind::basic, duration, delay, options, 0, 0}, animations,
                std::move(completion));
}

void View::animate(double duration, double delay, double springDamping, double initialVelocity,
                   unsigned options, const Animations& animations, AnimationCompletion completion) {
  // The same record as basic, but of spring kind carrying the damping and initial velocity.
  Animator::run(
      {AnimationRecord::Kind::spring, duration, delay, options, springDamping, initialVelocity},
      animations, std::move(completion));
}

void View::animateKeyframes(double duration, double delay, unsigned options,
                            const Animations& animations, AnimationCompletion completion) {
  Animator::run({AnimationRecord::Kind::keyframes, duration, delay, options, 0, 0}, animations,
                std::move(completion));
}

void View::addKeyframe(double relativeStart, double relativeDuration,
                       const Animations& animations) {
  Animator::addKeyframe(relativeStart, relativeDuration, animations);
}

void View::performWithoutAnimation(const Animations& animations) {
  Animator::performWithoutAnimation(animations);
}

// ---- look

Color View::tintColor() const {
  for (const View* v = this; v;) {
    if (v->tintColor_) return *v->tintColor_;
    const auto parent = v->superview();
    v = parent.get();
  }
  return {0, 122 / 255.0, 1, 1};
}

// ---- layout hooks

void View::layoutIfNeeded() {
  assertUiThread("layoutIfNeeded");
  // The whole pass, this view's layout and every descendant's, runs inside Animator::layOut.
  Animator::layOut(*this, [this] {
    if (needsLayout_) {
      // The flag is cleared before layoutSubviews, so a setNeedsLayout made inside it stays
      // pending for a later pass.
      needsLayout_ = false;
      layoutSubviews();
    }
    const auto children = subviews_;
    for (const auto& child : children) child->layoutIfNeeded();
  });
}

void View::updateConstraintsIfNeeded() {
  // Children run before the parent, and a copy is iterated in case a hook changes the subviews.
  const auto children = subviews_;
  for (const auto& child : children) child->updateConstraintsIfNeeded();
  if (needsUpdateConstraints_) {
    needsUpdateConstraints_ = false;
    updateConstraints();
  }
}

void View::invalidateIntrinsicContentSize() {
  if (const auto parent = superview()) parent->setNeedsLayout();
  setNeedsLayout();
}

Size View::sizeThatFits(Size) const {
  // The base view ignores the offered size and keeps its current one, so sizeToFit leaves it
  // unchanged.
  return frame_.size;
}

void View::sizeToFit() {
  const Size fitting = sizeThatFits(frame_.size);
  setFrame({frame_.origin, fitting});
}

void View::displayIfNeeded() {
  assertUiThread("displayIfNeeded");
  if (!needsDisplay_) return;
  needsDisplay_ = false;
  // Each pass paints into a new context, so lastDrawing never mixes two passes; the scope is
  // closed before the context is kept.
  auto context = std::make_shared<GraphicsContext>();
  {
    GraphicsContextScope scope(*context);
    draw(bounds());
  }
  lastDrawing_ = std::move(context);
}

EdgeInsets View::safeAreaInsets() const {
  // Only a controller's root view inside a window reports insets; a window asking about itself
  // gets zero.
  if (!owningController()) return {};
  const auto w = window();
  return w && w.get() != this ? w->safeAreaInsets() : EdgeInsets{};
}

std::shared_ptr<LayoutGuide> View::safeAreaLayoutGuide() {
  // Created on first use, then the same guide is returned every time.
  if (!safeAreaGuide_) safeAreaGuide_ = std::make_shared<LayoutGuide>(sharedView(), "safeArea");
  return safeAreaGuide_;
}

std::shared_ptr<LayoutGuide> View::layoutMarginsGuide() {
  if (!marginsGuide_) marginsGuide_ = std::make_shared<LayoutGuide>(sharedView(), "margins");
  return marginsGuide_;
}

LayoutPriority View::contentHuggingPriority(LayoutAxis axis) const {
  return hugging_[axisIndex(axis)];
}

void View::setContentHuggingPriority(LayoutPriority priority, LayoutAxis axis) {
  hugging_[axisIndex(axis)] = priority;
}

LayoutPriority View::contentCompressionResistancePriority(LayoutAxis axis) const {
  return compression_[axisIndex(axis)];
}

void View::setContentCompressionResistancePriority(LayoutPriority priority, LayoutAxis axis) {
  compression_[axisIndex(axis)] = priority;
}

// ---- constraints

bool View::addConstraint(const ConstraintPtr& constraint) {
  return constraint->setActive(true);
}

bool View::addConstraints(const std::vector<ConstraintPtr>& constraints) {
  return LayoutConstraint::activate(constraints);
}

void View::removeConstraint(const ConstraintPtr& constraint) {
  // A constraint installed on another view is left active.
  if (constraint->installedOn().get() == this) constraint->setActive(false);
}

void View::removeConstraints(const std::vector<ConstraintPtr>& constraints) {
  const auto copy = constraints;  // callers pass our own list
  for (const auto& c : copy) removeConstraint(c);
}

void View::install(const ConstraintPtr& constraint) {
  constraints_.push_back(constraint);
}

void View::uninstall(const LayoutConstraint& constraint) {
  std::erase_if(constraints_, [&](const ConstraintPtr& c) { return c.get() == &constraint; });
}

// ---- accessibility

std::optional<std::vector<std::shared_ptr<View>>> View::accessibilityElements() const {
  if (!accessibilityElements_) return std::nullopt;
  std::vector<std::shared_ptr<View>> out;
  // Elements that have been destroyed are dropped, so the list can be shorter than what was set.
  for (const auto& weak : *accessibilityElements_) {
    if (auto v = weak.lock()) out.push_back(std::move(v));
  }
  return out;
}

void View::setAccessibilityElements(std::optional<std::vector<std::shared_ptr<View>>> elements) {
  if (!elements) {
    accessibilityElements_.reset();
    return;
  }
  // Stored as weak pointers; the caller's views are not kept alive.
  accessibilityElements_.emplace(elements->begin(), elements->end());
}

// ---- traits

TraitCollection View::baseTraits() const {
  const auto parent = superview();
  return parent ? parent->traitCollection() : Screen::main().traitCollection();
}

TraitCollection View::traitCollection() const {
  TraitCollection t = baseTraits();
  // Layers the base traits, then the controller's style override, then this view's own, so the
  // view's own override wins.
  if (const auto c = owningController()) t = t.overridingStyle(c->overrideUserInterfaceStyle());
  return t.overridingStyle(overrideUserInterfaceStyle());
}

void View::setOwningController(std::weak_ptr<TraitEnvironment> controller) {
  controller_ = std::move(controller);
}

void View::updateTraits() {
  const auto self = sharedView();  // a callback may remove us from the tree
  if (const auto c = owningController()) {
    // The controller gets its traits without the view's own override, and before the view does.
    c->deliverTraits(baseTraits().overridingStyle(c->overrideUserInterfaceStyle()));
  }
  deliverTraits(traitCollection());
  const auto children = subviews_;
  // A copy is iterated, since a trait callback may change this view's subviews.
  for (const auto& child : children) child->updateTraits();
}

// ---- LayoutItem

std::shared_ptr<View> View::layoutOwner() const {
  return std::static_pointer_cast<View>(const_cast<View*>(this)->shared_from_this());
}

std::string View::layoutName() const {
  std::string out = bareTypeName(typeid(*this));
  // A view with identifier "title" of class Label is named "Label#title".
  if (accessibilityIdentifier_) out += "#" + *accessibilityIdentifier_;
  return out;
}

std::string LayoutGuide::layoutName() const {
  const auto owner = owningView();
  // "<gone>" stands in for an owner already destroyed; otherwise it reads like
  // "Label#title.safeArea".
  return (owner ? owner->layoutName() : std::string("<gone>")) + "." + identifier_;
}

}  // namespace halvoran::ui
