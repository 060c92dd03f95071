// The facade's start-up, configuration, delegate, navigation and root-controller operations.
#include "core/di/DI.h"
#include "core/state/MainStore.h"
#include "core/state/app/AppAction.h"
#include "core/state/conversation/EventStreamAction.h"
#include "core/storage/SecStore.h"
#include "facade/Facade.h"
#include "facade/FacadePorts.h"
#include "model/MembershipStream.h"
#include "platform/ui/app/NotificationCenter.h"
#include "platform/ui/app/UiNotifications.h"
#include "platform/ui/controller/NavigationController.h"
#include "shell/root/SessionViewController.h"
#include "shell/unauthenticated/HostViews.h"
#include "uikit/helpers/InstalledHud.h"

namespace halvoran {

// Only dispatches; the state acts on the launch options.
void Facade::startSDK(std::optional<core::App::LaunchOptions> launchOptions) {
  store()->dispatch(core::App::Action::configureLaunchOptions(std::move(launchOptions)));
}

HalvoranResult Facade::setSDKConfiguration(std::shared_ptr<HalvoranConfig> config) {
  if (secStore()->isConfigured()) return HalvoranResult::sdkAlreadyConfiguredMustCallLogout;
  // The state never drops its configuration for none, so none is refused rather than answered
  // with a success that changes nothing.
  if (!config) return HalvoranResult::noSecretProvided;
  store()->dispatch(core::App::Action::configUpdated(std::move(config)));
  return HalvoranResult::success;
}

// Read from the store's current state on each call.
Facade::ConfigPtr Facade::config() const {
  return store()->state()->config.value();
}

// Held weakly: the host must keep its delegate alive, and delegate() gives none after the host
// releases it.
void Facade::setDelegate(std::weak_ptr<HalvoranDelegate> delegate) {
  const std::lock_guard lock(mutex_);
  delegate_ = std::move(delegate);
}

std::shared_ptr<HalvoranDelegate> Facade::delegate() const {
  const std::lock_guard lock(mutex_);
  return delegate_.lock();
}

// Built fresh on each call. The delegate is looked up when an effect asks for it, so a later
// setDelegate is seen. The HUD is whichever one is installed at this call.
core::EffectPorts Facade::effectPorts() const {
  core::EffectPorts ports;
  ports.mainQueue = mainQueue_;
  ports.hud = uikit::installedHud();
  ports.delegate = [weak = weak_from_this()]() -> std::shared_ptr<HalvoranDelegate> {
    const auto self = weak.lock();
    return self ? self->delegate() : nullptr;
  };
  // Holds the facade weakly, so popping does nothing once the facade is gone.
  ports.navigation = std::make_shared<FacadeRootNavigation>(weak_from_this());
  ports.announcer = std::make_shared<ToolkitAnnouncer>();
  return ports;
}

// With no matching externalId, nothing is dispatched.
void Facade::navigateToChannel(const std::string& id) {
  // Every match is opened in turn, so the last one processed is the stream left open.
  const auto state = store()->state();
  forEachChannelStream(*state, [&](const model::MembershipStream& stream) {
    if (stream.plan.externalId == id) {
      store()->dispatch(core::EventStream::Action::setActiveStream(stream.id));
    }
  });
}

// Created under mutex_, so concurrent first calls get the same controller.
std::shared_ptr<ui::ViewController> Facade::viewController() {
  const std::lock_guard lock(mutex_);
  if (!root_) root_ = std::make_shared<shell::SessionViewController>();
  return root_;
}

// The root is copied under the lock. If it is itself a navigation controller it is returned;
// otherwise its own navigation controller is returned, which may be none.
std::shared_ptr<ui::NavigationController> Facade::hostNavigationController() const {
  std::shared_ptr<ui::ViewController> root;
  {
    const std::lock_guard lock(mutex_);
    root = root_;
  }
  if (!root) return nullptr;
  if (auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(root)) {
    return navigation;
  }
  return root->navigationController();
}

std::shared_ptr<ui::View> Facade::errorView() const {
  return shell::hostErrorView(*store()->state(), delegate());
}

void Facade::dispatchAppActiveState(core::App::AppActiveState state) {
  store()->dispatch(core::App::Action::appChangedActive(state));
}

void Facade::observeApplicationActivity(ui::NotificationCenter& center) {
  // One observer per notification, registered with `this` as the owner that end() passes to
  // removeObservers. Each callback holds the facade weakly and hops to the main queue before
  // dispatching.
  const auto follow = [&](const char* name, core::App::AppActiveState state) {
    center.addObserver(
        name, nullptr,
        [weak = weak_from_this(), main = mainQueue_, state](const ui::Notification&) {
          main->async([weak, state] {
            if (auto self = weak.lock()) self->dispatchAppActiveState(state);
          });
        },
        this);
  };
  follow(ui::notifications::applicationDidBecomeActive, core::App::AppActiveState::active);
  follow(ui::notifications::applicationWillResignActive, core::App::AppActiveState::inactive);
  // The center is recorded after both observers are added; end() exchanges it for null, so it
  // removes them at most once.
  const std::lock_guard lock(mutex_);
  activityCenter_ = &center;
}

}  // namespace halvoran
