#include <halvoran/Halvoran.h>

#include "core/di/DI.h"
#include "facade/Facade.h"
#include "platform/dispatch/Runtime.h"
#include "realtime/RemoteNotificationHandler.h"
#include "uikit/theme/Styles.h"

namespace halvoran {

struct Halvoran::Impl {
  std::shared_ptr<Facade> facade =
      std::make_shared<Facade>(core::DI::shared(), platform::Runtime::shared()->mainQueue());
};

Halvoran::Halvoran() : impl_(std::make_shared<Impl>()) {
  // The bundle's icon font and pictures are known before any screen exists.
  uikit::registerIconFont();
  uikit::registerBundleImages();
}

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
  return impl_->facade->pushHandler()->shouldPresentNotification(notification);
}

bool Halvoran::shouldPresentNotification(const std::string& userInfo) {
  return impl_->facade->pushHandler()->shouldPresentNotification(std::string_view(userInfo));
}

bool Halvoran::shouldPresentNotification(const std::string& streamId,
                                         const std::string& eventType) {
  return impl_->facade->pushHandler()->shouldPresentNotification(streamId, eventType);
}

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

void Halvoran::shutdown() {
  impl_->facade->end();
  platform::Runtime::shared()->stop();
}

}  // namespace halvoran
