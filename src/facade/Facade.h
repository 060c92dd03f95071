#pragma once

#include <halvoran/Halvoran.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "core/effects/EffectPorts.h"
#include "core/state/app/LaunchOptions.h"
#include "facade/HalvoranSubscriber.h"
#include "platform/dispatch/Queue.h"

namespace halvoran::core {
class DI;
class SecStore;
template <class S>
class Store;
}  // namespace halvoran::core
namespace halvoran::model {
struct MembershipStream;
}  // namespace halvoran::model
namespace halvoran::net {
class HalvoranJWT;
}  // namespace halvoran::net
namespace halvoran::realtime {
class RemoteNotificationHandler;
}  // namespace halvoran::realtime
namespace halvoran::ui {
class NavigationController;
class NotificationCenter;
class View;
class ViewController;
}  // namespace halvoran::ui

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

  // ---- start-up, configuration, the delegate, navigation and the root controller
  using ConfigPtr = std::shared_ptr<const HalvoranConfig>;
  void startSDK(std::optional<core::App::LaunchOptions> launchOptions);
  HalvoranResult setSDKConfiguration(std::shared_ptr<HalvoranConfig> config);
  ConfigPtr config() const;
  void setDelegate(std::weak_ptr<HalvoranDelegate> delegate);
  std::shared_ptr<HalvoranDelegate> delegate() const;
  void navigateToChannel(const std::string& id);
  // Made on first use; the same one afterwards.
  std::shared_ptr<ui::ViewController> viewController();
  // The navigation controller holding the root controller (the root itself when it is one), or
  // none before the root is made or while nothing holds it.
  std::shared_ptr<ui::NavigationController> hostNavigationController() const;
  // The host's view for the state's configuration error, when there is one and a delegate.
  std::shared_ptr<ui::View> errorView() const;
  // Follows the application's activity in `center`: becoming active and resigning active are
  // dispatched from the main queue, until end().
  void observeApplicationActivity(ui::NotificationCenter& center);
  void dispatchAppActiveState(core::App::AppActiveState state);
  // The ports of the effects started here or from a screen: the main queue, the installed HUD, the
  // delegate (weakly), a navigation that pops the host's navigation controller to its first screen
  // and an announcer of the toolkit.
  core::EffectPorts effectPorts() const;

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
  // Every stream of the state's cards, the patient's and each dependent's lists in turn.
  static void forEachChannelStream(
      const core::App::State& state,
      const std::function<void(const model::MembershipStream&)>& visit);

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
  std::weak_ptr<HalvoranDelegate> delegate_;
  std::shared_ptr<ui::ViewController> root_;
  ui::NotificationCenter* activityCenter_ = nullptr;
};

}  // namespace halvoran
