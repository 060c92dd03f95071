#pragma once

#include <memory>

#include "platform/publisher/Cancellable.h"
#include "platform/ui/control/BarButtonItem.h"
#include "platform/ui/controller/ViewController.h"
#include "uikit/views/BackArrowView.h"

namespace halvoran::core::App {
struct State;
}  // namespace halvoran::core::App

namespace halvoran::uikit {

// Asked before the back arrow goes back; held weakly.
class BackArrowViewControllerDelegate {
 public:
  virtual ~BackArrowViewControllerDelegate() = default;
  // False keeps the screen where it is.
  virtual bool shouldGoBack() = 0;
};

// Told that the user goes back with the arrow; held weakly.
class BackArrowVCSignal {
 public:
  virtual ~BackArrowVCSignal() = default;
  virtual void trackPreviousTapped() = 0;
};

// A screen that embeds the back arrow and ends the open conversation when the user leaves it.
class BackArrowParent {
 public:
  virtual ~BackArrowParent() = default;
  virtual bool closesConversationOnBack() const = 0;
};

// The back control of the screens pushed onto the host's navigation stack: an invisible child
// controller that owns the back arrow and, for a signed-in patient outside a split, offers it as
// its own left item once its view has loaded. While it observes the store the arrow shows the
// global red dot. A tap on the arrow goes back.
class BackArrowViewController : public ui::ViewController {
 public:
  static constexpr ui::Size kItemSize{40, 44};

  std::shared_ptr<BackArrowViewControllerDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<BackArrowViewControllerDelegate> d) { delegate_ = std::move(d); }
  std::shared_ptr<BackArrowVCSignal> signalDelegate() const { return signalDelegate_.lock(); }
  void setSignalDelegate(std::weak_ptr<BackArrowVCSignal> d) { signalDelegate_ = std::move(d); }

  // The store subscription, once observing; a screen that cancels and empties it on disappearing
  // observes again on its next appearance.
  platform::CancellableSet& cancellables() { return cancellables_; }

  // The arrow, made on first access; its button's touch-up-inside goes back.
  const std::shared_ptr<BackArrowView>& arrow();
  // The bar item that carries the arrow, made on first access.
  const ui::BarButtonItemPtr& arrowItem();

  void viewDidLoad() override;
  // Keeps the arrow's red dot on the global red dot of the main store's states, on the main
  // queue; nothing while a subscription is held.
  void observeStore();
  // Unless the delegate refuses: ends the open conversation when the parent asks for it, tells
  // the signal delegate, and pops the navigation stack this controller is in (animated unless a
  // test suite runs).
  void goBack();

 private:
  std::shared_ptr<BackArrowViewController> self();
  void showRedDot(const core::App::State& state);
  bool offersItem() const;
  void closeConversationIfAsked() const;

  std::weak_ptr<BackArrowViewControllerDelegate> delegate_;
  std::weak_ptr<BackArrowVCSignal> signalDelegate_;
  platform::CancellableSet cancellables_;
  std::shared_ptr<BackArrowView> arrow_;
  ui::BarButtonItemPtr arrowItem_;
};

// Embeds a new back-arrow child in `controller` and shows its item (if it offers one) as the
// controller's left bar button item; returns the child.
std::shared_ptr<BackArrowViewController> addBackArrow(const ui::ViewControllerPtr& controller);

// The way back from a pushed or sheet-presented screen: a left Cancel item on a pad, else the back
// arrow, which is answered (null on a pad).
std::shared_ptr<BackArrowViewController> addCancelOrBackArrow(
    const ui::ViewControllerPtr& controller);

}  // namespace halvoran::uikit
