/*
 * Implements the public Halvoran type as a thin forwarder over one Facade built on the process
 * container and the runtime's main queue. Construction registers the upper-layer services, the
 * bundle's font and images, activity observation, the host navigation provider, the HUD and the
 * facade's effect ports. Every public call then goes to the facade, which builds its push handler
 * on the first push call. shutdown ends the facade before stopping the runtime.
 */
#include <halvoran/Halvoran.h>

#include "conversation/EncounterViewController.h"
#include "core/di/DI.h"
#include "facade/Facade.h"
#include "platform/dispatch/Runtime.h"
#include "platform/ui/app/NotificationCenter.h"
#include "platform/ui/controller/NavigationController.h"
#include "realtime/LiveMonitor.h"
#include "realtime/RemoteNotificationHandler.h"
#include "shell/debug/DebugViewController.h"
#include "uikit/HostNavigation.h"
#include "uikit/helpers/InstalledEffectPorts.h"
#include "uikit/helpers/InstalledHud.h"
#include "uikit/hud/HLVHud.h"
#include "uikit/theme/Styles.h"
#include "video/pool/VideoConnectionPool.h"

namespace halvoran {

namespace {

// The process's container, with the services of the layers above the core: the WebSocket monitor,
// whose reloads reach the effect ports the facade installs (its announcer reads out fetched
// messages), and the video connection pool.
const core::DI& processContainer() {
  // The upper registrations are set before the shared container is taken. The monitor reads the
  // effect ports through a lambda, so it sees the ports installed later in the constructor.
  core::DI::setUpperRegistrations([] {
    return std::vector{
        realtime::liveWebSocketMonitorRegistration(conversation::conversationInFront,
                                                   [] { return uikit::installedEffectPorts(); }),
        video::videoConnectionPoolRegistration()};
  });
  return core::DI::shared();
}

}  // namespace

struct Halvoran::Impl {
  // Built with Impl, so processContainer() runs then, before the constructor body.
  std::shared_ptr<Facade> facade =
      std::make_shared<Facade>(processContainer(), platform::Runtime::shared()->mainQueue());
};

Halvoran::Halvoran() : impl_(std::make_shared<Impl>()) {
  // The bundle's icon font and pictures are known before any screen exists.
  uikit::registerIconFont();
  uikit::registerBundleImages();
  impl_->facade->observeApplicationActivity(ui::NotificationCenter::defaultCenter());
  // Views that follow the host's bar find the navigation controller holding the root screen, and
  // screens bracket their work with the one HUD and start their effects with the facade's ports.
  uikit::setHostNavigationProvider([weak = std::weak_ptr<Facade>(impl_->facade)] {
    const auto facade = weak.lock();
    return facade ? facade->hostNavigationController() : nullptr;
  });
  // Installed before the effect ports, because effectPorts() reads the installed HUD when it
  // builds them.
  uikit::installHud(uikit::HLVHud::port());
  uikit::installEffectPorts(impl_->facade->effectPorts());
}

// Built on the first call; C++ guarantees one thread-safe initialization of the local static.
Halvoran& Halvoran::singleton() {
  static Halvoran instance;
  return instance;
}

void Halvoran::configureWithToken(const std::string& token, const std::string& secret,
                                  Completion completion) {
  impl_->facade->configureWithToken(token, secret, std::move(completion));
}

HalvoranTokenState Halvoran::tokenState() const {
  return impl_->facade->tokenState();
}

// ---- push notifications

void Halvoran::registerForRemoteNotifications(const std::vector<std::uint8_t>& deviceToken) {
  impl_->facade->registerForRemoteNotifications(deviceToken);
}

void Halvoran::unregisterForRemoteNotifications() {
  impl_->facade->unregisterForRemoteNotifications();
}

bool Halvoran::shouldPresentNotification(const platform::UNNotification& notification) {
  // The first push call here builds the handler.
  return impl_->facade->pushHandler()->shouldPresentNotification(notification);
}

bool Halvoran::shouldPresentNotification(const std::string& userInfo) {
  return impl_->facade->pushHandler()->shouldPresentNotification(std::string_view(userInfo));
}

bool Halvoran::shouldPresentNotification(const std::string& streamId,
                                         const std::string& eventType) {
  return impl_->facade->pushHandler()->shouldPresentNotification(streamId, eventType);
}

// Only the response reaches the handler; the center and the completion argument are ignored.
bool Halvoran::didReceiveNotification(const platform::UNUserNotificationCenter&,
                                      const platform::UNNotificationResponse& response,
                                      const std::function<void()>&) {
  return impl_->facade->pushHandler()->didReceiveNotification(response);
}

bool Halvoran::didReceiveNotification(const std::string& userInfo) {
  return impl_->facade->pushHandler()->didReceiveNotification(std::string_view(userInfo));
}

bool Halvoran::didReceiveNotification(const std::string& streamId, const std::string& eventType) {
  return impl_->facade->pushHandler()->didReceiveNotification(streamId, eventType);
}

std::vector<HalvoranChannel> Halvoran::channels() const {
  return impl_->facade->channels();
}

void Halvoran::logOut() {
  impl_->facade->logOut();
}

void Halvoran::startSDK(std::optional<LaunchOptions> launchOptions) {
  impl_->facade->startSDK(std::move(launchOptions));
}

HalvoranResult Halvoran::setSDKConfiguration(std::shared_ptr<HalvoranConfig> config) {
  return impl_->facade->setSDKConfiguration(std::move(config));
}

std::shared_ptr<const HalvoranConfig> Halvoran::config() const {
  return impl_->facade->config();
}

void Halvoran::setDelegate(std::shared_ptr<HalvoranDelegate> delegate) {
  // The facade keeps only a weak reference, so the host must hold the delegate.
  impl_->facade->setDelegate(delegate);
}

std::shared_ptr<HalvoranDelegate> Halvoran::delegate() const {
  return impl_->facade->delegate();
}

void Halvoran::navigateToChannel(const std::string& id) {
  impl_->facade->navigateToChannel(id);
}

std::shared_ptr<ui::ViewController> Halvoran::viewController() {
  return impl_->facade->viewController();
}

// A new debug controller on each call, not cached.
std::shared_ptr<ui::ViewController> Halvoran::debugViewController() {
  return std::make_shared<shell::DebugViewController>();
}

// The facade is ended first, so no completion or subscription is left when the runtime stops.
void Halvoran::shutdown() {
  impl_->facade->end();
  platform::Runtime::shared()->stop();
}

}  // namespace halvoran
