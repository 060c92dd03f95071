/*
 * Implements the back-arrow child controller. The arrow and its bar item are built lazily on first
 * access, and the arrow's button is wired to `goBack`. `viewDidLoad` offers the item only when a
 * main store exists, its current user is set and no split controller encloses this one.
 * `observeStore` subscribes once to the store's states on the main queue and refreshes the red dot
 * from each state. `addBackArrow` embeds a new child, loads its view so that `viewDidLoad` has
 * decided the item, and then copies that item onto the host controller.
 */
#include "uikit/controllers/BackArrowViewController.h"

#include "core/di/DI.h"
#include "core/state/MainStore.h"
#include "core/state/conversation/EventStreamAction.h"
#include "core/state/models/Models.h"
#include "core/versions/DoWithVersion.h"
#include "model/Patient.h"
#include "platform/dispatch/Runtime.h"
#include "platform/ui/control/Control.h"
#include "platform/ui/controller/NavigationController.h"
#include "uikit/controllers/ViewControllerUtilities.h"
#include "uikit/theme/ThemeConfiguration.h"

namespace halvoran::uikit {
namespace {

// The main store of the container the UI kit reads; null when it holds none.
const std::shared_ptr<core::AppStore>& kitMainStore() {
  return ThemeConfiguration::container().resolve(core::DI::Name::mainStore);
}

}  // namespace

// `shared_from_this` needs the controller to be already owned by a `std::shared_ptr`;
// `std::make_shared` in `addBackArrow` provides that.
std::shared_ptr<BackArrowViewController> BackArrowViewController::self() {
  return std::static_pointer_cast<BackArrowViewController>(shared_from_this());
}

const std::shared_ptr<BackArrowView>& BackArrowViewController::arrow() {
  if (!arrow_) {
    arrow_ = BackArrowView::make();
    // The target is held weakly, so the arrow's button does not keep alive the controller that
    // owns the arrow.
    arrow_->button()->addTarget(std::weak_ptr<BackArrowViewController>(self()),
                                &BackArrowViewController::goBack, ui::touchUpInside);
  }
  return arrow_;
}

const ui::BarButtonItemPtr& BackArrowViewController::arrowItem() {
  if (!arrowItem_) {
    // The frame is set before the view is wrapped, so the bar item starts at 40 by 44.
    arrow()->setFrame({{0, 0}, kItemSize});
    arrowItem_ = std::make_shared<ui::BarButtonItem>(arrow());
  }
  return arrowItem_;
}

void BackArrowViewController::viewDidLoad() {
  ViewController::viewDidLoad();
  if (offersItem()) navigationItem()->setLeftBarButtonItem(arrowItem());
}

// Only a signed-in patient gets the arrow, and not inside the split layout, whose columns have no
// navigation bar of their own.
bool BackArrowViewController::offersItem() const {
  const auto& store = kitMainStore();
  // A container without a main store, or a controller inside a split, offers no item.
  if (!store || splitViewController()) return false;
  // A null current user means no one is signed in, so no arrow.
  return store->state()->currentUser.value() != nullptr;
}

void BackArrowViewController::observeStore() {
  // A non-empty set means a subscription is still held, so a second call adds nothing.
  if (!cancellables_.empty()) return;
  const auto& store = kitMainStore();
  if (!store) return;
  store->publisher()
      .receive(platform::Runtime::shared()->mainQueue())
      .sink([weak = std::weak_ptr<BackArrowViewController>(self())](
                const core::AppStore::StatePtr& state) {
        // The weak capture lets the controller go while subscribed; states that arrive after that
        // are dropped.
        if (const auto container = weak.lock()) container->showRedDot(*state);
      })
      .store(cancellables_);
}

void BackArrowViewController::showRedDot(const core::App::State& state) {
  const auto& redDots = state.models->redDots;
  core::DoWithVersion(self(), redDots,
                      [&] { arrow()->setShowRedDot(redDots.value().showGlobalRedDot); });
}

void BackArrowViewController::goBack() {
  const auto keep = self();  // the delegates may let the screen go
  // A refusing delegate stops every later step, including tracking and the pop.
  if (const auto d = delegate(); d && !d->shouldGoBack()) return;
  // The conversation is closed before tracking and the pop, while `parent()` still answers the
  // embedding screen.
  closeConversationIfAsked();
  if (const auto signal = signalDelegate()) signal->trackPreviousTapped();
  if (const auto navigation = navigationController()) {
    navigation->popViewController(transitionsAnimate());
  }
}

void BackArrowViewController::closeConversationIfAsked() const {
  // Only a parent that implements `BackArrowParent` can ask; for any other parent the cast yields
  // null.
  const auto asker = std::dynamic_pointer_cast<BackArrowParent>(parent());
  if (!asker || !asker->closesConversationOnBack()) return;
  if (const auto& store = kitMainStore()) {
    // Setting the active stream to nothing is how the open conversation ends.
    store->dispatch(core::EventStream::Action::setActiveStream(std::nullopt));
  }
}

std::shared_ptr<BackArrowViewController> addBackArrow(const ui::ViewControllerPtr& controller) {
  auto child = std::make_shared<BackArrowViewController>();
  controller->addChild(child);  // tells the child it moves to `controller` first
  // Loading runs `viewDidLoad`, which sets or skips the child's left item before it is read on the
  // next lines.
  child->loadViewIfNeeded();
  child->didMove(controller);
  // The item read here is null when the child offered none.
  controller->navigationItem()->setLeftBarButtonItem(child->navigationItem()->leftBarButtonItem());
  return child;
}

std::shared_ptr<BackArrowViewController> addCancelOrBackArrow(
    const ui::ViewControllerPtr& controller) {
  // On a pad no child is added and the caller gets null.
  if (controller->traitCollection().userInterfaceIdiom == ui::UserInterfaceIdiom::pad) {
    addLeftCancelButton(controller);
    return nullptr;
  }
  return addBackArrow(controller);
}

}  // namespace halvoran::uikit
