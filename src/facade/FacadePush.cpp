/*
 * Implements the facade's push-notification operations. Registering a device token is only
 * dispatched to the store; unregistering goes to the session gateway when the container has one.
 * The handler is built lazily under pushMutex_ from parts that capture the store, the clock, the
 * effect ports and weak references to the facade, so it never keeps the facade alive. stopPush
 * stops the handler outside the lock.
 */
#include <utility>

#include "core/di/DI.h"
#include "core/effects/VideoEffects.h"
#include "core/session/SessionGateway.h"
#include "core/state/MainStore.h"
#include "core/state/app/AppAction.h"
#include "facade/Facade.h"
#include "realtime/RemoteNotificationHandler.h"
#include "uikit/controllers/ViewControllerUtilities.h"

namespace halvoran {

void Facade::registerForRemoteNotifications(std::vector<std::uint8_t> deviceToken) {
  // The session gateway saves and registers it once a patient is signed in.
  store()->dispatch(core::App::Action::deviceTokenStateChanged(
      core::App::DeviceTokenRegistration::register_(std::move(deviceToken))));
}

void Facade::unregisterForRemoteNotifications() {
  if (const auto& gateway = container_.resolve(core::kSessionGateway)) {
    gateway->unregisterDeviceToken(container_);
  }
}

std::shared_ptr<realtime::RemoteNotificationHandler> Facade::pushHandler() {
  const std::lock_guard lock(pushMutex_);
  // Built once: every later call, even after stopPush(), returns the same handler.
  if (!pushHandler_) pushHandler_ = makePushHandler();
  return pushHandler_;
}

std::shared_ptr<realtime::RemoteNotificationHandler> Facade::makePushHandler() {
  const auto store = this->store();
  realtime::RemoteNotificationHandler::Parts parts;
  parts.store = {[store] { return store->state(); },
                 [store](core::Action action) { store->dispatch(std::move(action)); }};
  parts.mainQueue = mainQueue_;
  parts.clock = container_.resolve(core::DI::Name::dateProvider);
  // The container is captured by reference, so it must outlive the handler.
  parts.loadStream = [&container = container_,
                      ports = effectPorts()](realtime::RealtimeEffects::Done done) {
    core::loadStream(container, ports, std::move(done));
  };
  // False once the facade is gone, as well as whenever the token state is not valid.
  parts.tokenIsValid = [weak = weak_from_this()] {
    const auto self = weak.lock();
    return self && self->tokenState() == HalvoranTokenState::valid;
  };
  parts.rootIsVisible = [weak = weak_from_this()] {
    const auto self = weak.lock();
    return self && self->rootIsVisible();
  };
  return realtime::RemoteNotificationHandler::make(std::move(parts), store->publisher());
}

// The root controller is made only when the host asks for it, and one that does not exist yet is
// not on screen.
bool Facade::rootIsVisible() const {
  // Copied under mutex_ so isVisible runs without holding the lock.
  std::shared_ptr<ui::ViewController> root;
  {
    const std::lock_guard lock(mutex_);
    root = root_;
  }
  return root && uikit::isVisible(*root);
}

void Facade::stopPush() {
  std::shared_ptr<realtime::RemoteNotificationHandler> handler;
  {
    const std::lock_guard lock(pushMutex_);
    handler = pushHandler_;
  }
  if (handler) handler->stop();
}

}  // namespace halvoran
