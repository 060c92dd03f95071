/*
 * Implements a controller's lazy root view, its appearance states and its containment of children,
 * and works out its traits and status bar from the controllers around it. loadViewIfNeeded makes
 * sure a view exists before viewDidLoad runs. beginAppearanceTransition and
 * endAppearanceTransition always come in pairs: the first sets a pending state and the second
 * settles it, and each is passed on to the children whose views sit inside ours. rootViewMoved
 * lets a child follow its parent's appearance when its view is added or removed. Because
 * shared_from_this is called throughout, every instance must be owned by a shared_ptr.
 */
#include "platform/ui/controller/ViewController.h"

#include <algorithm>
#include <cstdio>

#include "platform/ui/app/Screen.h"
#include "platform/ui/app/UiThread.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controller/SplitViewController.h"
#include "platform/ui/view/TypeName.h"
#include "platform/ui/view/Window.h"

namespace halvoran::ui {

ViewController::ViewController() = default;

ViewController::~ViewController() {
  // A child that others still hold is left with no link to this destroyed parent.
  for (const auto& child : children_) child->parent_.reset();
}

// ---- view

const ViewPtr& ViewController::view() {
  loadViewIfNeeded();
  return view_;
}

void ViewController::loadViewIfNeeded() {
  if (view_) return;
  loadView();
  // If a loadView override never called setView, a view the size of the screen is installed
  // instead, so viewDidLoad always finds a view.
  if (!view_) setView(std::make_shared<View>(Screen::main().bounds()));
  viewDidLoad();
}

void ViewController::loadView() {
  setView(std::make_shared<View>(Screen::main().bounds()));
}

void ViewController::setView(ViewPtr view) {
  // The old view is released from its owner, so it no longer points back at this controller.
  if (view_) view_->setOwningController({});
  view_ = std::move(view);
  if (view_) view_->setOwningController(weak_from_this());
}

void ViewController::layoutViewIfNeeded() {
  if (!view_) return;
  view_->layoutIfNeeded();
  viewDidLayoutSubviews();
}

// ---- appearance

void ViewController::beginAppearanceTransition(bool isAppearing, bool animated) {
  // The callbacks below are user code that may release this controller; holding self keeps it
  // alive until the children have been told as well.
  const auto self = shared_from_this();  // a callback may drop the last owner
  // Examples: a controller that has appeared and is told it appears goes back to appearing and
  // hears the appear pair again; one that is already appearing, or one that has disappeared and is
  // told it disappears, returns here and changes nothing.
  if (isAppearing && appearance_ != Appearance::appearing) {
    appearance_ = Appearance::appearing;
    loadViewIfNeeded();
    viewWillAppear(animated);
  } else if (!isAppearing &&
             (appearance_ == Appearance::appeared || appearance_ == Appearance::appearing)) {
    appearance_ = Appearance::disappearing;
    viewWillDisappear(animated);
  } else {
    return;
  }
  // This value is stored for endAppearanceTransition, which takes no animated flag of its own.
  appearanceAnimated_ = animated;
  for (const auto& child : childrenForAppearance()) {
    child->beginAppearanceTransition(isAppearing, animated);
  }
}

void ViewController::endAppearanceTransition() {
  const auto self = shared_from_this();
  if (appearance_ == Appearance::appearing) {
    appearance_ = Appearance::appeared;
    viewDidAppear(appearanceAnimated_);
  } else if (appearance_ == Appearance::disappearing) {
    appearance_ = Appearance::disappeared;
    viewDidDisappear(appearanceAnimated_);
  } else {
    return;
  }
  // The children end after we do, just as they began after us.
  for (const auto& child : childrenForAppearance()) child->endAppearanceTransition();
}

std::vector<ViewControllerPtr> ViewController::childrenForAppearance() const {
  std::vector<ViewControllerPtr> out;
  if (!view_) return out;
  for (const auto& child : children_) {
    // A child whose view is not loaded, or not inside our view, has its appearance handled
    // elsewhere, for example by rootViewMoved when its view is added.
    if (child->view_ && child->view_->isDescendant(*view_)) out.push_back(child);
  }
  return out;
}

void ViewController::rootViewMoved() {
  const auto p = parent();
  if (!p || !view_ || !p->shouldAutomaticallyForwardAppearanceMethods()) return;
  const bool inParent = p->view_ && view_->isDescendant(*p->view_);
  const auto shown = [](Appearance a) {
    return a == Appearance::appeared || a == Appearance::appearing;
  };
  // Example: a child view is added to a parent that has appeared, while the child has disappeared;
  // inParent is true and shown is false, so the child appears here. If the parent itself is not
  // shown, this returns and the child appears along with the parent. When a view leaves its
  // parent, the child disappears whatever state the parent is in.
  if (inParent == shown(appearance_) || (inParent && !shown(p->appearance_))) return;
  beginAppearanceTransition(inParent, false);
  endAppearanceTransition();
}

// ---- title and bars

void ViewController::setTitle(std::optional<std::string> title) {
  title_ = title;
  navigationItem()->setTitle(std::move(title));
}

const std::shared_ptr<NavigationItem>& ViewController::navigationItem() {
  // The item is created lazily and takes the title set so far; setTitle keeps the two in step
  // after that.
  if (!navigationItem_) navigationItem_ = std::make_shared<NavigationItem>(title_);
  return navigationItem_;
}

std::shared_ptr<NavigationController> ViewController::navigationController() const {
  // The nearest enclosing navigation controller wins.
  for (auto c = parent(); c; c = c->parent()) {
    if (auto nav = std::dynamic_pointer_cast<NavigationController>(c)) return nav;
  }
  return nullptr;
}

std::shared_ptr<SplitViewController> ViewController::splitViewController() const {
  for (auto c = parent(); c; c = c->parent()) {
    if (auto split = std::dynamic_pointer_cast<SplitViewController>(c)) return split;
  }
  return nullptr;
}

void ViewController::setToolbarItems(std::vector<BarButtonItemPtr> items, bool animated) {
  (void)animated;
  toolbarItems_ = std::move(items);
  // The top of a navigation stack shows its items in the stack's toolbar at once.
  if (const auto nav = navigationController(); nav && nav->topViewController().get() == this) {
    nav->toolbar()->setItems(toolbarItems_);
  }
}

// ---- containment

void ViewController::addChild(const ViewControllerPtr& child) {
  assertUiThread("addChild");
  if (!child || child.get() == this) return;
  if (child->parent().get() == this) return;
  // Being moved from another parent, the child first leaves it, and that parent's removal calls
  // didMove(nullptr).
  if (child->parent()) child->removeFromParent();
  child->willMove(shared_from_this());
  attachChild(child, children_.size());
  // A view shown before its controller became the child (a content switch adds the view first)
  // appears now, as it would have had the controller been a child when the view came in.
  child->rootViewMoved();
}

void ViewController::removeFromParent() {
  assertUiThread("removeFromParent");
  const auto p = parent();
  if (!p) return;
  // detachChild may release the parent's last shared_ptr to us, and didMove must still run on a
  // live object.
  const auto self = shared_from_this();
  p->detachChild(*this);
  didMove(nullptr);
}

void ViewController::attachChild(const ViewControllerPtr& child, std::size_t index) {
  child->parent_ = weak_from_this();
  children_.insert(
      children_.begin() + static_cast<std::ptrdiff_t>(std::min(index, children_.size())), child);
}

void ViewController::detachChild(const ViewController& child) {
  const auto it = std::find_if(children_.begin(), children_.end(),
                               [&](const ViewControllerPtr& c) { return c.get() == &child; });
  if (it == children_.end()) return;
  (*it)->parent_.reset();
  children_.erase(it);
}

// ---- traits

TraitCollection ViewController::traitCollection() const {
  TraitCollection base = Screen::main().traitCollection();
  if (const auto sv = view_ ? view_->superview() : nullptr) {
    // The superview's traits come first, then the parent's, then the screen's; our style override
    // is applied on top of whichever wins.
    base = sv->traitCollection();
  } else if (const auto p = parent()) {
    base = p->traitCollection();
  }
  return base.overridingStyle(overrideUserInterfaceStyle());
}

void ViewController::deliverTraits(const TraitCollection& traits) {
  const auto self = shared_from_this();
  TraitEnvironment::deliverTraits(traits);
  // Children whose views are not in our tree (not loaded, or not shown) hear it from us.
  for (const auto& child : children_) {
    const bool inTree = child->view_ && view_ && child->view_->isDescendant(*view_);
    // Children whose views are inside ours get the traits through the view tree, so they are
    // skipped here to avoid a second delivery.
    if (!inTree) child->deliverTraits(child->traitCollection());
  }
}

void ViewController::overrideUserInterfaceStyleDidChange() {
  if (view_) {
    // With a view, the update goes through the view tree, which reaches us as well; without one,
    // we deliver to ourselves and our children directly.
    view_->updateTraits();
  } else {
    deliverTraits(traitCollection());
  }
}

// ---- status bar

namespace {

// Follows the children that `next` names from `start` and asks the last one; a chain that names
// itself again (or runs longer than any real hierarchy) ends where it is.
template <class Answer>
auto askStatusBarController(const ViewController& start,
                            ViewControllerPtr (ViewController::*next)() const, Answer answer) {
  constexpr int kLongestChain = 64;
  // A namer may return a controller that nothing else owns; holding it keeps current valid for the
  // next step.
  ViewControllerPtr held;  // keeps a controller that only its namer returned alive
  const ViewController* current = &start;
  for (int step = 0; step < kLongestChain; ++step) {
    auto named = (current->*next)();
    // Example: A names B and B names nothing, so B answers. A cycle longer than one controller
    // does not stop here; it stops at whatever controller the 64th step reaches.
    if (!named || named.get() == current) break;
    held = std::move(named);
    current = held.get();
  }
  return answer(*current);
}

}  // namespace

StatusBarStyle ViewController::effectiveStatusBarStyle() const {
  return askStatusBarController(
      *this, &ViewController::childViewControllerForStatusBarStyle,
      [](const ViewController& c) { return c.preferredStatusBarStyle(); });
}

bool ViewController::effectiveStatusBarHidden() const {
  return askStatusBarController(*this, &ViewController::childViewControllerForStatusBarHidden,
                                [](const ViewController& c) { return c.prefersStatusBarHidden(); });
}

std::string ViewController::description() const {
  char address[32];
  std::snprintf(address, sizeof address, "%p", static_cast<const void*>(this));
  // typeid of *this gives the most derived type, so a subclass shows its own name.
  return "<" + bareTypeName(typeid(*this)) + ": " + address + ">";
}

std::shared_ptr<PopoverPresentationController> ViewController::popoverPresentationController() {
  if (presentationStyle_ != ModalPresentationStyle::popover) return nullptr;
  // The popover controller is made on first request and then kept, but it is only handed out while
  // the style is popover.
  if (!popover_) popover_ = std::make_shared<PopoverPresentationController>();
  return popover_;
}

}  // namespace halvoran::ui
