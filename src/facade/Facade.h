#pragma once

#include <halvoran/Halvoran.h>

#include <atomic>
#include <memory>
#include <mutex>

#include "facade/HalvoranSubscriber.h"
#include "platform/dispatch/Queue.h"

namespace halvoran::core {
class DI;
class SecStore;
template <class S>
class Store;
}  // namespace halvoran::core
namespace halvoran::net {
class HalvoranJWT;
}  // namespace halvoran::net
namespace halvoran::realtime {
class RemoteNotificationHandler;
}  // namespace halvoran::realtime

namespace halvoran {

// What the public facade does, over the container and main queue it is given: the process's own
// for `Halvoran::singleton()`, fakes in tests.
class Facade final : public HalvoranSubscriberDelegate,
                     public std::enable_shared_from_this<Facade> {
 public:
  using Completion = Halvoran::Completion;

  Facade(const core::DI& container, platform::QueuePtr mainQueue);

  void configureWithToken(const std::string& token, const std::string& secret,
                          Completion completion);
  HalvoranTokenState tokenState() const { return tokenState_.load(); }

  // ---- push notifications
  void registerForRemoteNotifications(std::vector<std::uint8_t> deviceToken);
  void unregisterForRemoteNotifications();
  // The push handler: made at the first call, following the state from then on.
  std::shared_ptr<realtime::RemoteNotificationHandler> pushHandler();
  std::vector<HalvoranChannel> channels() const;
  void logOut();
  // No completion is called and no subscription stays open afterwards.
  void end();

  void didReceiveSdkError(HalvoranResult result) override;
  void didSignInUser() override;

  const core::DI& container() const { return container_; }

 private:
  const std::shared_ptr<core::Store<core::App::State>>& store() const;
  const std::shared_ptr<core::SecStore>& secStore() const;
  Completion storedCompletion() const;
  void complete(HalvoranResult result) const;
  void fail(HalvoranResult result, const Completion& report);
  void attach(Completion given);
  void signIn(std::shared_ptr<const net::HalvoranJWT> jwt);
  std::shared_ptr<realtime::RemoteNotificationHandler> makePushHandler();
  bool rootIsVisible() const;
  void stopPush();

  const core::DI& container_;
  const platform::QueuePtr mainQueue_;
  const std::shared_ptr<HalvoranSubscriber> subscriber_ = std::make_shared<HalvoranSubscriber>();
  std::atomic<HalvoranTokenState> tokenState_{HalvoranTokenState::unknown};
  mutable std::mutex mutex_;
  Completion completion_;
  std::shared_ptr<const net::HalvoranJWT> halvoranJWT_;
  bool ended_ = false;
  std::mutex pushMutex_;
  std::shared_ptr<realtime::RemoteNotificationHandler> pushHandler_;
};

}  // namespace halvoran
