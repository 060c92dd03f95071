#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/control/BarButtonItem.h"
#include "platform/ui/controller/PopoverPresentationController.h"
#include "platform/ui/controller/PresentationStyle.h"
#include "platform/ui/navigation/NavigationItem.h"
#include "platform/ui/view/View.h"

namespace halvoran::ui {

class NavigationController;
class TransitionCoordinator;
class SplitViewController;
class Window;
class ViewController;
class ViewControllerTransitioningDelegate;
class ViewControllerAnimatedTransitioning;
using ViewControllerPtr = std::shared_ptr<ViewController>;

enum class StatusBarStyle { defaultStyle, lightContent, darkContent };
// How the status bar shows or hides after an appearance update.
enum class StatusBarAnimation { none, fade, slide };

// A screen: it owns a root view made on first access, hears the appearance callbacks in the
// platform's order, holds child controllers and presents one controller at a time. Made with
// std::make_shared; a parent holds its children and its presented controller, the others are
// held weakly. Used on the main thread.
class ViewController : public TraitEnvironment,
                       public std::enable_shared_from_this<ViewController> {
 public:
  using Completion = std::function<void()>;
  enum class Appearance { disappeared, appearing, appeared, disappearing };

  ViewController();
  ~ViewController() override;
  ViewController(const ViewController&) = delete;
  ViewController& operator=(const ViewController&) = delete;

  // ---- the view: loadView, then viewDidLoad, on first access
  const ViewPtr& view();
  ViewPtr viewIfLoaded() const { return view_; }
  bool isViewLoaded() const { return static_cast<bool>(view_); }
  void loadViewIfNeeded();
  // For loadView overrides: installs the root view.
  void setView(ViewPtr view);

  virtual void loadView();
  virtual void viewDidLoad() {}
  virtual void viewWillAppear(bool animated) { (void)animated; }
  virtual void viewDidAppear(bool animated) { (void)animated; }
  virtual void viewWillDisappear(bool animated) { (void)animated; }
  virtual void viewDidDisappear(bool animated) { (void)animated; }
  virtual void viewDidLayoutSubviews() {}
  // The screen is about to take `size`; blocks given to the coordinator run with the change.
  // Every controller of a window hears this itself, so overrides need not pass it on.
  virtual void viewWillTransition(Size size,
                                  const std::shared_ptr<TransitionCoordinator>& coordinator) {
    (void)size, (void)coordinator;
  }
  // Lays out the root view, then runs viewDidLayoutSubviews.
  void layoutViewIfNeeded();

  // ---- appearance; containers drive their children's through these. A shown controller told
  // that it appears hears the appear pair again; other repeated calls change nothing.
  Appearance appearance() const { return appearance_; }
  void beginAppearanceTransition(bool isAppearing, bool animated);
  void endAppearanceTransition();

  // ---- title and bars
  const std::optional<std::string>& title() const { return title_; }
  // Also the navigation item's title.
  void setTitle(std::optional<std::string> title);
  const std::shared_ptr<NavigationItem>& navigationItem();
  std::shared_ptr<NavigationController> navigationController() const;
  // The nearest split among our parents; none for a presented controller outside one.
  std::shared_ptr<SplitViewController> splitViewController() const;
  const std::vector<BarButtonItemPtr>& toolbarItems() const { return toolbarItems_; }
  void setToolbarItems(std::vector<BarButtonItemPtr> items, bool animated = false);
  bool hidesBottomBarWhenPushed() const { return hidesBottomBar_; }
  void setHidesBottomBarWhenPushed(bool hides) { hidesBottomBar_ = hides; }

  // ---- containment
  ViewControllerPtr parent() const { return parent_.lock(); }
  const std::vector<ViewControllerPtr>& children() const { return children_; }
  // Calls child->willMove(this) and adds it; the caller adds its view and calls didMove.
  void addChild(const ViewControllerPtr& child);
  // Removes us from our parent and calls didMove(nullptr); the caller calls willMove(nullptr)
  // before and removes the view.
  void removeFromParent();
  virtual void willMove(const ViewControllerPtr& parent) { (void)parent; }
  virtual void didMove(const ViewControllerPtr& parent) { (void)parent; }
  bool isMovingToParent() const { return movingToParent_; }
  bool isMovingFromParent() const { return movingFromParent_; }

  // ---- presentation
  // Presents `controller` from our presentation context. Refused, logged and recorded (the
  // completion never runs) while the context already presents something, or when `controller`
  // is already presented or a child.
  void present(const ViewControllerPtr& controller, bool animated, Completion completion = {});
  // Dismisses what we present (and everything above it); when we present nothing, the
  // presentation we belong to.
  void dismiss(bool animated, Completion completion = {});
  ViewControllerPtr presentedViewController() const;
  ViewControllerPtr presentingViewController() const;
  // While we are presented: the controller whose present() showed us. It may differ from the
  // presenting controller, which is the context that controller belonged to.
  ViewControllerPtr presentationSource() const { return presentationSource_.lock(); }
  using PresentationVisitor =
      std::function<void(const ViewControllerPtr& presenter, const ViewControllerPtr& presented)>;
  // Visits every presentation made from our tree: from us and our descendants, and, through
  // each presented controller, from its own tree; a presenter before the presentations above it.
  void forEachPresentation(const PresentationVisitor& visit);
  bool isBeingPresented() const { return beingPresented_; }
  bool isBeingDismissed() const { return beingDismissed_; }
  ModalPresentationStyle modalPresentationStyle() const { return presentationStyle_; }
  void setModalPresentationStyle(ModalPresentationStyle style) { presentationStyle_ = style; }
  ModalTransitionStyle modalTransitionStyle() const { return transitionStyle_; }
  void setModalTransitionStyle(ModalTransitionStyle style) { transitionStyle_ = style; }
  Size preferredContentSize() const { return preferredContentSize_; }
  void setPreferredContentSize(Size size) { preferredContentSize_ = size; }
  bool definesPresentationContext() const { return definesContext_; }
  void setDefinesPresentationContext(bool defines) { definesContext_ = defines; }
  // Present for the popover style (and action sheets on a pad); null otherwise.
  virtual std::shared_ptr<PopoverPresentationController> popoverPresentationController();
  // Whether the last presentation of this controller was animated.
  bool wasPresentedAnimated() const { return presentedAnimated_; }
  // Asked for an animator when we are presented or dismissed with animation. With one, the
  // animator moves the views and reports the end; the presenter is left as it is. Held weakly.
  std::shared_ptr<ViewControllerTransitioningDelegate> transitioningDelegate() const {
    return transitioningDelegate_.lock();
  }
  void setTransitioningDelegate(const std::shared_ptr<ViewControllerTransitioningDelegate>& d) {
    transitioningDelegate_ = d;
  }

  // ---- status bar (recorded only)
  virtual StatusBarStyle preferredStatusBarStyle() const { return StatusBarStyle::defaultStyle; }
  virtual bool prefersStatusBarHidden() const { return false; }
  virtual StatusBarAnimation preferredStatusBarUpdateAnimation() const {
    return StatusBarAnimation::fade;
  }
  // The child that decides the status bar's style (hiddenness) in our place; none by default.
  virtual ViewControllerPtr childViewControllerForStatusBarStyle() const { return nullptr; }
  virtual ViewControllerPtr childViewControllerForStatusBarHidden() const { return nullptr; }
  // The style and hiddenness the status bar takes from us: those of the controller reached by
  // following the named children, our own when we name none.
  StatusBarStyle effectiveStatusBarStyle() const;
  bool effectiveStatusBarHidden() const;
  void setNeedsStatusBarAppearanceUpdate() { ++statusBarUpdates_; }
  int statusBarAppearanceUpdates() const { return statusBarUpdates_; }

  const std::optional<std::string>& accessibilityLabel() const { return accessibilityLabel_; }
  void setAccessibilityLabel(std::optional<std::string> label) {
    accessibilityLabel_ = std::move(label);
  }

  // The window whose root we are, if any.
  std::shared_ptr<Window> windowAsRoot() const { return rootOf_.lock(); }
  // "<Type: 0x…>", as logged.
  std::string description() const;

  // ---- traits: the window's (through our view), else the parent's, with our override
  TraitCollection traitCollection() const override;
  void deliverTraits(const TraitCollection& traits) override;
  // A child appears when its view joins its appeared parent's view, and disappears when the
  // view leaves, unless the parent manages its children's appearance itself.
  void rootViewMoved() override;
  virtual bool shouldAutomaticallyForwardAppearanceMethods() const { return true; }

 protected:
  // The children whose appearance follows ours. Default: those whose views are in our view.
  virtual std::vector<ViewControllerPtr> childrenForAppearance() const;
  void overrideUserInterfaceStyleDidChange() override;
  // For containers that manage their children's order themselves.
  void attachChild(const ViewControllerPtr& child, std::size_t index);
  void detachChild(const ViewController& child);
  void setMovingToParent(bool on) { movingToParent_ = on; }
  void setMovingFromParent(bool on) { movingFromParent_ = on; }

 private:
  friend class Window;
  friend class NavigationController;
  static const ViewController* contextOf(const ViewController& controller);
  ViewControllerPtr presentationContext();
  ViewControllerPtr presenterOfOwnPresentation();
  void link(const ViewControllerPtr& controller, bool animated);
  std::shared_ptr<ViewControllerAnimatedTransitioning> animatorForPresenting(
      const ViewControllerPtr& controller, const ViewControllerPtr& source, bool animated);
  void presentThrough(ViewControllerAnimatedTransitioning& animator,
                      const ViewControllerPtr& controller, Completion completion);
  void undoPresentation(const ViewControllerPtr& controller);
  void dismissPresented(bool animated, Completion completion);
  static void undoDismissal(const std::vector<ViewControllerPtr>& chain);
  void finishDismissal(const std::vector<ViewControllerPtr>& chain, bool reappears, bool animated,
                       bool viewsMoved);
  void setWindowRoot(const std::shared_ptr<Window>& window) { rootOf_ = window; }

  ViewPtr view_;
  std::optional<std::string> title_;
  std::shared_ptr<NavigationItem> navigationItem_;
  std::vector<BarButtonItemPtr> toolbarItems_;
  bool hidesBottomBar_ = false;

  std::weak_ptr<ViewController> parent_;
  std::vector<ViewControllerPtr> children_;
  bool movingToParent_ = false;
  bool movingFromParent_ = false;

  Appearance appearance_ = Appearance::disappeared;
  bool appearanceAnimated_ = false;

  ViewControllerPtr presented_;
  std::weak_ptr<ViewController> presenting_;
  std::weak_ptr<ViewController> presentationSource_;
  std::weak_ptr<ViewControllerTransitioningDelegate> transitioningDelegate_;
  std::weak_ptr<Window> rootOf_;
  bool beingPresented_ = false;
  bool beingDismissed_ = false;
  bool presentedAnimated_ = false;
  bool hidPresenter_ = false;
  ModalPresentationStyle presentationStyle_ = ModalPresentationStyle::automatic;
  ModalTransitionStyle transitionStyle_ = ModalTransitionStyle::coverVertical;
  Size preferredContentSize_;
  bool definesContext_ = false;
  std::shared_ptr<PopoverPresentationController> popover_;
  int statusBarUpdates_ = 0;
  std::optional<std::string> accessibilityLabel_;
};

}  // namespace halvoran::ui
